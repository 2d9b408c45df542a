// What the game itself would do while a tester plays the clan windows by hand: the host's calls
// (the clan window's toggle, events 1 and 2), the player changing character (leader, vice leader,
// plain member, no clan, founding a clan) through the simulated server, the server's own prompts
// (an invitation, a battle notice, an alliance application and invitation, a change in the clan
// warehouse, a member coming online), a picture of the screen and the transcript so far.
//
// Each command has a key (Bindings, shown on F1); the play window hands keys over through
// CommandFor and Perform. Nothing here knows the window: the tests drive it on a plain session.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sandbox/server/ClanServer.h"

namespace sandbox {

class PlayRecorder;
class SandboxSession;

// Key codes beyond host/Win32.h's: the function keys, as Win32 numbers them.
enum : unsigned {
  kKeyF1 = 0x70,
  kKeyF2,
  kKeyF3,
  kKeyF4,
  kKeyF5,
  kKeyF6,
  kKeyF7,
  kKeyF8,
  kKeyF9,
  kKeyF10,
  kKeyF11,
  kKeyF12,
};

enum class PlayCommand {
  kKeyMap,  // show or hide the key map
  kToggle,
  kLeaveWorld,   // host event 1
  kChangeWorld,  // host event 2
  kNextRole,
  kPreviousRole,
  kRoleLeader,
  kRoleVice,
  kRoleMember,
  kRoleNoClan,
  kRoleFounding,
  kPushInvitation,           // 528
  kPushBattleNotice,         // 1062
  kPushAllianceApplication,  // 2097
  kPushAllianceInvitation,   // 2108
  kPushWarehouseChange,      // 1057 with a new entry
  kPushMemberOnline,         // 1035 and 1033 with one more member online
  kSavePicture,
  kWriteTranscript,
  kRecord,     // start or stop writing the recording into its file
  kBugReport,  // a report-NN folder: picture, transcript, recording, log, how to replay
  kQuit,
};

struct KeyBinding {
  unsigned key;        // VK_* or kKeyF*, '1'..'9', 'A'..'Z'
  unsigned modifiers;  // kMouseFlagShift, kMouseFlagControl
  PlayCommand command;
  const char* keyName;  // "F2", "Shift+F5", "Ctrl+1"
  const char* what;     // for the key map
};

class PlayConsole {
 public:
  // Pictures and the transcript go to outDir.
  PlayConsole(SandboxSession& session, std::string outDir);
  // Where the commands are written down as the steps that do the same (none: nowhere); the
  // pictures and the recording's commands need one.
  void SetRecorder(PlayRecorder* recorder) { m_recorder = recorder; }

  // Every key the console takes, in the order the key map lists them.
  static const std::vector<KeyBinding>& Bindings();
  // The command of a key with exactly these modifiers (shift and control; others ignored).
  static std::optional<PlayCommand> CommandFor(unsigned key, unsigned modifiers);

  // Carries the command out (and lets the network settle); answers what happened, for the status
  // line (UTF-8). The transcript records it too.
  std::string Perform(PlayCommand command);

  bool KeyMapShown() const { return m_keyMapShown; }
  bool QuitAsked() const { return m_quit; }

  // The player and his role as the server's world has them: "慕容云海 (10001), leader of
  // 凌云阁" (UTF-8).
  std::string Describe() const;
  // The window title: the sandbox, the player and his role (UTF-8).
  std::string Title() const;

 private:
  std::string SwitchRole(Role role);
  std::string PushWarehouseChange();
  std::string PushMemberOnline();
  std::string Push(uint16_t id, const char* what);
  // The network settles after each part of a command as it does after each step of a scenario,
  // and the step that does the same is written down.
  void Done(const std::string& step);
  std::string SavePicture();
  std::string WriteTranscript();
  int RoleIndex() const;  // the acting player's place in the role cycle, or -1

  SandboxSession& m_session;
  PlayRecorder* m_recorder = nullptr;
  std::vector<std::string> m_steps;  // of the command under way
  std::string m_stepsComment;
  std::string m_outDir;
  bool m_keyMapShown = false;
  bool m_quit = false;
  int m_pictureCount = 0;
};

}  // namespace sandbox
