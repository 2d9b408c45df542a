#include "sandbox/session/SandboxSession.h"

#include <algorithm>

#include "host/trellis/CTrellisHelper.h"
#include "host/trellis/XDesktop.h"
#include "sandbox/host/ClanIcons.h"
#include "sandbox/host/GbkCodec.h"

namespace sandbox {

const std::vector<uint32_t>& SandboxSession::SceneCharacterIds() {
  // None of them is a role the server acts as, so the player never takes one's place: a hall
  // master of the player's clan, the leader of a clan of another union (holding cities 1 and 4),
  // a member of the rival clan (no union, city 2) and a player without a clan.
  static const std::vector<uint32_t> kIds = {10005, 12001, 11002, 20010};
  return kIds;
}

SandboxSession::SandboxSession(SessionOptions options)
    : m_options(std::move(options)),
      m_dataRoot(m_options.dataRoot.empty() ? std::string(KINHALL_DEFAULT_DATA_DIR)
                                            : m_options.dataRoot) {
  m_host.Scripts().SetDataRoot(m_dataRoot);
  if (CImageLoader* images = CImageLoader::GetInstance()) images->SetDataRoot(m_dataRoot.c_str());
  m_host.Log().SetQuiet(!m_options.echoLog);
  m_host.Log().SetListener([this](const LogLine& line) { m_record.Log(line.text, line.colour); });
  m_desktop = CTrellisHelper::GetGameDesktop();
  m_screen = std::make_unique<GameScreen>(m_host, m_desktop);
  m_screen->SetCharacterSource([this] { return SceneCharacters(); });
  LoadClanIcons();
  WireServer();
  ActAs(Role::kLeader);
  for (uint32_t id : SceneCharacterIds()) CharacterOf(id);
}

SandboxSession::~SandboxSession() {
  // The module's objects (windows, parts) must be gone before its code is unloaded.
  Release();
  m_screen.reset();
  m_library.Unload();
}

// ---- wiring -------------------------------------------------------------------------------------

void SandboxSession::WireServer() {
  m_host.Connection().SetFrameHandler([this](const Frame& frame) {
    m_record.Sent(frame.bytes.data(), frame.bytes.size());
    m_server.OnFrame(frame.bytes.data(), frame.bytes.size());
    SyncRecord();
  });
  // Answers wait for the next tick: the module never sees them inside its own Send.
  m_server.SetQueuedDelivery(true);
  m_server.SetBlockSink([this](Block block) { DeliverBlock(block); });
  m_server.SetCharacterSink(
      [this](ActorKey actor, Block block) { DeliverCharacter(actor, block); });
  m_server.SetIdentitySink([this](const Identity& identity) { FollowIdentity(identity); });
  m_host.AddTickHandler([this] {
    SyncRecord();  // what the server noted when it queued these goes first
    m_deliveredThisTick = m_server.DeliverQueued();
  });
}

void SandboxSession::LoadClanIcons() {
  const int added = AddClanIcons(m_host.Resources(), m_dataRoot);
  if (added == kNoClanIconRange) {
    m_record.Add("host: no clan icon range in Data\\Scp\\ClanIcon.res");
    return;
  }
  m_record.Add("host: " + std::to_string(added) + " clan icon images as resources of type 17");
}

void SandboxSession::FollowIdentity(const Identity& identity) {
  Actor& player = m_host.Player();
  m_host.Actors().Unregister(&player);
  // A character of the scene the player now is gives up its place (registering the player under
  // its key removes it).
  m_characters.erase(std::remove_if(m_characters.begin(), m_characters.end(),
                                    [&identity](const SceneCharacter& c) {
                                      return c.playerId == identity.playerId;
                                    }),
                     m_characters.end());
  if (player.GetId() != identity.playerId) {
    // Another character: the head title of the one the player was does not go with him.
    player.Title().SetText(kTitleTextClanName, nullptr, 0);
    player.Title().SetText(kTitleTextCities, nullptr, 0);
  }
  player.SetId(identity.playerId);
  player.SetName(identity.name);
  player.SetClanId(identity.clanId);
  // The server names a player's character by (player id, 0); the scene must find it so.
  const ActorKey key = ClanServer::ActorKeyOf(identity.playerId);
  m_host.Actors().Register(key.a, key.b, &player);
  m_record.Add("host: the player is now " + std::to_string(identity.playerId) + ", clan " +
               std::to_string(identity.clanId));
}

// ---- the module ---------------------------------------------------------------------------------

bool SandboxSession::Start(std::string* error) {
  if (m_module) {
    if (error) *error = "the module is already started";
    return false;
  }
  if (!m_library.IsLoaded()) {
    const std::string path =
        m_options.modulePath.empty() ? ModulePathBesideProgram() : m_options.modulePath;
    if (!m_library.Load(path, error)) return false;
    m_record.Add("host: loaded " + path);
  }
  IKinhall* module = nullptr;
  const int answer = m_library.Entry()(1, &m_host, &module);
  m_record.Add("host: getKinhallInstance(1, host, &out) answered " + std::to_string(answer));
  SyncRecord();
  if (answer != 1 || !module) {
    if (!m_options.retryFailedStart) m_library.Pin();
    if (error) {
      *error = "getKinhallInstance answered " + std::to_string(answer);
      if (const LogLine* last = m_host.Log().Last()) {
        *error += "; last log line: " + GbkToUtf8ForDisplay(last->text);
      }
    }
    return false;
  }
  m_module = module;
  // The game gives every player character its clan part once the module runs.
  AttachPart(m_host.Player());
  for (Actor* actor : SceneCharacters()) AttachPart(*actor);
  return true;
}

void SandboxSession::AttachPart(Actor& actor) {
  if (!m_module) return;
  IKinhallPart* part = m_module->CreatePart();
  if (!part) {
    m_record.Add("host: CreatePart answered null");
    return;
  }
  if (!part->Create(&actor)) {
    m_record.Add("host: the clan part of " + std::to_string(actor.GetId()) + " refused to start");
    part->Release();
    return;
  }
  actor.AdoptPart(kPartKinhall, part);
}

void SandboxSession::RemoveParts() {
  m_host.Player().RemovePart(kPartKinhall);
  for (Actor* actor : SceneCharacters()) actor->RemovePart(kPartKinhall);
}

void SandboxSession::Release() {
  if (!m_module) return;
  // The characters' parts go with the module, as when the game unloads it.
  RemoveParts();
  IKinhall* module = m_module;
  m_module = nullptr;
  module->Release();
  m_record.Add("host: module released");
  SyncRecord();
}

void SandboxSession::UnloadModule() {
  Release();
  if (!m_library.IsLoaded()) return;
  m_library.Unload();
  m_record.Add("host: unloaded the module's library");
}

void SandboxSession::DestroyWindows() {
  if (m_module) m_module->DestroyWindows();
}

int SandboxSession::ToggleClanWindow() { return m_module ? m_module->ToggleClanWindow() : 0; }

// ---- the host loop ------------------------------------------------------------------------------

int SandboxSession::Tick() {
  m_deliveredThisTick = 0;
  const int returned = m_host.Tick();
  SyncRecord();
  return returned + static_cast<int>(m_deliveredThisTick);
}

bool SandboxSession::Settle(int maxTicks) {
  // A tick that delivered nothing and returned no posted block leaves nothing behind: whatever
  // the module sends is answered while handling one of them.
  for (int i = 0; i < maxTicks; ++i) {
    if (Tick() == 0 && m_host.Messages().Waiting().empty()) return true;
  }
  return false;
}

void SandboxSession::DeliverBlock(const Block& block) {
  m_record.Received(block.data(), block.size());
  m_delivered.push_back(block);
  if (m_host.Messages().SinkCount(kMessageClassClan) == 0) {
    m_record.Add("host: nobody listens to class 10; the block is dropped");
    return;
  }
  m_host.Messages().Deliver(block.data(), static_cast<int>(block.size()));
  SyncRecord();
}

void SandboxSession::DeliverCharacter(ActorKey key, const Block& block) {
  IActor* actor = m_host.Actors().Find(key.a, key.b);
  m_record.CharacterData(key.a, key.b, block.data(), block.size(), actor != nullptr);
  if (!actor) return;
  // The character's clan part listens to event 4186 with the character as its source.
  m_host.Events().FireEvent(block.data(), static_cast<int>(block.size()), kEventCharacterData,
                            kSourceTypeActor, actor);
  SyncRecord();
}

void SandboxSession::FireGameEvent(unsigned id) {
  m_record.Add("host: event " + std::to_string(id) + " of source type 13");
  m_host.Events().FireEvent(nullptr, 0, id, kSourceTypeGame, nullptr);
  SyncRecord();
}

// ---- who plays ----------------------------------------------------------------------------------

bool SandboxSession::ActAs(Role role) {
  const bool ok = m_server.ActAs(role);
  SyncRecord();
  return ok;
}

bool SandboxSession::ActAsPlayer(uint32_t playerId) {
  const bool ok = m_server.ActAs(playerId);
  SyncRecord();
  return ok;
}

Actor* SandboxSession::CharacterOf(uint32_t playerId) {
  if (Actor* found = FindCharacter(playerId)) return found;
  const Player* player = m_server.World().FindPlayer(playerId);
  if (!player) return nullptr;
  const ActorKey key = ClanServer::ActorKeyOf(playerId);
  Actor& actor = m_host.Actors().AddActor(key.a, key.b, player->id, player->name, player->clanId);
  m_characters.push_back(SceneCharacter{playerId, key});
  AttachPart(actor);
  return &actor;
}

Actor* SandboxSession::SceneActor(uint32_t playerId) {
  for (const SceneCharacter& character : m_characters) {
    if (character.playerId != playerId) continue;
    // Only the session registers these keys, always with an Actor of the table's own.
    IActor* actor = m_host.Actors().Find(character.key.a, character.key.b);
    return actor && actor != &m_host.Player() ? static_cast<Actor*>(actor) : nullptr;
  }
  return nullptr;
}

Actor* SandboxSession::FindCharacter(uint32_t playerId) {
  if (m_host.Player().GetId() == playerId) return &m_host.Player();
  return SceneActor(playerId);
}

Actor* SandboxSession::FindCharacterByName(const std::string& gbkName) {
  if (m_host.Player().Name() == gbkName) return &m_host.Player();
  for (Actor* actor : SceneCharacters()) {
    if (actor->Name() == gbkName) return actor;
  }
  return nullptr;
}

std::vector<Actor*> SandboxSession::SceneCharacters() {
  std::vector<Actor*> actors;
  for (const SceneCharacter& character : m_characters) {
    if (Actor* actor = SceneActor(character.playerId)) actors.push_back(actor);
  }
  return actors;
}

// ---- the record ---------------------------------------------------------------------------------

void SandboxSession::SyncRecord() {
  const std::vector<std::string>& notes = m_server.Transcript();
  for (; m_serverNotesSeen < notes.size(); ++m_serverNotesSeen) {
    m_record.Server(notes[m_serverNotesSeen]);
  }
  const std::vector<Notice> notices = m_host.Events().Notices();
  for (; m_noticesSeen < notices.size(); ++m_noticesSeen) {
    m_record.Notice(notices[m_noticesSeen].type, notices[m_noticesSeen].text);
    m_screen->AddNotice(notices[m_noticesSeen].type, notices[m_noticesSeen].text);
  }
  const std::vector<MessageBox>& boxes = m_host.Ui().Boxes();
  for (; m_boxesSeen < boxes.size(); ++m_boxesSeen) {
    m_record.Box(boxes[m_boxesSeen].handle, boxes[m_boxesSeen].text);
  }
}

void SandboxSession::ForgetHistory() {
  SyncRecord();
  m_record.Clear();
  m_delivered.clear();
  m_server.ClearTranscript();
  m_host.Events().ClearFired();
  m_host.Log().Clear();
  m_host.Connection().Clear();
  m_host.Ui().ForgetClosedBoxes();
  m_serverNotesSeen = 0;
  m_noticesSeen = 0;
  m_boxesSeen = m_host.Ui().Boxes().size();
}

}  // namespace sandbox
