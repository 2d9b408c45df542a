// The host's script loader: opens script files by their game path ("Data\Scp\ClanWnd.res")
// under a data root folder (<root>/Data/Scp/ClanWnd.res), or from texts given in memory.
//
// Open answers null, and says why on standard error, for a path that is absolute or climbs out of
// the root, a pass key that is not the configured one, a missing or unreadable file, or a file
// that does not parse. Opened files stay alive until the loader goes; opening the same path again
// answers the same file.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/HostScripts.h"
#include "sandbox/host/ScriptFile.h"

namespace sandbox {

class ScriptLoader final : public IScriptLoader {
 public:
  static constexpr const char* kDefaultPassKey = "mzqp";

  // The data root defaults to the project's data folder.
  ScriptLoader();
  explicit ScriptLoader(std::string dataRoot);
  ScriptLoader(const ScriptLoader&) = delete;
  ScriptLoader& operator=(const ScriptLoader&) = delete;
  ~ScriptLoader() = default;

  // IScriptLoader. flags is not used.
  IScript* Open(const char* path, int flags, const char* passKey) override;

  // Settings.
  void SetDataRoot(std::string dataRoot) { m_dataRoot = std::move(dataRoot); }
  const std::string& DataRoot() const { return m_dataRoot; }
  void SetPassKey(std::string passKey) { m_passKey = std::move(passKey); }
  const std::string& PassKey() const { return m_passKey; }
  // Diagnostics on standard error (on by default).
  void SetQuiet(bool quiet) { m_quiet = quiet; }
  // A failing host: when the hook says so, a node of an opened file is not found (GetNode).
  void SetNodeFailure(FaultHook fails) { m_nodeFails = std::move(fails); }

  // A file in memory at a game path: Open finds it before looking on disk. Replaces an earlier
  // text for the path; a file already opened from the path stays what it was until Forget.
  void SetScriptText(const std::string& gamePath, std::string xml);
  // Drops the opened file of a path (handles to it die with it) and its text in memory.
  void Forget(const std::string& gamePath);
  // Parses a text into a file that lives as long as the loader; null on a parse error.
  ScriptFile* LoadFromString(const std::string& xml);

  // Why the last Open or LoadFromString failed; empty after a success.
  const std::string& LastError() const { return m_lastError; }
  int OpenCount() const { return m_openCount; }  // calls of Open, answered or not

  // The file a game path maps to under the root, or empty when the path is refused.
  std::string MapPath(const std::string& gamePath) const;

 private:
  // The path with '/' separators, or empty when absolute, empty or climbing out of the root.
  static std::string NormalisePath(const std::string& gamePath);
  IScript* Fail(std::string why);

  std::string m_dataRoot;
  std::string m_passKey = kDefaultPassKey;
  bool m_quiet = false;
  std::string m_lastError;
  int m_openCount = 0;
  FaultHook m_nodeFails;                                      // the files' GetNode asks it
  std::map<std::string, std::string> m_texts;                 // normalised path -> XML
  std::map<std::string, std::unique_ptr<ScriptFile>> m_open;  // normalised path -> file
  std::vector<std::unique_ptr<ScriptFile>> m_loose;           // from LoadFromString
};

}  // namespace sandbox
