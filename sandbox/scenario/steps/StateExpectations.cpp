// Expectations about how things are now: windows and controls, the host's boxes, the module's
// members, the characters' head titles.
#include "host/trellis/XItemGeometry.h"
#include "host/trellis/XWindow.h"
#include "sandbox/scenario/RunnerText.h"
#include "sandbox/scenario/StepCursor.h"
#include "sandbox/scenario/StepRun.h"
#include "sandbox/scenario/steps/StepRows.h"
#include "sandbox/session/ControlGeometry.h"
#include "sandbox/session/SandboxSession.h"

namespace sandbox {

namespace {

constexpr StepSection kSection = StepSection::kExpectations;
constexpr StepRole kRole = StepRole::kExpectation;

// Which way a check is read. It lets ExpectBox and ExpectTitle serve both the plain row and its
// `no` counterpart.
enum class Presence { kPresent, kAbsent };

// Shared by the control checks, so that a mistyped path fails under this text, also for `expect
// disabled`, instead of passing as a control that cannot be used.
StepOutcome NoControl(const ControlPath& path) {
  return StepFailed("there is no control " + PathText(path));
}

StepOutcome ExpectWindow(StepRun& run, const WindowStep& step) {
  XWindow* window = run.Resolve(step.path);
  // A missing window fails for `hidden` as well: hidden means that the window exists but is not
  // shown.
  if (!window) return StepFailed("there is no window " + PathText(step.path));
  if (window->IsShown() == step.visible) return {};
  std::string why = "it is " + std::string(window->IsShown() ? "visible" : "hidden");
  // IsShown takes the parents into account, IsVisible is the window's own state. If 10000 is
  // hidden while 10000/10200 is itself visible, a check for `visible` on the latter fails with
  // this hint.
  if (!window->IsShown() && window->IsVisible()) why += " (one of its parents is hidden)";
  return StepFailed(why);
}

StepOutcome ExpectText(StepRun& run, const ControlTextStep& step) {
  XWindow* window = run.Resolve(step.path);
  if (!window) return NoControl(step.path);
  const std::string text = window->GetWindowTextA();
  // Compared whole and as GBK bytes, the form in which the control holds its caption. Readable
  // serves the failure message alone.
  if (text == step.text.gbk) return {};
  return StepFailed("its text is \"" + Readable(text) + "\"");
}

// Enabled as the player meets it: the control and every window around it.
StepOutcome ExpectEnabled(StepRun& run, const ControlStep& step, bool enabled) {
  XWindow* window = run.Resolve(step.path);
  if (!window) return NoControl(step.path);
  if (window->IsEffectivelyEnabled() == enabled) return {};
  // The effective state was false here, so a control that is itself enabled must be blocked by a
  // window around it. When `disabled` was expected there is no such case to explain, because the
  // control and its parents are all enabled.
  if (enabled && window->IsEnabled()) return StepFailed("it is disabled: one of its parents is");
  return StepFailed(enabled ? "it is disabled" : "it is enabled");
}

// A cell's text as the list holds it, in view or scrolled away. The list is reached through the
// toolkit: any control that publishes its rows and cells (XItemGeometry).
StepOutcome ExpectRow(StepRun& run, const ListCellStep& step) {
  XWindow* window = run.Resolve(step.list);
  if (!window) return NoControl(step.list);
  const std::string name = "control " + PathText(step.list);
  const XItemGeometry* list = dynamic_cast<const XItemGeometry*>(window);
  // Zero columns covers both a control that is no XItemGeometry, where the cast gives null, and a
  // list without cells. Past the check below, list is therefore not null.
  const int columns = list ? list->GetItemCountOf(XItemKind::kCell) : 0;
  if (columns == 0) return StepFailed(name + " is not a list with cells");
  const int rows = list->GetItemCountOf(XItemKind::kRow);
  // Rows count from 0, so a list of 5 rows has rows 0 to 4 and asking for row 5 fails here, before
  // any label is fetched for it.
  if (step.row >= rows) {
    return StepFailed(name + " has " + std::to_string(rows) + " rows; there is no row " +
                      std::to_string(step.row));
  }
  // With `cells` the parser reads no column, so step.column means nothing and must not be tested.
  if (!step.cells && step.column >= columns) {
    return StepFailed(name + " has " + std::to_string(columns) + " columns; there is no column " +
                      std::to_string(step.column));
  }
  if (step.cells) {
    // The whole row: every cell, and no more cells than the list has columns.
    std::string reads;
    // Starting from the size comparison also guards the index in the loop: with 6 texts for 7
    // columns same is false at once, and the && below does not touch (*step.cells)[6].
    bool same = static_cast<int>(step.cells->size()) == columns;
    // Runs to the last column even after a mismatch, because reads has to hold the full row for
    // the failure message.
    for (int c = 0; c < columns; ++c) {
      const char* cell = list->GetItemLabel(XItemKind::kCell, step.row, c);
      // A cell without a label counts as empty text, which is how `""` in the step matches it.
      const std::string text = cell ? cell : "";
      reads += (c ? " \"" : "\"") + Readable(text) + "\"";
      if (same && (*step.cells)[static_cast<size_t>(c)].gbk != text) same = false;
    }
    if (same) return {};
    return StepFailed("row " + std::to_string(step.row) + " reads " + reads);
  }
  const char* label = list->GetItemLabel(XItemKind::kCell, step.row, step.column);
  // The label is tested first because comparing a std::string with a null pointer is undefined. A
  // null label gets its own message, so it is not mistaken for a cell that reads as an empty
  // string.
  if (label && step.text.gbk == label) return {};
  return StepFailed(label ? "the cell reads \"" + Readable(label) + "\"" : "the cell has no text");
}

// The list's selection as the toolkit's geometry answers it: the row the list marks as chosen.
StepOutcome ExpectSelected(StepRun& run, const ListSelectionStep& step) {
  XWindow* window = run.Resolve(step.list);
  if (!window) return NoControl(step.list);
  const XItemGeometry* list = dynamic_cast<const XItemGeometry*>(window);
  // The cast result has to be tested before it is used, since a control that is not a list gives
  // null.
  if (!list || list->GetItemCountOf(XItemKind::kCell) == 0) {
    return StepFailed("control " + PathText(step.list) + " is not a list with cells");
  }
  const int selected = list->GetSelectedItem(XItemKind::kRow);
  // `none` leaves step.row unset and becomes -1, so the comparison below relies on the geometry
  // answering exactly -1 when no row is chosen.
  const int expected = step.row ? *step.row : -1;
  if (selected == expected) return {};
  if (selected < 0) return StepFailed("no row is selected");
  std::string why = "row " + std::to_string(selected) + " is selected";
  // Column -1 asks for the label of the row itself, not of a cell. It may be null, and then the
  // message gives the row number alone.
  if (const char* key = list->GetItemLabel(XItemKind::kRow, selected, -1)) {
    why += " (\"" + Readable(key) + "\")";
  }
  return StepFailed(why);
}

StepOutcome ExpectShown(StepRun& run, const ShownStep& step) {
  std::vector<int> shown;
  for (XWindow* window : ShownTopLevelWindows(run.Desktop(), run.Session().Screen().WorldWindow()))
    shown.push_back(NameOf(window));
  // Vector equality covers number, ids and order at once: with 10000 below 12000, `expect shown
  // 12000 10000` fails. `none` leaves step.ids empty and so matches an empty desktop.
  if (shown == step.ids) return {};
  std::string text;
  for (int id : shown) text += (text.empty() ? "" : " ") + std::to_string(id);
  return StepFailed("shown: " + (text.empty() ? std::string("none") : text));
}

// The first open box that matches settles the check either way: success for kPresent, failure for
// kAbsent. Running through the loop without a match means the opposite.
StepOutcome ExpectBox(StepRun& run, const TextMatchStep& step, Presence presence) {
  std::string open;
  for (const MessageBox& box : run.Host().Ui().Boxes()) {
    if (!box.open) continue;
    // Without a text any open box matches. With one, it may stand anywhere in the box's text,
    // compared as GBK bytes.
    const bool matches = !step.text || box.text.find(step.text->gbk) != std::string::npos;
    if (matches && presence == Presence::kPresent) return {};
    if (matches) return StepFailed("a box is open: \"" + Readable(box.text) + "\"");
    // Gathers the open boxes that did not match, for the failure message of `expect box`.
    open += (open.empty() ? "\"" : ", \"") + Readable(box.text) + "\"";
  }
  if (presence == Presence::kAbsent) return {};
  return StepFailed("no such box is open; open: " + (open.empty() ? std::string("none") : open));
}

MemberStep ParseMember(StepCursor& in) {
  MemberStep step;
  step.memberId = static_cast<uint32_t>(in.Number("a member id", 1, 0xFFFFFFFFLL));
  // `none` leaves step.name unset, which ExpectMember reads as a demand that the module does not
  // know the id.
  if (in.PeekIsWord("none")) {
    in.Take("none");
  } else {
    step.name = in.Text("the member's name or none");
  }
  return step;
}

StepOutcome ExpectMember(StepRun& run, const MemberStep& step) {
  IKinhall* module = run.Session().Module();
  // Without a module both forms fail, `none` included: a module that is not running says nothing
  // about its members.
  if (!module) return StepFailed("the module is not started");
  const std::string id = std::to_string(step.memberId);
  const char* name = module->GetMemberName(step.memberId);
  // The name is wanted absent, so a null answer is the success here, while below it is a failure
  // and has to be caught before the comparison.
  if (!step.name) {
    if (!name) return {};
    return StepFailed("the module knows member " + id + " as \"" + Readable(name) + "\"");
  }
  if (!name) return StepFailed("the module knows no member " + id);
  if (step.name->gbk == name) return {};
  return StepFailed("the module's name for member " + id + " is \"" + Readable(name) + "\"");
}

StepOutcome ExpectTitle(StepRun& run, const TitleStep& step, Presence presence) {
  std::string why;
  // Asks for kInScene, not the kBringIntoScene that `push ... to` uses, since a check should not
  // change the scene. A failed lookup fails the step under both presences, so `expect no title`
  // does not pass for a character that is not found.
  const Actor* actor = run.Character(step.who, CharacterLookup::kInScene, &why);
  if (!actor) return StepFailed(why);
  const std::string clan = actor->Title().Text(kTitleTextClanName);
  const std::string cities = actor->Title().Text(kTitleTextCities);
  // With a text, one of the two lines must hold it; they are searched separately, so a text
  // running over from one into the other is not found. Without a text, one non-empty line is
  // enough to count as shown.
  const bool shown = step.text ? clan.find(step.text->gbk) != std::string::npos ||
                                     cities.find(step.text->gbk) != std::string::npos
                               : !clan.empty() || !cities.empty();
  // Both sides are booleans: a title that is shown passes for kPresent, one that is not shown
  // passes for kAbsent.
  if (shown == (presence == Presence::kPresent)) return {};
  return StepFailed("the head title reads \"" + Readable(clan) + "\" / \"" + Readable(cities) +
                    "\"");
}

TextMatchStep OptionalText(StepCursor& in, const char* what) {
  TextMatchStep step;
  // Nothing left on the line leaves the text unset, which ExpectBox takes as any open box.
  if (!in.AtEnd()) step.text = in.Text(what);
  return step;
}

ControlStep ParseControl(StepCursor& in) { return ControlStep{in.Path("a control path")}; }

}  // namespace

// Rows that come in pairs, such as enabled and disabled or box and no box, share one check and
// differ in the flag their lambda passes. A change to such a check affects both.
std::vector<StepKind> StateExpectationSteps() {
  std::vector<StepKind> rows;
  rows.push_back(StepRow<WindowStep>(
      "expect window", kSection, kRole,
      {{"expect window 10000 visible", "expect window 10000/10200 hidden"},
       "the window and all its parents are shown (visible), or not"},
      [](StepCursor& in) {
        WindowStep step;
        step.path = in.Path("a window path");
        const std::string word = in.Word("visible or hidden");
        // Any other word has to be refused here, because the assignment below would quietly read
        // it as hidden.
        if (word != "visible" && word != "hidden") {
          StepCursor::Fail("expected visible or hidden, found \"" + word + "\"");
        }
        step.visible = word == "visible";
        return step;
      },
      ExpectWindow));
  rows.push_back(StepRow<ControlTextStep>(
      "expect text", kSection, kRole,
      {{"expect text 10000/10202 \"12/60\""}, "the control's caption is exactly that text"},
      [](StepCursor& in) {
        ControlTextStep step;
        step.path = in.Path("a control path");
        step.text = in.Text("the text");
        return step;
      },
      ExpectText));
  rows.push_back(StepRow<ControlStep>(
      "expect enabled", kSection, kRole,
      {{"expect enabled 10208"},
       "the control and every window around it are enabled: a click on it would reach it"},
      ParseControl,
      [](StepRun& run, const ControlStep& step) { return ExpectEnabled(run, step, true); }));
  rows.push_back(StepRow<ControlStep>(
      "expect disabled", kSection, kRole,
      {{"expect disabled 10000/10209"},
       "the control, or a window around it, is disabled: a click on it does nothing"},
      ParseControl,
      [](StepRun& run, const ControlStep& step) { return ExpectEnabled(run, step, false); }));
  rows.push_back(StepRow<ListCellStep>(
      "expect row", kSection, kRole,
      {{"expect row 10205 0 0 \"慕容云海\"", "expect row 10000/10205 3 6 \"在线\"",
        "expect row 10000/10205 1 cells \"赵子墨\" \"副族长\" \"86\" \"剑客\" \"1200\" "
        "\"05-01\" \"在线\""},
       "the cell of that row and column (both from 0, in the list's order, whether in view or "
       "not) of the list control reads exactly that text; with `cells`, the whole row: one text "
       "for each column, in order, and no more (an empty cell reads `\"\"`)"},
      [](StepCursor& in) {
        ListCellStep step;
        step.list = in.Path("a list's control path");
        // This limit just bounds the number for the cast; whether the list has such a row is
        // decided by ExpectRow when the step runs.
        step.row = static_cast<int>(in.Number("a row", 0, 1000000));
        if (in.PeekIsWord("cells")) {
          in.Take("cells");
          // Engaging the optional is what switches ExpectRow to the whole-row form; row stays in
          // use, column and text do not.
          step.cells.emplace();
          // The first text is read outside the loop, so `cells` asks for at least one.
          step.cells->push_back(in.Text("a cell's text"));
          while (!in.AtEnd()) step.cells->push_back(in.Text("a cell's text"));
          return step;
        }
        step.column = static_cast<int>(in.Number("a column", 0, 1000));
        step.text = in.Text("the cell's text");
        return step;
      },
      ExpectRow));
  rows.push_back(StepRow<ShownStep>(
      "expect shown", kSection, kRole,
      {{"expect shown 10000", "expect shown 10000 12000", "expect shown none"},
       "the module's shown top-level windows are exactly these, bottom first (the topmost last), "
       "each named by the id a path starts with; `none`: no window of the module is shown"},
      [](StepCursor& in) {
        ShownStep step;
        if (in.PeekIsWord("none")) {
          in.Take("none");
          return step;
        }
        // Read outside the loop, so that an id is asked for even at the end of the line: an empty
        // desktop has to be stated with `none`.
        step.ids.push_back(static_cast<int>(in.Number("a window id", 0, 0x7FFFFFFF)));
        while (!in.AtEnd()) {
          step.ids.push_back(static_cast<int>(in.Number("a window id", 0, 0x7FFFFFFF)));
        }
        return step;
      },
      ExpectShown));
  rows.push_back(StepRow<ListSelectionStep>(
      "expect selected", kSection, kRole,
      {{"expect selected 10205 0", "expect selected 10000/10205 none"},
       "the list control's selected row (from 0, in the list's order) is that row, or no row is "
       "selected"},
      [](StepCursor& in) {
        ListSelectionStep step;
        step.list = in.Path("a list's control path");
        // `none` leaves step.row unset, which ExpectSelected turns into -1.
        if (in.PeekIsWord("none")) {
          in.Take("none");
        } else {
          step.row = static_cast<int>(in.Number("a row or none", 0, 1000000));
        }
        return step;
      },
      ExpectSelected));
  rows.push_back(StepRow<TextMatchStep>(
      "expect box", kSection, kRole,
      {{"expect box", "expect box \"确认要将 赵子墨 逐出氏族吗?\""},
       "a message box of the host (holding the text) is open"},
      [](StepCursor& in) { return OptionalText(in, "the text"); },
      [](StepRun& run, const TextMatchStep& step) {
        return ExpectBox(run, step, Presence::kPresent);
      }));
  rows.push_back(StepRow<TextMatchStep>(
      "expect no box", kSection, kRole,
      {{"expect no box", "expect no box \"逐出氏族\""},
       "no message box (holding the text) is open"},
      [](StepCursor& in) { return OptionalText(in, "a text"); },
      [](StepRun& run, const TextMatchStep& step) {
        return ExpectBox(run, step, Presence::kAbsent);
      }));
  rows.push_back(
      StepRow<MemberStep>("expect member", kSection, kRole,
                          {{"expect member 10035 \"赵子墨\"", "expect member 10035 none"},
                           "`IKinhall::GetMemberName` answers that name, or null"},
                          ParseMember, ExpectMember));
  rows.push_back(StepRow<TitleStep>(
      "expect title", kSection, kRole,
      {{"expect title \"凌云阁\"", "expect title 12001 \"苍龙会\""},
       "the head title (clan line or city line) of the player, or of that character, holds the "
       "text"},
      [](StepCursor& in) {
        // The text is required in this row, so the form of ExpectTitle without a text is reached
        // from `expect no title` alone.
        TitleStep step;
        // One quoted text is the player's title; otherwise the character comes first.
        if (in.Left() != 1) step.who = in.Character();
        step.text = in.Text("the text");
        return step;
      },
      [](StepRun& run, const TitleStep& step) {
        return ExpectTitle(run, step, Presence::kPresent);
      }));
  rows.push_back(StepRow<TitleStep>(
      "expect no title", kSection, kRole,
      {{"expect no title 20010", "expect no title player \"凌云阁\""},
       "the character's head title is empty (or no line holds the text)"},
      [](StepCursor& in) {
        TitleStep step;
        // The character is required here, unlike in `expect title`: a single argument names the
        // character, and the text after it is optional. `expect no title 20010` thus demands that
        // both lines are empty.
        step.who = in.Character();
        if (!in.AtEnd()) step.text = in.Text("a text");
        return step;
      },
      [](StepRun& run, const TitleStep& step) {
        return ExpectTitle(run, step, Presence::kAbsent);
      }));
  return rows;
}

}  // namespace sandbox
