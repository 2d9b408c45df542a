/*
 * Loads the module's shared library, hands out its single export as a function pointer, and closes
 * the library again. Load fills the handle, entry and path; Unload closes the handle, while Pin
 * gives it up without closing. Pinned paths sit in one process-wide set that Load consults before
 * opening anything.
 */
#include "sandbox/session/ModuleLibrary.h"

#ifdef _WIN32
#include "host/Win32.h"
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <climits>
#include <set>

namespace sandbox {

namespace {

// Shared by every ModuleLibrary object, so a path pinned through one is refused by all; paths
// match only as identical strings.
std::set<std::string>& PinnedPaths() {
  static std::set<std::string> paths;
  return paths;
}

}  // namespace

bool ModuleLibrary::Load(const std::string& path, std::string* error) {
  // Runs before any check, so a failed Load leaves nothing loaded, not the previous library.
  Unload();
  if (PinnedPaths().count(path)) {
    if (error) *error = "the module " + path + " failed to start earlier in this process";
    return false;
  }
#ifdef _WIN32
  void* handle = LoadLibraryA(path.c_str());
  if (!handle) {
    if (error) {
      *error = "cannot load the module " + path + ": error " + std::to_string(GetLastError());
    }
    return false;
  }
  void* symbol =
      reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), "getKinhallInstance"));
  if (!symbol) {
    if (error) *error = "the module " + path + " does not export getKinhallInstance";
    FreeLibrary(static_cast<HMODULE>(handle));
    return false;
  }
#else
  // Local binding: the module's symbols stay its own, as a plug-in's should.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // Reading dlerror also clears it, so the text is fetched once and kept.
    const char* why = dlerror();
    if (error) *error = "cannot load the module " + path + ": " + (why ? why : "unknown error");
    return false;
  }
  void* symbol = dlsym(handle, "getKinhallInstance");
  if (!symbol) {
    if (error) *error = "the module " + path + " does not export getKinhallInstance";
    // The handle is still local here, so Unload could not close it later.
    dlclose(handle);
    return false;
  }
#endif
  m_handle = handle;
  m_entry = reinterpret_cast<GetKinhallInstanceFn>(symbol);
  m_path = path;
  return true;
}

void ModuleLibrary::Pin() {
  if (!m_handle) return;
  PinnedPaths().insert(m_path);
  // With a null handle, Unload and the destructor skip the close.
  m_handle = nullptr;  // never closed
  m_entry = nullptr;
}

void ModuleLibrary::Unload() {
#ifdef _WIN32
  if (m_handle) FreeLibrary(static_cast<HMODULE>(m_handle));
#else
  if (m_handle) dlclose(m_handle);
#endif
  m_handle = nullptr;
  m_entry = nullptr;
}

#ifdef _WIN32
#ifndef KINHALL_MODULE_FILE_NAME
#define KINHALL_MODULE_FILE_NAME "Kinhall.dll"
#endif
std::string ModulePathBesideProgram() {
  char self[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
  // A length of MAX_PATH means the path was cut off; the bare file name is used then.
  if (length == 0 || length >= MAX_PATH) return KINHALL_MODULE_FILE_NAME;
  std::string path(self, length);
  const size_t slash = path.find_last_of("\\/");
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "\\" +
         KINHALL_MODULE_FILE_NAME;
}
#else
std::string ModulePathBesideProgram() {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "Kinhall.so";
  // readlink adds no terminator, so the length bounds the string; "/opt/game/run" gives
  // "/opt/game/Kinhall.so".
  std::string path(self, static_cast<size_t>(length));
  const size_t slash = path.find_last_of('/');
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/Kinhall.so";
}

#endif

}  // namespace sandbox
