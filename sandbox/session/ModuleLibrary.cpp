#include "sandbox/session/ModuleLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <set>

namespace sandbox {

namespace {

std::set<std::string>& PinnedPaths() {
  static std::set<std::string> paths;
  return paths;
}

}  // namespace

bool ModuleLibrary::Load(const std::string& path, std::string* error) {
  Unload();
  if (PinnedPaths().count(path)) {
    if (error) *error = "the module " + path + " failed to start earlier in this process";
    return false;
  }
  // Local binding: the module's symbols stay its own, as a plug-in's should.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    if (error) *error = "cannot load the module " + path + ": " + (why ? why : "unknown error");
    return false;
  }
  void* symbol = dlsym(handle, "getKinhallInstance");
  if (!symbol) {
    if (error) *error = "the module " + path + " does not export getKinhallInstance";
    dlclose(handle);
    return false;
  }
  m_handle = handle;
  m_entry = reinterpret_cast<GetKinhallInstanceFn>(symbol);
  m_path = path;
  return true;
}

void ModuleLibrary::Pin() {
  if (!m_handle) return;
  PinnedPaths().insert(m_path);
  m_handle = nullptr;  // never closed
  m_entry = nullptr;
}

void ModuleLibrary::Unload() {
  if (m_handle) dlclose(m_handle);
  m_handle = nullptr;
  m_entry = nullptr;
}

std::string ModulePathBesideProgram() {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "Kinhall.so";
  std::string path(self, static_cast<size_t>(length));
  const size_t slash = path.find_last_of('/');
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/Kinhall.so";
}

}  // namespace sandbox
