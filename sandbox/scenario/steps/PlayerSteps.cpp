// The player: clicks, rows, menu items, typing, keys, the host's boxes and its cursor-pick mode.
// Every input goes through the toolkit's desktop and its hit testing, as the player's would.
#include <utility>

#include "host/trellis/XDesktop.h"
#include "host/trellis/XWindow.h"
#include "sandbox/scenario/RunnerText.h"
#include "sandbox/scenario/ScenarioNames.h"
#include "sandbox/scenario/StepCursor.h"
#include "sandbox/scenario/StepRun.h"
#include "sandbox/scenario/steps/StepRows.h"
#include "sandbox/session/ControlGeometry.h"
#include "sandbox/session/SandboxSession.h"

namespace sandbox {

namespace {

constexpr StepSection kSection = StepSection::kPlayer;

// Halves are cut off: edges 10 and 21 give 15. With right and bottom lying just outside the
// rectangle, a control one pixel wide (10 to 11) still gives 10, a point within it.
POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// "window 10020" or "the desktop", for messages about what a click hit.
std::string WindowName(const XWindow* window) {
  if (!window) return "the desktop";
  return "window " + std::to_string(window->GetID());
}

// Clicks whatever lies at a screen point. Unlike ClickPath it expects no particular target, so a
// point covered by a message box is a success here and not a failure.
StepOutcome ClickPoint(StepRun& run, POINT pt, int button) {
  XDesktop* desktop = run.Desktop();
  if (!desktop) return StepFailed("there is no desktop");
  GameScreen& screen = run.Session().Screen();
  // The game's message boxes lie above every window and take the clicks on them.
  if (button == kMouseButtonLeft && screen.Click(pt)) {
    // The box has taken the click, so the desktop hears only of the pointer's move; feeding it the
    // click too would also press the window beneath the box.
    desktop->FeedMouseMove(pt);
    run.Note("host: a click on the message box at " + std::to_string(pt.x) + "," +
             std::to_string(pt.y));
    return {};
  }
  // Reached by a right click on a box, or by a left click that Click did not take. The box still
  // shields the windows, so again only the move is passed on.
  if (screen.CoversPoint(pt)) {
    desktop->FeedMouseMove(pt);
    return {};
  }
  desktop->Click(pt, button);
  return {};
}

// Clicks a control only if the click would really reach it. The tests run before any input is fed,
// so a failed step leaves the desktop as it was. A disabled control is no failure: it gets a note
// and the click is still sent.
StepOutcome ClickPath(StepRun& run, const ControlPath& path, int button,
                      std::optional<POINT> offset = std::nullopt) {
  XDesktop* desktop = run.Desktop();
  XWindow* target = run.Resolve(path);
  if (!desktop || !target) return StepFailed("there is no control " + PathText(path));
  if (!target->IsShown()) return StepFailed("control " + PathText(path) + " is hidden");
  const RECT rc = target->GetWindowRect();
  const POINT pt = offset ? POINT{rc.left + offset->x, rc.top + offset->y} : Centre(rc);
  // Only the right and bottom edges need a test, since ParseClick accepts no negative offset. For
  // a control from 100 to 180, an offset of 79 gives 179 and passes, while 80 gives 180 and fails.
  if (offset && (pt.x >= rc.right || pt.y >= rc.bottom)) {
    return StepFailed("control " + PathText(path) + " is " + std::to_string(rc.right - rc.left) +
                      " x " + std::to_string(rc.bottom - rc.top) + ": the place lies outside it");
  }
  // Asked separately because the message boxes belong to the game screen, above the windows that
  // the desktop's hit test looks through.
  if (run.Session().Screen().CoversPoint(pt)) {
    return StepFailed("control " + PathText(path) + " lies under an open message box");
  }
  // The click goes through the desktop's hit testing, as the player's would.
  XWindow* hit = desktop->GetWindowFromPoint(pt);
  // A hit on a descendant counts, as a control's centre may be filled by one of its children,
  // which then receives the click. A parent, a sibling or no window at all means the place is
  // covered.
  if (hit != target && !(hit && hit->IsChildOf(target))) {
    return StepFailed(std::string(offset ? "the place" : "the centre") + " of control " +
                      PathText(path) + " (" + std::to_string(pt.x) + "," + std::to_string(pt.y) +
                      ") is covered by " + WindowName(hit));
  }
  if (!target->IsEffectivelyEnabled()) {
    // A player may click a disabled control; nothing happens, which the scenario may well check.
    run.Note("host: control " + PathText(path) + " is disabled");
    run.Say("  note: control " + PathText(path) + " is disabled");
  }
  desktop->Click(pt, button);
  return {};
}

// click / rightclick: a point (two numbers) or a control path.
ClickStep ParseClick(StepCursor& in, int button) {
  ClickStep step;
  step.button = button;
  // Both conditions are needed to tell a point from a path. "400 300" is exactly two numbers and
  // becomes a point; "10205" alone is a path, and "10205 at 40 60" has four words left and goes on
  // to the path branch.
  if (in.Left() == 2 && in.PeekIsNumber(0) && in.PeekIsNumber(1)) {
    const int x = static_cast<int>(in.Number("x", -100000, 100000));
    const int y = static_cast<int>(in.Number("y", -100000, 100000));
    step.point = POINT{x, y};
    return step;
  }
  step.path = in.Path("a control path, a point or \"member\"");
  if (in.PeekIsWord("at")) {
    in.Take("at");
    const int x = static_cast<int>(in.Number("x within the control", 0, 100000));
    const int y = static_cast<int>(in.Number("y within the control", 0, 100000));
    // Relative to the control's top-left corner. Whether it lies inside is known only when the
    // step runs, since the control's size is not known while parsing.
    step.offset = POINT{x, y};
  }
  return step;
}

// ParseClick fills either the point or the path; a set point decides, and the path and offset are
// then not looked at.
StepOutcome Click(StepRun& run, const ClickStep& step) {
  return step.point ? ClickPoint(run, *step.point, step.button)
                    : ClickPath(run, step.path, step.button, step.offset);
}

// click member / rightclick member: a row number or the name it shows.
RowClickStep ParseRowClick(StepCursor& in, int button) {
  RowClickStep step;
  step.button = button;
  // The quotes decide the meaning: 3 is the fourth row from the top, "3" in quotes is a member
  // shown under that name. The test for the line's end comes first so that Peek has a word to look
  // at; a missing argument falls through to Number, which asks for a row.
  if (!in.AtEnd() && in.Peek().quoted) {
    step.name = in.Text("a member name");
  } else {
    step.row = static_cast<int>(in.Number("a row", 0, 1000000));
  }
  return step;
}

// Both lookups give a screen point or a reason in why. The name is searched by its GBK bytes, not
// by the UTF-8 text of the scenario file.
StepOutcome ClickRow(StepRun& run, const RowClickStep& step) {
  std::string why;
  const std::optional<POINT> pt = step.name
                                      ? MemberRowPointByName(run.Desktop(), step.name->gbk, &why)
                                      : MemberRowPoint(run.Desktop(), step.row, &why);
  if (!pt) return StepFailed(why);
  if (run.Session().Screen().CoversPoint(*pt)) {
    return StepFailed("the row lies under an open message box");
  }
  run.Desktop()->Click(*pt, step.button);
  return {};
}

// Serves rows and header cells alike; header changes the wording of the error and, in
// ClickListItem, the kind of item looked for. "click header 10205 2" gives list 10205, index 2,
// the third column.
ListItemClickStep ParseListItemClick(StepCursor& in, int button, bool header) {
  ListItemClickStep step;
  step.button = button;
  step.header = header;
  step.list = in.Path("a list's control path");
  step.index = static_cast<int>(in.Number(header ? "a column" : "a row", 0, 1000000));
  return step;
}

// Turns a list and an index into a screen point, then applies the same tests as ClickPath to that
// point. They have to follow ListItemPoint, because finding a row may scroll the list and so move
// the place to click.
StepOutcome ClickListItem(StepRun& run, const ListItemClickStep& step) {
  XWindow* list = run.Resolve(step.list);
  if (!list) return StepFailed("there is no control " + PathText(step.list));
  std::string why;
  const std::optional<POINT> pt =
      ListItemPoint(run.Desktop(), list, step.header ? XItemKind::kHeaderCell : XItemKind::kRow,
                    step.index, &why);
  if (!pt) return StepFailed("control " + PathText(step.list) + ": " + why);
  if (run.Session().Screen().CoversPoint(*pt)) {
    return StepFailed("the " + std::string(step.header ? "header" : "row") +
                      " lies under an open message box");
  }
  XWindow* hit = run.Desktop()->GetWindowFromPoint(*pt);
  // As in ClickPath, a child of the list may take the click; any other window there makes the step
  // fail.
  if (hit != list && !(hit && hit->IsChildOf(list))) {
    return StepFailed("the place is covered by " + WindowName(hit));
  }
  run.Desktop()->Click(*pt, step.button);
  return {};
}

// Turns the wheel at the control's centre. The control must exist and be shown, and no message box
// may lie over that centre.
StepOutcome Wheel(StepRun& run, const WheelStep& step) {
  XWindow* target = run.Resolve(step.path);
  if (!run.Desktop() || !target) return StepFailed("there is no control " + PathText(step.path));
  if (!target->IsShown()) return StepFailed("control " + PathText(step.path) + " is hidden");
  const POINT pt = Centre(target->GetWindowRect());
  if (run.Session().Screen().CoversPoint(pt)) {
    return StepFailed("control " + PathText(step.path) + " lies under an open message box");
  }
  // The pointer goes there first, so that the desktop's idea of where the pointer is agrees with
  // the point given with the wheel.
  run.Desktop()->FeedMouseMove(pt);
  run.Desktop()->FeedMouseWheel(step.notches, pt);
  return {};
}

// Takes two words from the cursor, x before y. Negative values pass, so a move or drag may go
// beyond the screen's left or top edge, as when a window is pulled partly out of view.
POINT ReadPoint(StepCursor& in) {
  const int x = static_cast<int>(in.Number("x", -100000, 100000));
  const int y = static_cast<int>(in.Number("y", -100000, 100000));
  return POINT{x, y};
}

// Needs step.from, which the "drag" parser sets; "move" uses the same struct but leaves it empty.
// Only the starting point is tested against the message boxes, because the button goes down there;
// the end may lie anywhere.
StepOutcome Drag(StepRun& run, const PointerStep& step) {
  XDesktop* desktop = run.Desktop();
  if (!desktop) return StepFailed("there is no desktop");
  // The game's boxes are modal: a press on one goes nowhere else.
  if (run.Session().Screen().CoversPoint(*step.from)) {
    return StepFailed("the drag starts on an open message box");
  }
  // The order makes it a drag: the pointer arrives, the button goes down, the move carries the
  // flag for the held button, and the release comes at the end point. Without kMouseFlagLeft the
  // second move would look like one with no button held.
  desktop->FeedMouseMove(*step.from);
  desktop->FeedMouseDown(kMouseButtonLeft, *step.from);
  desktop->FeedMouseMove(step.to, kMouseFlagLeft);
  desktop->FeedMouseUp(kMouseButtonLeft, step.to);
  return {};
}

// Ctrl+ and Shift+ in front of a key's name, in either order.
KeyStep ParseKey(StepCursor& in) {
  // step.name keeps the word as written, for messages, while key loses its prefixes one by one.
  KeyStep step;
  step.name = in.Word("a key name");
  std::string key = step.name;
  // Repeats until a pass removes nothing, which is what allows either order. "Ctrl+Shift+F" loses
  // both prefixes in the first pass; "Shift+Ctrl+F" loses Shift+ in the first and Ctrl+ in the
  // second. Both end as F with the two flags set.
  for (bool more = true; more;) {
    more = false;
    for (const auto& [prefix, flag] :
         {std::pair<std::string, unsigned>{"Ctrl+", kMouseFlagControl},
          std::pair<std::string, unsigned>{"Shift+", kMouseFlagShift}}) {
      // The key must be longer than the prefix, so a bare "Ctrl+" is not cut down to an empty
      // name; it stays whole and goes through the name lookup below.
      if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0) {
        step.modifiers |= flag;
        key = key.substr(prefix.size());
        more = true;
      }
    }
  }
  std::optional<unsigned> code = KeyCodeFromName(key);
  // A capital letter is its own key code, its ASCII value: F gives 70. Names are tried first, and
  // this fallback does not take small letters.
  if (!code && key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') code = key[0];
  // Relies on Fail not returning, since the next line reads code without another test.
  if (!code) StepCursor::Fail("unknown key \"" + step.name + "\" (" + KeyNames() + ")");
  step.code = *code;
  return step;
}

// Sends the text as single bytes. They are read as unsigned char because GBK lead bytes lie above
// 127 and would turn negative as a signed char.
StepOutcome TypeText(StepRun& run, const TypeStep& step) {
  // A control that has the focus already is typed into as it is (a selection stays to be
  // replaced); otherwise the player clicks it first.
  XWindow* target = run.Resolve(step.path);
  // A missing control takes this branch too, so that ClickPath reports it in its usual words.
  // Every failure of that click ends the step before any byte is typed.
  if (!target || run.Desktop()->GetFocusWindow() != target) {
    const StepOutcome focus = ClickPath(run, step.path, kMouseButtonLeft);
    if (!focus.ok) return focus;
  }
  // GBK arrives byte by byte, the lead byte first, as the toolkit takes typed text.
  for (unsigned char c : step.text.gbk) run.Desktop()->FeedChar(c);
  return {};
}

// Works only while the module has the host in its pick mode. A step without a player id is "pick
// cancel".
StepOutcome Pick(StepRun& run, const PickStep& step) {
  UiService& ui = run.Host().Ui();
  if (!ui.Picking()) return StepFailed("the host is not in the cursor-pick mode");
  if (!step.playerId) {
    ui.CancelPick();
    return {};
  }
  // Called for its effect as well as its answer: it brings the player's character into the scene.
  // The pointer is only tested, since the pick itself is made with the key derived from the id.
  Actor* actor = run.Session().CharacterOf(*step.playerId);
  if (!actor) return StepFailed("the server knows no player " + std::to_string(*step.playerId));
  const ActorKey key = ClanServer::ActorKeyOf(*step.playerId);
  ui.Pick(key.a, key.b);
  return {};
}

}  // namespace

// Several keywords begin alike, such as "click", "click member" and "click row". The longest match
// wins, so "click member 3" does not reach ParseClick, and the order of the rows matters for the
// reference alone.
std::vector<StepKind> PlayerSteps() {
  std::vector<StepKind> rows;
  rows.push_back(StepRow<ClickStep>(
      "click", kSection, StepRole::kAction,
      {{"click 10000/10020", "click 30000/30004 at 12 6", "click 400 300"},
       "a left click at the centre of the control (with `at`: that far right and down from its "
       "top-left corner), through the desktop's hit testing; fails when the control does not "
       "exist, is hidden, lies under a message box, or another window covers the place. At a "
       "point of the screen: a message box drawn there takes it (its buttons answer it)"},
      [](StepCursor& in) { return ParseClick(in, kMouseButtonLeft); }, Click));
  // Differs from "click" only in the button its parser stores; the same Click function runs both.
  rows.push_back(StepRow<ClickStep>(
      "rightclick", kSection, StepRole::kAction,
      {{"rightclick 10000/10205", "rightclick 10205 at 40 60", "rightclick 400 300"},
       "the same with the right button"},
      [](StepCursor& in) { return ParseClick(in, kMouseButtonRight); }, Click));
  rows.push_back(StepRow<RowClickStep>(
      "click member", kSection, StepRole::kAction,
      {{"click member 3", "click member \"赵子墨\""},
       "a left click on a row of the member list (control 10205), counted from 0 at the top (row "
       "0 is the player), or on the row showing that name; the list is scrolled with the mouse "
       "wheel until the row is in view"},
      [](StepCursor& in) { return ParseRowClick(in, kMouseButtonLeft); }, ClickRow));
  rows.push_back(StepRow<RowClickStep>(
      "rightclick member", kSection, StepRole::kAction,
      {{"rightclick member 3", "rightclick member \"赵子墨\""},
       "the same with the right button (the member page's menu)"},
      [](StepCursor& in) { return ParseRowClick(in, kMouseButtonRight); }, ClickRow));
  rows.push_back(StepRow<ListItemClickStep>(
      "click row", kSection, StepRole::kAction,
      {{"click row 10205 3", "click row 10000/10205 0"},
       "a left click on a body row of the list control, counted from 0 in the list's own order "
       "(as `expect row` counts); the list is scrolled with the mouse wheel until the row is in "
       "view. Fails when the list is hidden or the row lies under a message box or a window"},
      [](StepCursor& in) { return ParseListItemClick(in, kMouseButtonLeft, false); },
      ClickListItem));
  rows.push_back(StepRow<ListItemClickStep>(
      "rightclick row", kSection, StepRole::kAction,
      {{"rightclick row 10205 3"}, "the same with the right button"},
      [](StepCursor& in) { return ParseListItemClick(in, kMouseButtonRight, false); },
      ClickListItem));
  rows.push_back(StepRow<ListItemClickStep>(
      "click header", kSection, StepRole::kAction,
      {{"click header 10205 2"},
       "a left click on the header cell of that column (from 0) of the list control: the module's "
       "lists sort by it"},
      [](StepCursor& in) { return ParseListItemClick(in, kMouseButtonLeft, true); },
      ClickListItem));
  rows.push_back(StepRow<WheelStep>(
      "wheel", kSection, StepRole::kAction,
      {{"wheel 10205 -3", "wheel 10000/10205 1"},
       "notches of the mouse wheel at the centre of the control, positive away from the player "
       "(up), negative towards him (down)"},
      [](StepCursor& in) {
        WheelStep step;
        step.path = in.Path("a control path");
        step.notches = static_cast<int>(in.Number("notches", -1000, 1000));
        // Zero lies inside the accepted range of -1000 to 1000, so it has to be refused on its
        // own.
        if (step.notches == 0) StepCursor::Fail("a wheel step turns at least one notch");
        return step;
      },
      Wheel));
  rows.push_back(StepRow<PointerStep>(
      "move", kSection, StepRole::kAction,
      {{"move 400 300"},
       "the pointer moves to that point of the screen, with no button held (what lies under it "
       "may light up, and the pictures draw the pointer there)"},
      [](StepCursor& in) {
        // from stays empty, meaning that no button is pressed; such a step must not be given to
        // Drag.
        return PointerStep{ReadPoint(in), std::nullopt};
      },
      [](StepRun& run, const PointerStep& step) {
        if (!run.Desktop()) return StepFailed("there is no desktop");
        run.Desktop()->FeedMouseMove(step.to);
        return StepOutcome{};
      }));
  rows.push_back(StepRow<PointerStep>(
      "drag", kSection, StepRole::kAction,
      {{"drag 300 120 to 500 200"},
       "the left button pressed at the first point, the pointer moved to the second with it held, "
       "and released there (a window moved by its title, a scroll bar's thumb)"},
      [](StepCursor& in) {
        PointerStep step;
        step.from = ReadPoint(in);
        // The comparison also consumes the word, so the cursor then stands at the second point.
        // "drag 300 120 to 500 200" gives from (300,120) and to (500,200).
        if (in.Word("\"to\"") != "to") StepCursor::Fail("expected \"drag x y to x y\"");
        step.to = ReadPoint(in);
        return step;
      },
      Drag));
  rows.push_back(StepRow<MenuStep>(
      "menu", kSection, StepRole::kAction,
      {{"menu 12002"}, "the item with that id of the menu that is open now, clicked at its place"},
      [](StepCursor& in) {
        return MenuStep{static_cast<int>(in.Number("a menu item id", 0, 999999999))};
      },
      [](StepRun& run, const MenuStep& step) {
        std::string why;
        // The id serves only to find the item's place. The menu gets an ordinary click there, and
        // why says what went wrong when no place was found.
        const std::optional<POINT> pt = MenuItemPoint(run.Desktop(), step.itemId, &why);
        if (!pt) return StepFailed(why);
        run.Desktop()->Click(*pt, kMouseButtonLeft);
        return StepOutcome{};
      }));
  rows.push_back(StepRow<TypeStep>(
      "type", kSection, StepRole::kAction,
      {{"type 30000/30004 \"文本\""},
       "types the text into the control (GBK bytes, lead byte first), clicking it first unless it "
       "has the focus already (so a selected text is replaced)"},
      [](StepCursor& in) {
        TypeStep step;
        step.path = in.Path("a control path");
        // Only the syntax is checked here; whether the control exists is settled when the step
        // runs.
        step.text = in.Text("the text to type");
        return step;
      },
      TypeText));
  rows.push_back(
      StepRow<KeyStep>("key", kSection, StepRole::kAction,
                       {{"key Escape", "key Ctrl+F", "key Shift+Tab"},
                        "a key: `" + KeyNames() +
                            "`, or a letter A to Z; `Ctrl+` in front holds the Control key, "
                            "`Shift+` the Shift key"},
                       ParseKey, [](StepRun& run, const KeyStep& step) {
                         if (!run.Desktop()) return StepFailed("there is no desktop");
                         // Feeds a key press with its modifiers and no character. Text goes in
                         // through FeedChar, in TypeText.
                         run.Desktop()->FeedKeyDown(step.code, step.modifiers);
                         return StepOutcome{};
                       }));
  rows.push_back(StepRow<AnswerStep>(
      "answer", kSection, StepRole::kAction,
      {{"answer yes", "answer no"}, "answers the oldest open message box of the host's UI service"},
      [](StepCursor& in) {
        const std::string word = in.Word("yes or no");
        // Any other word is refused here, so the action can treat "not yes" as no.
        if (word != "yes" && word != "no") {
          StepCursor::Fail("expected \"answer yes\" or \"answer no\"");
        }
        return AnswerStep{word == "yes"};
      },
      [](StepRun& run, const AnswerStep& step) {
        UiService& ui = run.Host().Ui();
        const MessageBox* box = ui.OldestOpenBox();
        if (!box) return StepFailed("no message box is open");
        // Noted before the answer is given, while the box is still open and its handle can be
        // read. Answer itself takes no handle.
        run.Note(std::string("host: answer ") + (step.yes ? "yes" : "no") + " to box " +
                 std::to_string(box->handle));
        ui.Answer(step.yes ? kAnswerYes : kAnswerNo);
        return StepOutcome{};
      }));
  rows.push_back(StepRow<PickStep>(
      "pick", kSection, StepRole::kAction,
      {{"pick 20001", "pick cancel"},
       "in the host's cursor-pick mode: the player clicks that player's character (added to the "
       "scene when needed), or leaves the mode"},
      [](StepCursor& in) {
        PickStep step;
        if (in.PeekIsWord("cancel")) {
          in.Take("cancel");
        } else {
          // The upper bound is the largest value of 32 bits, 4294967295, so the cast loses
          // nothing. Zero is refused; an empty playerId is what stands for cancel.
          step.playerId = static_cast<uint32_t>(in.Number("a player id", 1, 0xFFFFFFFFLL));
        }
        return step;
      },
      Pick));
  return rows;
}

}  // namespace sandbox
