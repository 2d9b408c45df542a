// A scenario: the steps of a sandbox run, read from a text file of one step a line.
//
//   # the leader expels a member
//   as leader
//   start
//   toggle
//   expect window 10000 visible
//   rightclick member "白衣剑客"
//   menu 12002
//   expect box "逐出氏族"
//   answer yes
//   expect sent 1036 u32=10035
//   screenshot expelled
//
// ParseScenario turns the text into steps or into errors that name their line; it converts every
// quoted text from UTF-8 to GBK, the module's encoding, so a text GBK cannot write is an error of
// the file, not of the run. docs/scenarios.md describes every step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sandbox {

enum class StepKind {
  // the player and the host
  kActAs,       // as leader | as member 10234 | as player 20001
  kClanSize,    // clan members 300: the acting player's clan grows to that many members
  kClanTitles,  // clan titles off|on: the player's setting the module asks with UiCommand 125
  kRights,      // rights 10005 1: a member's rights mask in the server's world
  kDead,        // dead yes|no: the player's character
  kWithout,     // without <service>: the module sees no such service
  kWith,        // with <service>
  kAutoTick,    // autotick on|off: settle the network after every step, or only on tick
  // the module's life
  kStart,           // getKinhallInstance(1, host, &out)
  kRelease,         // IKinhall::Release
  kDestroyWindows,  // IKinhall::DestroyWindows
  kEvent,           // event 1 | event 2: host event of source type 13
  kTick,            // tick [n]
  kToggle,          // IKinhall::ToggleClanWindow
  // input
  kClick,          // click 10000/10020 | click x y
  kRightClick,     // rightclick 10000/10205 | rightclick x y
  kClickRow,       // click member 3 | click member "name"
  kRightClickRow,  // rightclick member 3 | rightclick member "name"
  kMenu,           // menu 12002: an item of the open menu
  kType,           // type 30004 "text": click the control, then type
  kKey,            // key Escape
  kAnswer,         // answer yes|no: the oldest open message box
  kPick,           // pick 10234 | pick cancel: the cursor-pick mode
  // the server
  kPush,     // push 528: a message the server sends on its own (1033, 1035: the clan's data);
             // push 1047 to <character>: character data (1047, 2092, 2104) or keys (1061)
  kPushRaw,  // push raw 1033 code 1 64: any block
  // checks
  kExpectSent,
  kExpectNotSent,
  kExpectReceived,
  kExpectWindow,
  kExpectText,
  kExpectLog,
  kExpectNoLog,
  kExpectNotice,
  kExpectNoNotice,
  kExpectBox,
  kExpectNoBox,
  kExpectMember,
  kExpectTitle,     // expect title [<character>] "text"
  kExpectNoTitle,   // expect no title <character> ["text"]
  kExpectPart13,    // expect part13 <character> <a> <b>: part 13 was told OnClanState(a, b)
  kExpectNoPart13,  // expect no part13 <character>: part 13 was told nothing
  // output
  kScreenshot,
  kDump,  // dump: the window tree into the transcript
};

// The character a step is about: the player (also when a step names none), a player of the
// server's world by id, or a character by its name.
struct CharacterRef {
  enum class Kind { kPlayer, kId, kName };
  Kind kind = Kind::kPlayer;
  uint32_t id = 0;
  std::string name;      // GBK
  std::string nameUtf8;  // as written, for messages
};

struct Step {
  StepKind kind = StepKind::kTick;
  int line = 0;        // 1-based line of the file
  std::string source;  // the line as written, without its comment

  std::vector<int> path;  // window and control ids, outermost first
  int x = 0;              // a point, for the forms with coordinates
  int y = 0;
  bool atPoint = false;   // click x y rather than a path
  int64_t number = 0;     // tick count, event id, message id, row, player id, ...
  int64_t value = 0;      // rights: the mask
  int64_t code = -1;      // result code of push raw / expect received (-1: any)
  int messageClass = 10;  // of expect sent / not sent
  std::string word;       // role, service, key, answer, visible|hidden, on|off
  std::string text;       // a quoted text in GBK
  std::string textUtf8;   // the same as written, for messages
  bool hasText = false;
  std::vector<uint8_t> bytes;  // payload of expect sent / push raw
  bool hasBytes = false;
  bool prefixOnly = false;  // the payload ends in "...": only its start is compared
  CharacterRef who;         // push ... to, expect title, expect part13
  bool hasWho = false;      // the step named its character
};

struct ScenarioError {
  int line;
  std::string message;
};

struct Scenario {
  std::string name;  // the file name without folders and extension
  std::vector<Step> steps;
};

struct ParsedScenario {
  Scenario scenario;
  std::vector<ScenarioError> errors;  // empty: the scenario can run
  bool ok() const { return errors.empty(); }
};

ParsedScenario ParseScenario(const std::string& text, const std::string& name);
// Reads and parses a file; an unreadable file is one error on line 0.
ParsedScenario LoadScenarioFile(const std::string& path);

// The name of a kind as written in the files ("click", "expect sent", ...).
const char* StepKindName(StepKind kind);
bool IsExpectation(StepKind kind);

}  // namespace sandbox
