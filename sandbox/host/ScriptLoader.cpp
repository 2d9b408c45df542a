/*
 * Resolves game paths to parsed script files and keeps the opened ones. Open normalises the path,
 * checks the pass key, then tries the opened files, the texts in memory and the disk, in that
 * order. Both maps are keyed by the normalised path, so "Data\A.res" and "Data/A.res" name one
 * entry, while a difference in letter case makes two. Failures leave their reason in m_lastError
 * through Fail, and a success clears it.
 */
#include "sandbox/host/ScriptLoader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sandbox {

namespace {

#ifdef KINHALL_DEFAULT_DATA_DIR
const char* const kBuiltInDataRoot = KINHALL_DEFAULT_DATA_DIR;
#else
const char* const kBuiltInDataRoot = "data";
#endif

bool ReadFile(const std::string& fileName, std::string* out) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  // An empty file sets the fail state of content, not of in, so it counts as read and gives an
  // empty text.
  content << in.rdbuf();
  if (in.bad()) return false;
  *out = content.str();
  return true;
}

}  // namespace

ScriptLoader::ScriptLoader() : m_dataRoot(kBuiltInDataRoot) {}

ScriptLoader::ScriptLoader(std::string dataRoot) : m_dataRoot(std::move(dataRoot)) {}

// Game paths use backslashes; forward slashes count as separators too so that no component can
// hide one. Refused: a leading separator (absolute), a drive or stream colon, empty, "." and ".."
// components.
std::string ScriptLoader::NormalisePath(const std::string& gamePath) {
  if (gamePath.empty() || gamePath[0] == '\\' || gamePath[0] == '/') return {};
  std::string normalised;
  size_t begin = 0;
  // The <= lets a trailing separator show up as an empty last component: for "Data\" begin reaches
  // 5, the size, and the path is refused.
  while (begin <= gamePath.size()) {
    size_t end = gamePath.find_first_of("\\/", begin);
    if (end == std::string::npos) end = gamePath.size();
    const std::string part = gamePath.substr(begin, end - begin);
    if (part.empty() || part == "." || part == ".." || part.find(':') != std::string::npos ||
        part.find('\0') != std::string::npos) {
      return {};
    }
    if (!normalised.empty()) normalised += '/';
    normalised += part;
    begin = end + 1;
  }
  return normalised;
}

std::string ScriptLoader::MapPath(const std::string& gamePath) const {
  const std::string normalised = NormalisePath(gamePath);
  // Without this return a refused path would map to the data root itself.
  if (normalised.empty()) return {};
  return m_dataRoot.empty() ? normalised
                            : (std::filesystem::path(m_dataRoot) / normalised).string();
}

// Answers null so that Open can return it directly; m_quiet silences the printing only, not
// m_lastError.
IScript* ScriptLoader::Fail(std::string why) {
  m_lastError = std::move(why);
  if (!m_quiet) std::fprintf(stderr, "[script loader] %s\n", m_lastError.c_str());
  return nullptr;
}

IScript* ScriptLoader::Open(const char* path, int /*flags*/, const char* passKey) {
  ++m_openCount;
  if (!path) return Fail("Open without a path");
  const std::string normalised = NormalisePath(path);
  if (normalised.empty()) return Fail(std::string("refused path \"") + path + "\"");
  // Checked before the lookup, so an already opened file needs the key too. The null test comes
  // first because a std::string must not be compared with a null pointer.
  if (!passKey || m_passKey != passKey) {
    return Fail(std::string("wrong pass key for \"") + path + "\"");
  }
  const auto open = m_open.find(normalised);
  if (open != m_open.end()) {
    m_lastError.clear();
    return open->second.get();
  }
  std::string xml;
  const auto text = m_texts.find(normalised);
  if (text != m_texts.end()) {
    xml = text->second;
  } else {
    const std::string fileName = MapPath(path);
    if (!ReadFile(fileName, &xml)) return Fail("cannot read \"" + fileName + "\"");
  }
  std::string error;
  std::unique_ptr<ScriptFile> file = ScriptFile::Parse(xml, &error);
  if (!file) return Fail(std::string("\"") + path + "\": " + error);
  m_lastError.clear();
  ScriptFile* opened = file.get();
  // The file holds the address of the loader's hook, so a hook set later also reaches files
  // already open.
  opened->SetNodeFailure(&m_nodeFails);
  m_open.emplace(normalised, std::move(file));
  return opened;
}

void ScriptLoader::SetScriptText(const std::string& gamePath, std::string xml) {
  const std::string normalised = NormalisePath(gamePath);
  if (!normalised.empty()) m_texts[normalised] = std::move(xml);
}

void ScriptLoader::Forget(const std::string& gamePath) {
  // A refused path becomes the empty key, which neither map ever holds, so nothing is erased.
  const std::string normalised = NormalisePath(gamePath);
  m_texts.erase(normalised);
  m_open.erase(normalised);
}

// Each call adds another file, even for the same text, and these files get no node failure hook.
ScriptFile* ScriptLoader::LoadFromString(const std::string& xml) {
  std::string error;
  std::unique_ptr<ScriptFile> file = ScriptFile::Parse(xml, &error);
  if (!file) {
    Fail("script text: " + error);
    return nullptr;
  }
  m_lastError.clear();
  m_loose.push_back(std::move(file));
  return m_loose.back().get();
}

}  // namespace sandbox
