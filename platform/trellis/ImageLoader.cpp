// CImageLoader: images from files (through stb_image) and from memory, counted per use.
#include <stb_image.h>
#ifndef _WIN32
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#endif

#include <string>
#include <unordered_map>

#include "host/trellis/Drawing.h"
#include "platform/trellis/Bitmap.h"

namespace {

constexpr int kMaxImageSide = 8192;

struct Record {
  std::string path;  // empty for images made in memory
  int uses = 0;
};

struct LoaderState {
  std::string dataRoot;
  std::unordered_map<std::string, IBitmap*> byPath;
  std::unordered_map<const IBitmap*, Record> records;
};

LoaderState& State() {
  static LoaderState* state = new LoaderState();
  return *state;
}

bool IsAbsolute(const std::string& path) {
#ifdef _WIN32
  // "/x", "C:/x"
  if (path.size() >= 2 && path[1] == ':') return true;
#endif
  return !path.empty() && path[0] == '/';
}

#ifdef _WIN32
// Windows itself finds names without regard to case; the name is lowered, and the data root's
// backslashes turned too, so that one file is one cached image however it is spelled.
std::string FindIgnoringCase(const std::string& path) {
  std::string lowered = path;
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '\\') c = '/';
  }
  return lowered;
}
#else
bool Exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// Game paths come from Windows, where names ignore case: when the exact name is missing, each
// component is looked up without regard to case.
std::string FindIgnoringCase(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  std::string found = path[0] == '/' ? "/" : "";
  size_t start = path[0] == '/' ? 1 : 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (!part.empty()) {
      const std::string exact = found + part;
      if (Exists(exact)) {
        found = exact;
      } else {
        DIR* dir = ::opendir(found.empty() ? "." : found.c_str());
        if (!dir) return path;
        std::string match;
        while (dirent* entry = ::readdir(dir)) {
          if (::strcasecmp(entry->d_name, part.c_str()) == 0) {
            match = entry->d_name;
            break;
          }
        }
        ::closedir(dir);
        if (match.empty()) return path;
        found += match;
      }
      if (end < path.size()) found += '/';
    }
    start = end + 1;
  }
  return found;
}
#endif

// The game path with forward slashes, below the data root unless it is absolute.
std::string Joined(const char* gamePath) {
  std::string path(gamePath);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  const std::string& root = State().dataRoot;
  if (!IsAbsolute(path) && !root.empty()) path = root + (root.back() == '/' ? "" : "/") + path;
  return path;
}

IBitmap* Remember(IBitmap* bitmap, const std::string& path) {
  LoaderState& state = State();
  state.records[bitmap] = Record{path, 1};
  if (!path.empty()) state.byPath[path] = bitmap;
  return bitmap;
}

}  // namespace

CImageLoader* CImageLoader::GetInstance() {
  static CImageLoader* loader = new CImageLoader();
  return loader;
}

void CImageLoader::SetDataRoot(const char* root) { State().dataRoot = root ? root : ""; }

const char* CImageLoader::GetDataRoot() const { return State().dataRoot.c_str(); }

IBitmap* CImageLoader::LoadImageA(const char* path) {
  if (!path || !*path) return nullptr;
  LoaderState& state = State();
  // A path spelled as a loaded file's is that file: the windows load the same few images over
  // and over, and looking names up on the disk costs more than the rest of a cached load.
  std::string resolved = Joined(path);
  auto it = state.byPath.find(resolved);
  if (it == state.byPath.end()) {
    resolved = FindIgnoringCase(resolved);
    it = state.byPath.find(resolved);
  }
  if (it != state.byPath.end()) {
    ++state.records[it->second].uses;
    return it->second;
  }
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(resolved.c_str(), &width, &height, &channels, 4);
  if (!pixels) return nullptr;
  IBitmap* bitmap = nullptr;
  if (width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide) {
    bitmap = new trellis::Bitmap(width, height, pixels);
  }
  stbi_image_free(pixels);
  return bitmap ? Remember(bitmap, resolved) : nullptr;
}

IBitmap* CImageLoader::CreateImage(int width, int height, const unsigned char* rgba) {
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return nullptr;
  return Remember(new trellis::Bitmap(width, height, rgba), std::string());
}

void CImageLoader::FreeImage(IBitmap* bitmap) {
  LoaderState& state = State();
  auto it = state.records.find(bitmap);
  if (it == state.records.end()) return;
  if (--it->second.uses > 0) return;
  if (!it->second.path.empty()) state.byPath.erase(it->second.path);
  state.records.erase(it);
  delete static_cast<trellis::Bitmap*>(bitmap);
}

int CImageLoader::GetUseCount(const IBitmap* bitmap) const {
  auto it = State().records.find(bitmap);
  return it == State().records.end() ? 0 : it->second.uses;
}

int CImageLoader::GetImageCount() const { return static_cast<int>(State().records.size()); }
