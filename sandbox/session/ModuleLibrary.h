// The module as the game client holds it: a shared library loaded at run time, reached through
// its one export.
#pragma once

#include <string>

#include "host/IKinhall.h"

namespace sandbox {

class ModuleLibrary {
 public:
  ModuleLibrary() = default;
  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;
  ~ModuleLibrary() { Unload(); }

  // Loads the library and finds getKinhallInstance. False with the reason in *error, also for a
  // library pinned earlier in this process.
  bool Load(const std::string& path, std::string* error);
  // Unloads the library; whatever it created must be gone before.
  void Unload();
  // Keeps the library loaded for the rest of the process and refuses to load it again: a module
  // whose start failed keeps its half-started singleton, which unloading would orphan and which
  // must not meet another host.
  void Pin();

  bool IsLoaded() const { return m_handle != nullptr; }
  GetKinhallInstanceFn Entry() const { return m_entry; }
  const std::string& Path() const { return m_path; }

 private:
  void* m_handle = nullptr;
  GetKinhallInstanceFn m_entry = nullptr;
  std::string m_path;
};

// Kinhall.so beside the running program (the game keeps its modules beside itself).
std::string ModulePathBesideProgram();

}  // namespace sandbox
