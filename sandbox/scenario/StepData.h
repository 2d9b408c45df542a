// What one scenario step says, typed: one small struct per shape of step, held in StepData. A step
// kind's parser (its row of the step table, StepTable.h) makes one; its action or check reads the
// same one. Several kinds share a shape: "click" and "rightclick" are both a ClickStep.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/Win32.h"
#include "host/trellis/TrellisApi.h"
#include "sandbox/host/SandboxHost.h"
#include "sandbox/server/ClanServer.h"

namespace sandbox {

// A quoted text of a step: the GBK bytes the module sees, and the UTF-8 as written, for messages.
struct StepText {
  std::string gbk;
  std::string utf8;
};

// A control by window ids from the outermost: 10000/10020.
using ControlPath = std::vector<int>;

// The character a step is about: the player (also when a step names none), a player of the
// server's world by id, or a character by its name.
struct CharacterRef {
  enum class Kind { kPlayer, kId, kName };
  Kind kind = Kind::kPlayer;
  uint32_t id = 0;
  std::string name;      // GBK
  std::string nameUtf8;  // as written, for messages
};

// A clan message: class 10 (clan) or 11 (union), and its id.
struct MessageRef {
  int messageClass = 10;
  uint16_t id = 0;
};

// The payload an expectation compares; prefixOnly: it ended in "...", only its start is compared.
struct Payload {
  std::vector<uint8_t> bytes;
  bool prefixOnly = false;
};

// ---- who plays and what the host offers ----

struct NoArguments {};  // start, release, destroywindows, toggle, dump

struct ActAsStep {
  std::string roleName;  // as written: leader, member, player, ...
  Role role = Role::kLeader;
  uint32_t playerId = 0;   // not 0: that player of the world rather than the role's
  bool needsClan = false;  // "as member <id>": the player must have a clan
};

struct ClanSizeStep {
  int members = 0;
};

// clan titles on|off, autotick on|off, dead yes|no (on: yes)
struct SwitchStep {
  bool on = false;
};

struct RightsStep {
  uint32_t memberId = 0;
  uint32_t mask = 0;
};

struct OnlineStep {
  uint32_t memberId = 0;
  bool online = false;
};

struct ServiceStep {
  std::string name;  // as written
  HostService service = HostService::kMessages;
};

// ---- the module's life ----

struct EventStep {
  unsigned id = 0;
};

struct TickStep {
  int count = 1;
};

// ---- the player ----

// click / rightclick at a control's centre, or at a point of the screen.
struct ClickStep {
  int button = kMouseButtonLeft;
  ControlPath path;             // empty when at a point
  std::optional<POINT> point;   // click x y
  std::optional<POINT> offset;  // click <path> at dx dy: from the control's top-left corner
};

// click member / rightclick member: a row of the member list by number or by the name it shows.
struct RowClickStep {
  int button = kMouseButtonLeft;
  int row = 0;
  std::optional<StepText> name;
};

// click row / rightclick row / click header: a body row of a list control (in the list's own
// order) or a header cell (by column).
struct ListItemClickStep {
  int button = kMouseButtonLeft;
  ControlPath list;
  int index = 0;
  bool header = false;
};

// wheel: notches over a control, positive away from the player (up).
struct WheelStep {
  ControlPath path;
  int notches = 0;
};

// move x y: the pointer to a point; drag x y to x y: the left button held between two points.
struct PointerStep {
  POINT to{0, 0};
  std::optional<POINT> from;  // drag only
};

struct MenuStep {
  int itemId = 0;
};

struct TypeStep {
  ControlPath path;
  StepText text;
};

struct KeyStep {
  std::string name;  // as written
  unsigned code = 0;
  unsigned modifiers = 0;  // kMouseFlagControl for "Ctrl+"
};

struct AnswerStep {
  bool yes = false;
};

struct PickStep {
  std::optional<uint32_t> playerId;  // none: pick cancel
};

// ---- the server ----

// The key operation of "push 1061 to <character> add|remove|clear".
struct KeyChange {
  enum class Op { kAdd, kRemove, kClear };
  Op op = Op::kAdd;
  uint32_t key = 0;  // clear: 0xFFFFFFFF, the key that empties the set
};

struct PushStep {
  uint16_t messageId = 0;
  std::optional<CharacterRef> to;  // push <id> to <character>
  std::optional<KeyChange> keys;   // push 1061 to <character> ...
};

struct PushRawStep {
  uint16_t messageId = 0;
  uint16_t code = 0;
  std::vector<uint8_t> payload;
};

// ---- expectations ----

struct SentStep {
  MessageRef message;
  std::optional<Payload> payload;  // none: any payload
};

struct ReceivedStep {
  MessageRef message;
  std::optional<uint16_t> code;  // none: any result code
};

struct WindowStep {
  ControlPath path;
  bool visible = false;
};

struct ControlTextStep {
  ControlPath path;
  StepText text;
};

struct ControlStep {
  ControlPath path;
};

// expect log / notice / box and their negations; none: any (log lines always name a text).
struct TextMatchStep {
  std::optional<StepText> text;
};

struct MemberStep {
  uint32_t memberId = 0;
  std::optional<StepText> name;  // none: the module knows no such member
};

struct TitleStep {
  CharacterRef who;
  std::optional<StepText> text;  // none (expect no title): no line at all
};

struct Part13Step {
  CharacterRef who;
  int32_t a = 0;
  int32_t b = 0;
};

struct CharacterStep {
  CharacterRef who;
};

// A cell of a list control: row and column from 0, in the list's own order; or, with cells, the
// whole row (column is then unused).
struct ListCellStep {
  ControlPath list;
  int row = 0;
  int column = 0;
  StepText text;
  std::optional<std::vector<StepText>> cells;
};

// The module's shown top-level windows, bottom first, by the ids paths name them with.
struct ShownStep {
  std::vector<int> ids;
};

// The selected row of a list control: a row from 0 in the list's own order, or none.
struct ListSelectionStep {
  ControlPath list;
  std::optional<int> row;  // none: no row is selected
};

// ---- looking ----

struct ScreenshotStep {
  std::string name;
};

using StepData =
    std::variant<NoArguments, ActAsStep, ClanSizeStep, SwitchStep, RightsStep, OnlineStep,
                 ServiceStep, EventStep, TickStep, ClickStep, RowClickStep, MenuStep, TypeStep,
                 KeyStep, AnswerStep, PickStep, PushStep, PushRawStep, SentStep, ReceivedStep,
                 WindowStep, ControlTextStep, ControlStep, TextMatchStep, MemberStep, TitleStep,
                 Part13Step, CharacterStep, ListCellStep, ListSelectionStep, ScreenshotStep,
                 ListItemClickStep, WheelStep, PointerStep, ShownStep>;

}  // namespace sandbox
