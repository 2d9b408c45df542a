/*
 * Carries out the commands by which a tester stands in for the game and the server. A key is
 * looked up in one table, and the command it names changes the simulated world, fires a host
 * event, pushes a server message or works the tool itself. Perform is the way in: the parts of a
 * command go through Done, which lets the network settle and collects them as scenario steps, and
 * at the end Perform hands the list to the recorder. Commands for the tool itself, such as the key
 * map or a picture, return early and leave that list unused.
 */
#include "sandbox/play/PlayConsole.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/trellis/TrellisApi.h"
#include "sandbox/host/GbkCodec.h"
#include "sandbox/play/PlayRecorder.h"
#include "sandbox/server/ServerMessages.h"
#include "sandbox/session/SandboxSession.h"

namespace sandbox {

namespace {

constexpr unsigned kShift = kMouseFlagShift;
constexpr unsigned kControl = kMouseFlagControl;

// The roles the console switches between, in the order F5 walks them.
constexpr Role kRoleCycle[] = {Role::kLeader, Role::kViceLeader, Role::kMember, Role::kNoClan,
                               Role::kFounding};
// The three arrays go together by index: RoleIndex finds the acting player's place by his id here,
// Perform moves to a neighbouring place and takes its Role, and SwitchRole takes the scenario step
// from kRoleSteps. A new role needs an entry at the same place in each, since kRoleCount is
// measured on kRoleCycle alone and the other two are read up to it.
constexpr uint32_t kRoleCyclePlayers[] = {kHomeLeaderId, kHomeViceId, kHomePlainMemberId,
                                          kNoClanPlayerId, kFounderId};
constexpr const char* kRoleSteps[] = {"as leader", "as vice", "as member", "as noclan",
                                      "as founding"};
constexpr int kRoleCount = static_cast<int>(sizeof kRoleCycle / sizeof kRoleCycle[0]);

std::string Utf8(const std::string& gbk) { return GbkToUtf8ForDisplay(gbk); }

}  // namespace

// CommandFor takes the first row that fits, so a key must not stand in two rows with the same
// modifiers.
const std::vector<KeyBinding>& PlayConsole::Bindings() {
  static const std::vector<KeyBinding> kBindings = {
      {kKeyF1, 0, PlayCommand::kKeyMap, "F1", "show or hide this key map"},
      {kKeyF2, 0, PlayCommand::kToggle, "F2", "toggle the clan window (the host's toggle)"},
      {kKeyF3, 0, PlayCommand::kLeaveWorld, "F3", "event 1: the player leaves the world"},
      {kKeyF4, 0, PlayCommand::kChangeWorld, "F4", "event 2: the player changes world"},
      {kKeyF5, 0, PlayCommand::kNextRole, "F5", "play the next role (then event 2)"},
      {kKeyF5, kShift, PlayCommand::kPreviousRole, "Shift+F5", "play the previous role"},
      {'1', kControl, PlayCommand::kRoleLeader, "Ctrl+1", "play the clan's leader"},
      {'2', kControl, PlayCommand::kRoleVice, "Ctrl+2", "play a vice leader"},
      {'3', kControl, PlayCommand::kRoleMember, "Ctrl+3", "play a plain member"},
      {'4', kControl, PlayCommand::kRoleNoClan, "Ctrl+4", "play a player without a clan"},
      {'5', kControl, PlayCommand::kRoleFounding, "Ctrl+5", "play the founder of a clan"},
      {kKeyF6, 0, PlayCommand::kPushInvitation, "F6", "server: an invitation into a clan"},
      {kKeyF7, 0, PlayCommand::kPushBattleNotice, "F7", "server: a clan battle notice"},
      {kKeyF8, 0, PlayCommand::kPushAllianceApplication, "F8",
       "server: a clan applies to join the union"},
      {kKeyF9, 0, PlayCommand::kPushAllianceInvitation, "F9", "server: a union invites the clan"},
      {kKeyF10, 0, PlayCommand::kPushWarehouseChange, "F10",
       "server: something moved in the warehouse"},
      {kKeyF11, 0, PlayCommand::kPushMemberOnline, "F11", "server: a member comes online"},
      {kKeyF12, 0, PlayCommand::kSavePicture, "F12", "save a picture of the screen"},
      {kKeyF12, kShift, PlayCommand::kWriteTranscript, "Shift+F12", "write the transcript so far"},
      {'R', kControl, PlayCommand::kRecord, "Ctrl+R", "start or stop recording a scenario"},
      {'B', kControl, PlayCommand::kBugReport, "Ctrl+B",
       "a bug report: picture, transcript, scenario, log"},
      {'Q', kControl, PlayCommand::kQuit, "Ctrl+Q", "quit (closing the window does too)"},
  };
  return kBindings;
}

std::optional<PlayCommand> PlayConsole::CommandFor(unsigned key, unsigned modifiers) {
  // Other modifier bits are dropped and the rest must match exactly: Shift+F5 finds kPreviousRole
  // and not the plain F5 row, while Ctrl+Shift+F5 fits neither and gives nullopt, which leaves the
  // key to the caller.
  const unsigned mods = modifiers & (kShift | kControl);
  for (const KeyBinding& binding : Bindings()) {
    if (binding.key == key && binding.modifiers == mods) return binding.command;
  }
  return std::nullopt;
}

PlayConsole::PlayConsole(SandboxSession& session, std::string outDir)
    : m_session(session), m_outDir(std::move(outDir)) {}

std::string PlayConsole::Describe() const {
  ClanWorld& world = m_session.Server().MutableWorld();
  const Identity me = m_session.Server().Acting();
  std::string text = Utf8(me.name) + " (" + std::to_string(me.playerId) + "), ";
  const Player* player = world.FindPlayer(me.playerId);
  // A player missing from the world and one whose clan is not found both end with a null clan and
  // go on to the founding check. Membership is tested first, so it wins over founding.
  if (const Clan* clan = player ? world.FindClan(player->clanId) : nullptr) {
    const char* role = player->position == kPositionLeader ? "leader"
                       : player->position == kPositionVice ? "vice leader"
                                                           : "member";
    return text + role + " of " + Utf8(clan->name);
  }
  if (const FoundingClan* founding = world.FoundingByFounder(me.playerId)) {
    return text + "founding " + Utf8(founding->name);
  }
  return text + "no clan";
}

std::string PlayConsole::Title() const { return "Kinhall sandbox - " + Describe(); }

int PlayConsole::RoleIndex() const {
  // Matched by player id, not by rank: when someone outside the cycle is acting, whatever his
  // position, the answer is -1.
  const uint32_t id = m_session.Server().Acting().playerId;
  for (int i = 0; i < kRoleCount; ++i) {
    if (kRoleCyclePlayers[i] == id) return i;
  }
  return -1;
}

void PlayConsole::Done(const std::string& step) {
  // Settling comes first, so that what this part set off has run its course when the record is
  // synced and the next part begins.
  m_session.Settle();
  m_session.SyncRecord();
  m_steps.push_back(step);
}

// A case either breaks, and the common end writes the transcript line and hands over the steps, or
// returns its status text at once and skips that end. A new command that acts on the session
// should break and call Done after each of its parts, or the recording misses them.
std::string PlayConsole::Perform(PlayCommand command) {
  std::string said;
  if (m_recorder) m_recorder->EndStep();
  // Taken before the command does anything, so that the recorder can tell what this command added
  // to the connection from what was there before.
  const size_t sentFrom = m_session.Host().Connection().Count();
  m_steps.clear();
  m_stepsComment.clear();
  switch (command) {
    case PlayCommand::kKeyMap:
      m_keyMapShown = !m_keyMapShown;
      return m_keyMapShown ? "key map (F1 hides it)" : "";
    case PlayCommand::kToggle:
      if (!m_session.IsStarted()) return "the module is not started";
      said = "ToggleClanWindow answered " + std::to_string(m_session.ToggleClanWindow());
      Done("toggle");
      break;
    case PlayCommand::kLeaveWorld:
    case PlayCommand::kChangeWorld: {
      const unsigned id = command == PlayCommand::kLeaveWorld ? 1 : 2;
      m_session.FireGameEvent(id);
      Done("event " + std::to_string(id));
      said = id == 1 ? "event 1: the player left the world" : "event 2: the world changed";
      break;
    }
    case PlayCommand::kNextRole:
    case PlayCommand::kPreviousRole: {
      const int current = RoleIndex();
      // Going back is going forward by kRoleCount - 1, which keeps the remainder from turning
      // negative: from the leader at 0, (0 + 4) % 5 is 4, the founder, and from there F5 gives (4
      // + 1) % 5 = 0. A player outside the cycle starts at 0 in either direction.
      const int step = command == PlayCommand::kNextRole ? 1 : kRoleCount - 1;
      const int next = current < 0 ? 0 : (current + step) % kRoleCount;
      said = SwitchRole(kRoleCycle[next]);
      break;
    }
    case PlayCommand::kRoleLeader:
      said = SwitchRole(Role::kLeader);
      break;
    case PlayCommand::kRoleVice:
      said = SwitchRole(Role::kViceLeader);
      break;
    case PlayCommand::kRoleMember:
      said = SwitchRole(Role::kMember);
      break;
    case PlayCommand::kRoleNoClan:
      said = SwitchRole(Role::kNoClan);
      break;
    case PlayCommand::kRoleFounding:
      said = SwitchRole(Role::kFounding);
      break;
    case PlayCommand::kPushInvitation:
      said = Push(528, "an invitation");
      break;
    case PlayCommand::kPushBattleNotice:
      said = Push(1062, "a clan battle notice");
      break;
    case PlayCommand::kPushAllianceApplication:
      said = Push(2097, "an alliance application");
      break;
    case PlayCommand::kPushAllianceInvitation:
      said = Push(2108, "an alliance invitation");
      break;
    case PlayCommand::kPushWarehouseChange:
      said = PushWarehouseChange();
      break;
    case PlayCommand::kPushMemberOnline:
      said = PushMemberOnline();
      break;
    case PlayCommand::kSavePicture:
      return SavePicture();
    case PlayCommand::kWriteTranscript:
      return WriteTranscript();
    case PlayCommand::kRecord:
      if (!m_recorder) return "there is no recorder";
      return m_recorder->Recording() ? m_recorder->Stop() : m_recorder->Start();
    case PlayCommand::kBugReport:
      return m_recorder ? m_recorder->BugReport() : "there is no recorder";
    case PlayCommand::kQuit:
      // Sets a flag and no more: the session is not touched, and QuitAsked passes the wish on.
      m_quit = true;
      return "quitting";
  }
  // Refusals are written down too, such as a push the server had nothing for. Done has not run
  // then, so the settling below is the command's first, and the recorder gets an empty list of
  // steps.
  m_session.Record().Add("play: " + said);
  m_session.Settle();
  m_session.SyncRecord();
  if (m_recorder) m_recorder->Steps(m_steps, sentFrom, m_stepsComment);
  return said;
}

std::string PlayConsole::SwitchRole(Role role) {
  // A refusal leaves before any step is noted and before event 2, so the module keeps its windows
  // and data.
  if (!m_session.ActAs(role)) return "the server has no such role";
  for (int i = 0; i < kRoleCount; ++i) {
    if (kRoleCycle[i] == role) Done(kRoleSteps[i]);
  }
  // The game changes world when the player takes another character: the module drops what it
  // knew and closes its windows, and the new character's clan data comes for its head title.
  m_session.FireGameEvent(2);
  Done("event 2");
  // Has to follow event 2: sent earlier, this data would be among what the module drops.
  m_session.Server().Push(1047);
  Done("push 1047");
  m_stepsComment = "now playing " + Describe();
  return "now playing " + Describe() + " (event 2)";
}

std::string PlayConsole::Push(uint16_t id, const char* what) {
  if (!m_session.Server().Push(id)) {
    return std::string("the server has no ") + what + " to send now (see the transcript)";
  }
  Done("push " + std::to_string(id));
  return std::string("the server sent ") + what + " (" + std::to_string(id) + ")";
}

std::string PlayConsole::PushWarehouseChange() {
  std::string mover;
  // On success the server fills in the mover's name, in GBK like the other names. The step is a
  // word and not a number because an entry is added besides the message being sent.
  if (!m_session.Server().PushWarehouseChange(&mover)) {
    return "the player has no clan with a warehouse";
  }
  Done("push warehouse");
  return "the server sent the warehouse log with a new entry by " + Utf8(mover) + " (1057)";
}

std::string PlayConsole::PushMemberOnline() {
  ClanServer& server = m_session.Server();
  ClanWorld& world = server.MutableWorld();
  const Player* me = world.FindPlayer(server.Acting().playerId);
  const Clan* clan = me ? world.FindClan(me->clanId) : nullptr;
  if (!clan) return "the player has no clan";
  // Each command brings one member online, the first in the clan's order who is offline. With the
  // second and fourth of four offline, one press brings the second, the next the fourth, and a
  // third finds nobody.
  for (uint32_t id : clan->memberIds) {
    Player* member = world.FindPlayer(id);
    if (!member || member->online) continue;
    // Set in the world before the pushes, so that the data sent afterwards can show the member
    // online. The step noted next makes the same change in a replay.
    member->online = true;
    Done("online " + std::to_string(id) + " yes");
    // What the server sends when a member's state changes: the record, then the list.
    server.PushClanData(1035);
    Done("push 1035");
    server.PushClanData(1033);
    Done("push 1033");
    return Utf8(member->name) + " (" + std::to_string(id) + ") came online (1035, 1033)";
  }
  return "every member of the clan is online";
}

std::string PlayConsole::SavePicture() {
  std::error_code ignored;
  // A folder that cannot be made is not reported here; the write below then fails and its message
  // names the path.
  std::filesystem::create_directories(m_outDir, ignored);
  char name[32];
  // The number goes up before the write, so a failed picture uses one as well. The first is
  // play-01.png, and cutting the last four characters gives the recorder play-01.
  std::snprintf(name, sizeof name, "play-%02d.png", ++m_pictureCount);
  const std::string path = m_outDir + "/" + name;
  // With a recorder the picture is a step of the recording, with its checks of the screen.
  const bool written =
      m_recorder ? !m_recorder->Picture(std::string(name, std::strlen(name) - 4), path).empty()
                 : m_session.Screen().SavePicture(path);
  if (!written) return "cannot write " + path;
  m_session.Record().Add("picture " + path);
  return "picture written: " + path;
}

std::string PlayConsole::WriteTranscript() {
  std::error_code ignored;
  std::filesystem::create_directories(m_outDir, ignored);
  const std::string path = m_outDir + "/transcript.txt";
  if (!m_session.Record().WriteTo(path)) return "cannot write " + path;
  return "transcript written: " + path;
}

}  // namespace sandbox
