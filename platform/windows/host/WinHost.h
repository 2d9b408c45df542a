// The Windows host: a small game client built, like the game's own, with Microsoft's C++ ABI and
// against nothing but the declarations of host/ (the host interface and the toolkit surface). It
// loads Kinhall.dll with LoadLibrary, finds getKinhallInstance with GetProcAddress and gives the
// module real services: the scripts of the data folder, the toolkit's desktop, clan icons, the
// message and event services, a player and a scene, a UI service, game data, and a connection
// whose requests a tiny stand-in of the clan server answers on the next tick.
//
// Map:
//   Text          GBK and UTF-8 conversions (code page 936)
//   ScriptNode    IResObject over one XML element (pugixml), texts converted to GBK once
//   ScriptFile    IScript: the top-level nodes of one file
//   Scripts       IScriptLoader: game paths under the data root, the pass key checked
//   Services      every other service, the clan replies and the host loop (Tick)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/IHost.h"
#include "host/IResObject.h"

namespace winhost {

// ---- text ----
// UTF-8 to GBK; false when the text has a character GBK cannot write.
bool ToGbk(const char* utf8, std::string* gbk);
// GBK to UTF-8 for the console; undecodable bytes become '?'.
std::string ToUtf8(const char* gbk);

// ---- scripts ----
class ScriptNode final : public IResObject {
 public:
  struct Property {
    std::string name;
    std::string value;  // GBK
  };

  ScriptNode(std::string name, std::vector<Property> properties);

  const char* GetName() override { return m_name.c_str(); }
  int GetID() override;
  int GetChildCount() override { return static_cast<int>(m_children.size()); }
  IResObject* GetChild(int index) override;
  const char* GetPropertyString(const char* name) override;
  int GetArrayLong(const char* name, long* out, int count) override;
  int GetProperty(const char* name, int* out, int def) override;

  void AddChild(std::unique_ptr<ScriptNode> child) { m_children.push_back(std::move(child)); }

 private:
  const Property* Find(const char* name) const;

  std::string m_name;
  std::vector<Property> m_properties;
  std::vector<std::unique_ptr<ScriptNode>> m_children;
};

class ScriptFile final : public IScript {
 public:
  // The file's nodes, or null with the reason when it cannot be read or has a text without a GBK
  // form.
  static std::unique_ptr<ScriptFile> Load(const std::string& path, std::string* why);

  IResObject* GetNode(int id) override;

 private:
  std::vector<std::unique_ptr<ScriptNode>> m_nodes;  // the root's children, in file order
};

class Scripts final : public IScriptLoader {
 public:
  Scripts(std::string dataRoot, std::string passKey);

  IScript* Open(const char* path, int flags, const char* passKey) override;

 private:
  struct Opened {
    std::string path;
    std::unique_ptr<ScriptFile> file;
  };

  std::string m_dataRoot;
  std::string m_passKey;
  std::vector<Opened> m_files;  // open until the loader goes
};

// The folder path of a game path ("Data\Scp\ClanWnd.res") under root, or "" for a path that
// leaves it (absolute, drive letters, "." or ".." components).
std::string GamePathUnder(const std::string& root, const char* gamePath);

// ---- the other services ----
class Services;

// What the program checks and prints: every frame the module sent, every block handed to it.
struct Frame {
  std::vector<uint8_t> bytes;
};

struct ServicesDeleter {
  void operator()(Services* services) const;
};
using ServicesPtr = std::unique_ptr<Services, ServicesDeleter>;

// Creates every service and fills the IHost face.
ServicesPtr CreateServices(const std::string& dataRoot);
IHost* HostOf(Services& services);
// One turn of the host loop: posted blocks come back as event 3, then the clan server's answers
// reach the module's message sink. Answers whether anything was handed over.
bool Tick(Services& services);
// Ticks until a tick hands nothing over (at most 64 ticks).
void Settle(Services& services);
const std::vector<Frame>& SentFrames(Services& services);
const std::vector<Frame>& DeliveredBlocks(Services& services);
// The lines of the log sink (GBK) and the notices the module raised.
const std::vector<std::string>& LogLines(Services& services);

// The player and his clan, as the clan replies describe them.
struct ClanMemberSeed {
  uint32_t id;
  const char* name;  // UTF-8
  int16_t level;
  int8_t profession;
  uint32_t rights;
  bool online;
  int32_t activity;
  uint8_t position;
};
constexpr uint32_t kPlayerId = 10001;
constexpr uint32_t kPlayerClanId = 501;
const std::vector<ClanMemberSeed>& ClanMembers();

}  // namespace winhost
