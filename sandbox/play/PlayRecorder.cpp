/*
 * Turns what a tester does into the text lines of a scenario. Most input methods close the step
 * before with Begin and fill m_pending; a later Flush moves its lines to m_lines and adds an
 * expect line for each frame the connection gained since the step's sentFrom. Moves, typing and
 * wheel turns can grow the step already pending, and a click needs Press before Release.
 * m_replayPointer follows where a replay would leave the pointer, so SyncPointer can add a move
 * when the real one is elsewhere. Pictures, bug reports and the end of a recording go through
 * ScreenChecks, which also writes the rows of the lists in m_touched.
 */
#include "sandbox/play/PlayRecorder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "host/trellis/XDesktop.h"
#include "host/trellis/XItemGeometry.h"
#include "host/trellis/XWindow.h"
#include "sandbox/host/GbkCodec.h"
#include "sandbox/scenario/Scenario.h"
#include "sandbox/scenario/ScenarioNames.h"
#include "sandbox/session/ControlGeometry.h"
#include "sandbox/session/SandboxSession.h"

namespace sandbox {

namespace {

// A press and its release this close together are a click, further apart a drag.
constexpr int kClickSlack = 4;

// Integer division drops the half: left 10 and right 21 give x 15.
POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// The right and bottom edges are outside, so of two items that share an edge only one holds a
// point on it.
bool Inside(const RECT& rc, POINT pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

std::string PointText(POINT pt) { return std::to_string(pt.x) + " " + std::to_string(pt.y); }

// Ids 3 and 12 give "3/12". An empty path gives no word at all, which would break the step's line,
// so Describe, Wheel and Typed deal with an empty path before they get here.
std::string PathWords(const std::vector<int>& path) {
  std::string text;
  for (int id : path) text += (text.empty() ? "" : "/") + std::to_string(id);
  return text;
}

// The payload as hex in groups of four bytes.
std::string HexGroups(const std::vector<uint8_t>& bytes) {
  std::string text;
  // Two hex digits and the terminating zero; a byte never needs more.
  char pair[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    // The space goes before every fourth byte but the first, so none leads or trails: bytes 01 to
    // 05 give "01020304 05".
    if (i > 0 && i % 4 == 0) text += ' ';
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    text += pair;
  }
  return text;
}

// The key's name as the key step reads it, with its modifiers; empty for a key it has no name for.
std::string KeyWord(unsigned key, unsigned modifiers) {
  std::string name = KeyNameOf(key);
  if (name.empty() && key >= 'A' && key <= 'Z') name = std::string(1, static_cast<char>(key));
  if (name.empty()) return "";
  // Ctrl is put on after Shift and so stands first: a name N with both gives "Ctrl+Shift+N". Other
  // modifiers are not written.
  if (modifiers & kMouseFlagShift) name = "Shift+" + name;
  if (modifiers & kMouseFlagControl) name = "Ctrl+" + name;
  return name;
}

// Having item geometry is not enough, since menus have it too; a list is a window with at least
// one cell column. The null answer covers a null window, a window of another kind and a list
// without columns, so callers need one test.
const XItemGeometry* ListOf(XWindow* window) {
  const XItemGeometry* list = window ? dynamic_cast<const XItemGeometry*>(window) : nullptr;
  return list && list->GetItemCountOf(XItemKind::kCell) > 0 ? list : nullptr;
}

// The shown item of the kind that holds pt, or -1.
int ShownItemAt(const XItemGeometry* geometry, XItemKind kind, POINT pt) {
  // Only the shown range is searched, and the answer is the item's own index, not its place on the
  // screen: with first 20 and count 5, items 20 to 24 are tried and the third gives 22.
  int first = 0;
  int count = 0;
  geometry->GetShownItems(kind, &first, &count);
  for (int i = first; i < first + count; ++i) {
    RECT place;
    if (geometry->GetItemPlace(kind, i, -1, &place) && Inside(place, pt)) return i;
  }
  return -1;
}

// How many windows are shown, the desktop's whole tree: what a move opens (a sub-menu) changes it,
// what it only lights up does not.
int ShownWindows(XWindow* window) {
  int count = 0;
  for (int i = 0; window && i < window->GetChildCount(); ++i) {
    XWindow* child = window->GetChild(i);
    // A hidden child is skipped with everything below it. The window passed in is not counted
    // itself, and a null one gives 0.
    if (child && child->IsShown()) count += 1 + ShownWindows(child);
  }
  return count;
}

std::string Label(const XItemGeometry* list, int row, int column) {
  const char* text = list->GetItemLabel(XItemKind::kCell, row, column);
  return text ? GbkToUtf8ForDisplay(text) : "";
}

}  // namespace

// Going byte by byte does not harm UTF-8: the bytes of a character beyond ASCII are all 0x80 or
// above and so match none of the cases. A text a"b comes out as "a\"b" with its outer quotes.
std::string QuotedStepText(const std::string& utf8) {
  std::string text = "\"";
  for (char c : utf8) {
    switch (c) {
      case '"':
        text += "\\\"";
        break;
      case '\\':
        text += "\\\\";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\t':
        text += "\\t";
        break;
      default:
        text += c;
    }
  }
  return text + "\"";
}

PlayRecorder::PlayRecorder(SandboxSession& session, std::string outDir)
    : m_session(session), m_outDir(std::move(outDir)) {
  Add("# Recorded in kinhall-sandbox --play; replay with kinhall-sandbox --every-step FILE.");
  // Starting from the real position keeps SyncPointer from writing a move at the first picture
  // when nothing has moved.
  if (XDesktop* desktop = m_session.Desktop()) m_replayPointer = desktop->GetCursorPos();
}

void PlayRecorder::Opening(const Scenario& scenario) {
  Add("# The opening (" + scenario.name + ")");
  // The opening's lines go straight into m_lines as they were written. They pass neither Begin nor
  // Flush, so no expect lines are made for them and the clock is not moved here.
  for (const Step& step : scenario.steps) Add(step.source);
  Add("");
  Add("# By hand");
  // The opening's own clicks left the pointer where the replay's will be.
  if (XDesktop* desktop = m_session.Desktop()) m_replayPointer = desktop->GetCursorPos();
}

// ---- steps --------------------------------------------------------------------------------------

void PlayRecorder::Flush() {
  if (!m_pending) return;
  Pending step = std::move(*m_pending);
  m_pending.reset();
  // Text and notches become a line only now, because Typed and Wheel may add to them for as long
  // as the step is pending.
  if (step.kind == Pending::Kind::kType) {
    step.lines.push_back("type " + PathWords(step.path) + " " + QuotedStepText(step.text));
  } else if (step.kind == Pending::Kind::kWheel) {
    step.lines.push_back("wheel " + PathWords(step.path) + " " + std::to_string(step.notches));
  }
  // Comment lines are kept but are not actions. The count decides whether sent frames are checked
  // at all and how many frames the clock moves: a comment with two steps below it counts 2.
  int actions = 0;
  for (std::string& line : step.lines) {
    if (!line.empty() && line[0] != '#') ++actions;
    Add(std::move(line));
  }
  // A press that came to nothing (a right drag) is no step, and nothing is expected of it.
  if (actions == 0) return;
  // The frames are read when the step ends, not when the input came, so what the session sends in
  // later turns still belongs to this step until another begins.
  const std::vector<Frame>& frames = m_session.Host().Connection().Frames();
  for (size_t i = step.sentFrom; i < frames.size(); ++i) {
    const Frame& frame = frames[i];
    std::string line = "expect sent ";
    // Class 10 goes unwritten: id 5 of class 10 is "expect sent 5", of class 7 "expect sent 7/5".
    if (frame.MessageClass() != 10) line += std::to_string(frame.MessageClass()) + "/";
    line += std::to_string(frame.MessageId());
    const std::vector<uint8_t> payload = frame.Payload();
    // zeros=0: exactly no payload (a bare id would take any).
    line += payload.empty() ? " zeros=0" : " " + HexGroups(payload);
    Add(line);
  }
  // The runner moves the game's clock a frame after each step; so does the session here.
  for (int i = 0; i < actions; ++i) m_session.Screen().NextFrame();
}

void PlayRecorder::Waited() {
  if (m_framesWaited == 0) return;
  Add("wait " + std::to_string(m_framesWaited));
  m_framesWaited = 0;
}

void PlayRecorder::Begin(Pending::Kind kind) {
  // The order matters: the last step's lines and expects come first, then the wait that followed
  // it, and only then the frame count from which the new step's own requests are told apart.
  Flush();
  Waited();
  m_pending.emplace();
  m_pending->kind = kind;
  m_pending->sentFrom = m_session.Host().Connection().Count();
}

void PlayRecorder::FramePassing() {
  // Frames matter to the pictures only while a notice fades.
  if (m_session.Screen().NoticesFading()) ++m_framesWaited;
}

void PlayRecorder::Touch(const std::vector<int>& list) {
  if (list.empty()) return;
  // A list clicked twice is kept once, or ScreenChecks would write its rows twice.
  for (const std::vector<int>& known : m_touched) {
    if (known == list) return;
  }
  m_touched.push_back(list);
}

// ---- the mouse ----------------------------------------------------------------------------------

std::optional<PlayRecorder::PressTarget> PlayRecorder::Describe(int button, POINT pt) {
  // Tries the names that hold best in a replay first: a menu item's key, a header cell or row by
  // index, the control's path, and a bare screen point where there is no window or no path.
  // replayPointer stays at pt when the line carries coordinates and becomes the centre of the item
  // or control when it does not.
  XDesktop* desktop = m_session.Desktop();
  if (!desktop) return std::nullopt;
  const bool left = button == kMouseButtonLeft;
  const std::string click = left ? "click " : "rightclick ";
  PressTarget target;
  target.replayPointer = pt;
  XWindow* hit = desktop->GetWindowFromPoint(pt);
  if (!hit) {
    target.line = click + PointText(pt);
    return target;
  }
  // A menu's item, or a list's header cell or row: by the item, as the step finds it again.
  for (XWindow* w = hit; w && w != desktop; w = w->GetParent()) {
    const XItemGeometry* geometry = dynamic_cast<const XItemGeometry*>(w);
    if (!geometry) continue;
    if (geometry->GetItemCountOf(XItemKind::kMenuItem) > 0) {
      const int item = ShownItemAt(geometry, XItemKind::kMenuItem, pt);
      const int id = item >= 0 ? geometry->GetItemKey(XItemKind::kMenuItem, item) : -1;
      RECT place;
      // A right press, or an item whose key is below 0, gets no menu step and goes on to the
      // plainer forms.
      if (left && id >= 0 && geometry->GetItemPlace(XItemKind::kMenuItem, item, -1, &place)) {
        target.line = "menu " + std::to_string(id);
        target.replayPointer = Centre(place);
        return target;
      }
    }
    // A menu is looked for in all the parents, but a list must be the window hit itself. A window
    // lying on a list is clicked by its own path.
    if (ListOf(w) && w == hit) {
      const std::vector<int> path = PathTo(desktop, w);
      if (path.empty()) break;
      RECT place;
      const int header = ShownItemAt(geometry, XItemKind::kHeaderCell, pt);
      if (header >= 0 && geometry->GetItemPlace(XItemKind::kHeaderCell, header, -1, &place)) {
        // A right press on a header has no step by index here; it leaves the loop and is written
        // below as a place within the list.
        if (!left) break;
        target.line = "click header " + PathWords(path) + " " + std::to_string(header);
        target.replayPointer = Centre(place);
        target.list = path;
        return target;
      }
      const int row = ShownItemAt(geometry, XItemKind::kRow, pt);
      if (row >= 0 && geometry->GetItemPlace(XItemKind::kRow, row, -1, &place)) {
        target.line = click + "row " + PathWords(path) + " " + std::to_string(row);
        target.replayPointer = Centre(place);
        target.list = path;
        return target;
      }
    }
  }
  const std::vector<int> path = PathTo(desktop, hit);
  if (path.empty()) {
    target.line = click + PointText(pt);
    return target;
  }
  const RECT rc = hit->GetWindowRect();
  const POINT centre = Centre(rc);
  // Where within the control a click lands matters to an edit box (the caret), a list's body
  // and a scroll bar; and the centre must reach the control itself, not a window on it.
  const int type = hit->GetWindowType();
  const bool placeMatters =
      type == kWindowTypeEdit || type == kWindowTypeScrollBar || ListOf(hit) != nullptr;
  if (placeMatters || desktop->GetWindowFromPoint(centre) != hit) {
    // The place is relative to the control, so the step does not depend on where the control
    // stands: a press at 130,58 on a control whose corner is 100,50 gives "at 30 8".
    target.line = click + PathWords(path) + " at " + std::to_string(pt.x - rc.left) + " " +
                  std::to_string(pt.y - rc.top);
  } else {
    target.line = click + PathWords(path);
    target.replayPointer = centre;
  }
  if (ListOf(hit)) target.list = path;
  return target;
}

void PlayRecorder::Press(int button, POINT pt) {
  // Any press drops the one before, even a middle press, which is not recorded; a release after
  // that adds nothing.
  m_press.reset();
  if (button != kMouseButtonLeft && button != kMouseButtonRight) return;
  Begin();
  // Described at the press, while the windows under pt are still those the tester aimed at. By the
  // release the press may have closed or changed them.
  m_press = Describe(button, pt);
  m_pressButton = button;
  m_pressPoint = pt;
}

void PlayRecorder::Release(int button, POINT pt) {
  if (!m_press || button != m_pressButton || !m_pending) return;
  const PressTarget press = std::move(*m_press);
  m_press.reset();
  // Each axis is measured alone: from 100,100 a release at 104,96 is still a click, at 105,100 a
  // drag. A click keeps the line made at the press and ignores where exactly the release was.
  const bool still = std::abs(pt.x - m_pressPoint.x) <= kClickSlack &&
                     std::abs(pt.y - m_pressPoint.y) <= kClickSlack;
  if (still) {
    m_pending->lines.push_back(press.line);
    m_replayPointer = press.replayPointer;
    Touch(press.list);
  } else if (button == kMouseButtonLeft) {
    m_pending->lines.push_back("drag " + PointText(m_pressPoint) + " to " + PointText(pt));
    m_replayPointer = pt;
  }
}

void PlayRecorder::Moved(POINT pt, bool changed) {
  // m_replayPointer is left alone here, so an unrecorded move still shows as a difference that
  // SyncPointer can write before a picture.
  if (!changed) return;
  // Moves in a row are one move, to the last place, unless one opened or closed a window (a
  // sub-menu): that one is kept as it is, since the moves after it may need what it opened.
  const int shown = ShownWindows(m_session.Desktop());
  // The count is compared with the one after the last recorded move, so a window that a click
  // opened in between also makes this move a step of its own. The starting -1 matches no count,
  // which seals the first move.
  const bool opened = shown != m_shownAfterMove;
  m_shownAfterMove = shown;
  if (opened || !m_pending || m_pending->kind != Pending::Kind::kMove || m_pending->sealed) {
    Begin(Pending::Kind::kMove);
    m_pending->sealed = opened;
    // Gives the line below a last entry to overwrite, whether the move is new or goes on.
    m_pending->lines.push_back("");
  }
  m_pending->lines.back() = "move " + PointText(pt);
  m_replayPointer = pt;
}

void PlayRecorder::Wheel(int notches, POINT pt) {
  XDesktop* desktop = m_session.Desktop();
  XWindow* hit = desktop ? desktop->GetWindowFromPoint(pt) : nullptr;
  const std::vector<int> path = hit ? PathTo(desktop, hit) : std::vector<int>();
  if (path.empty() || notches == 0) return;
  // Turns the same way over the same control are one step.
  const bool same = m_pending && m_pending->kind == Pending::Kind::kWheel &&
                    m_pending->target == hit && (m_pending->notches > 0) == (notches > 0);
  if (!same) {
    Begin(Pending::Kind::kWheel);
    m_pending->target = hit;
    m_pending->path = path;
  }
  // Turns of 1 and 2 notches become one step of 3; a turn back of -1 then begins a new step, so
  // the two do not cancel out.
  m_pending->notches += notches;
  m_replayPointer = Centre(hit->GetWindowRect());
  if (ListOf(hit)) Touch(path);
}

// ---- keys, text, boxes and picks ----------------------------------------------------------------

void PlayRecorder::Key(unsigned key, unsigned modifiers) {
  const std::string word = KeyWord(key, modifiers);
  // A key without a name leaves the pending step open, so typing goes on in the same step. A named
  // key ends it, and the text before and after the key becomes two type steps.
  if (word.empty()) return;
  Begin();
  m_pending->lines.push_back("key " + word);
}

void PlayRecorder::Typed(XWindow* focus, const std::string& utf8) {
  XDesktop* desktop = m_session.Desktop();
  if (!focus || utf8.empty() || !desktop) return;
  if (!m_pending || m_pending->kind != Pending::Kind::kType || m_pending->target != focus) {
    const std::vector<int> path = PathTo(desktop, focus);
    if (path.empty()) return;
    Begin(Pending::Kind::kType);
    m_pending->target = focus;
    m_pending->path = path;
  }
  m_pending->text += utf8;
}

void PlayRecorder::BoxButton(POINT pt) {
  UiService& ui = m_session.Host().Ui();
  // Only the oldest open box is tried; a press that misses its buttons records nothing.
  const MessageBox* oldest = ui.OldestOpenBox();
  if (!oldest) return;
  for (const int answer : {kAnswerYes, kAnswerNo}) {
    RECT button;
    if (m_session.Screen().ButtonOf(oldest->handle, answer, &button) && Inside(button, pt)) {
      Answered(answer == kAnswerYes);
      return;
    }
  }
}

void PlayRecorder::Answered(bool yes) {
  Begin();
  m_pending->lines.push_back(yes ? "answer yes" : "answer no");
}

void PlayRecorder::Picked(uint32_t playerId) {
  Begin();
  m_pending->lines.push_back("pick " + std::to_string(playerId));
}

void PlayRecorder::PickCancelled() {
  Begin();
  m_pending->lines.push_back("pick cancel");
}

void PlayRecorder::Steps(const std::vector<std::string>& lines, size_t sentFrom,
                         const std::string& comment) {
  if (lines.empty()) return;
  Begin();
  // Begin has just set sentFrom to a count that already includes the command's requests. With 12
  // frames before the command and 2 sent by it, Begin sets 14 and nothing would be expected; the
  // caller's 12 brings both back.
  m_pending->sentFrom = sentFrom;
  if (!comment.empty()) m_pending->lines.push_back("# " + comment);
  for (const std::string& line : lines) m_pending->lines.push_back(line);
  // The console's steps ran from start to end already.
  Flush();
}

// ---- what the screen shows ----------------------------------------------------------------------

void PlayRecorder::SyncPointer() {
  XDesktop* desktop = m_session.Desktop();
  if (!desktop || SamePoint(desktop->GetCursorPos(), m_replayPointer)) return;
  // The pictures draw the pointer (and the pick mode's cursor) where it is.
  Begin();
  m_pending->lines.push_back("move " + PointText(desktop->GetCursorPos()));
  m_replayPointer = desktop->GetCursorPos();
}

void PlayRecorder::ScreenChecks() {
  // The checks go straight into m_lines, so the pointer's move, the pending step and the wait must
  // be written first, or they would stand below checks of a screen they had already changed.
  SyncPointer();
  Flush();
  Waited();
  XDesktop* desktop = m_session.Desktop();
  std::string shown;
  for (XWindow* window : ShownTopLevelWindows(desktop, m_session.Screen().WorldWindow()))
    shown += " " + std::to_string(NameOf(window));
  Add("expect shown" + (shown.empty() ? std::string(" none") : shown));
  for (const std::vector<int>& path : m_touched) {
    // The path is resolved anew because the window may have gone since it was touched. A list that
    // is gone or hidden gets no checks.
    XWindow* window = ResolvePath(desktop, path);
    const XItemGeometry* list = ListOf(window);
    if (!list || !window->IsShown()) continue;
    int first = 0;
    int count = 0;
    list->GetShownItems(XItemKind::kRow, &first, &count);
    const int columns = list->GetItemCountOf(XItemKind::kCell);
    for (int row = first; row < first + count; ++row) {
      std::string line = "expect row " + PathWords(path) + " " + std::to_string(row) + " cells";
      for (int column = 0; column < columns; ++column) {
        line += " " + QuotedStepText(Label(list, row, column));
      }
      Add(line);
    }
    const int selected = list->GetSelectedItem(XItemKind::kRow);
    Add("expect selected " + PathWords(path) + " " +
        (selected < 0 ? std::string("none") : std::to_string(selected)));
  }
  // The next picture checks only the lists touched after this one.
  m_touched.clear();
}

std::string PlayRecorder::Picture(const std::string& name, const std::string& path) {
  ScreenChecks();
  GameScreen& screen = m_session.Screen();
  // The window shows the system's pointer; the picture draws it, as the replay's will.
  screen.SetPointerShown(true);
  const bool written = screen.SavePicture(path);
  screen.SetPointerShown(false);
  Add("screenshot " + name);
  screen.NextFrame();  // as the runner's after its picture
  if (Recording()) WriteFile();
  return written ? path : "";
}

std::string PlayRecorder::Text(bool closing) {
  if (closing) ScreenChecks();
  std::string text;
  for (const std::string& line : m_lines) text += line + "\n";
  if (!closing && m_pending) {
    // The step under way, as far as it went.
    for (const std::string& line : m_pending->lines) text += line + "\n";
  }
  return text;
}

// ---- files --------------------------------------------------------------------------------------

bool PlayRecorder::WriteFile() {
  // Ends the pending step, so its text and expects are in the file. The file is then written whole
  // each time, since m_lines holds everything from the start of the session.
  Flush();
  std::error_code ignored;
  const std::filesystem::path file(m_file);
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream out(m_file, std::ios::binary | std::ios::trunc);
  out << Text(false);
  return static_cast<bool>(out);
}

std::string PlayRecorder::Start(const std::string& path) {
  if (Recording()) return "recording into " + m_file;
  m_file = path;
  // Runs only when no path was given, and takes the first free name from session-01.scn to
  // session-99.scn. A path that was given is used even if the file exists, and its content is
  // replaced.
  for (int n = 1; m_file.empty() && n < 100; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "session-%02d.scn", n);
    const std::string candidate = m_outDir + "/" + name;
    if (!std::filesystem::exists(candidate)) m_file = candidate;
  }
  if (m_file.empty()) return "no free session-NN.scn in " + m_outDir;
  if (!WriteFile()) {
    const std::string said = "cannot write " + m_file;
    // Recording() goes by m_file alone, so a name left here would count as a running recording.
    m_file.clear();
    return said;
  }
  return "recording into " + m_file + " (from the start of the session)";
}

std::string PlayRecorder::Stop() {
  if (!Recording()) return "not recording";
  ScreenChecks();
  const bool written = WriteFile();
  const std::string file = m_file;
  m_file.clear();
  return written ? "recorded: " + file : "cannot write " + file;
}

std::string PlayRecorder::BugReport() {
  std::error_code ignored;
  std::string folder;
  std::string name;
  // The search goes on after the last number used, so a folder removed during the session does not
  // get its number used again.
  for (int n = m_reports + 1; folder.empty() && n < 100; ++n) {
    char text[32];
    std::snprintf(text, sizeof text, "report-%02d", n);
    if (!std::filesystem::exists(m_outDir + "/" + text)) {
      folder = m_outDir + "/" + text;
      name = text;
      m_reports = n;
    }
  }
  if (folder.empty()) return "no free report-NN in " + m_outDir;
  std::filesystem::create_directories(folder, ignored);
  // Must come before session.scn is written: it flushes the pending step and adds the checks and
  // the screenshot line, with which the replay then ends.
  const bool picture = !Picture(name, folder + "/screen.png").empty();
  const bool transcript = m_session.Record().WriteTo(folder + "/transcript.txt");
  bool scenario = false;
  {
    std::ofstream out(folder + "/session.scn", std::ios::binary | std::ios::trunc);
    out << Text(false);
    scenario = static_cast<bool>(out);
  }
  bool log = false;
  {
    std::ofstream out(folder + "/log.txt", std::ios::binary | std::ios::trunc);
    for (const LogLine& line : m_session.Host().Log().Lines()) {
      char colour[16];
      // The mask keeps the value to six digits: 0xFF00A0FF is written as 00A0FF.
      std::snprintf(colour, sizeof colour, "%06X", line.colour & 0xFFFFFF);
      out << "[" << colour << "] " << GbkToUtf8ForDisplay(line.text) << "\n";
    }
    log = static_cast<bool>(out);
  }
  bool readme = false;
  {
    std::ofstream out(folder + "/README.txt", std::ios::binary | std::ios::trunc);
    out << "A bug report of kinhall-sandbox --play.\n\n"
        << "  screen.png      the screen when it was made (Ctrl+B)\n"
        << "  transcript.txt  every message both ways, log line, notice and box so far\n"
        << "  session.scn     what the tester did from the start, as a scenario\n"
        << "  log.txt         the module's log lines\n\n"
        << "To reach the same state, run from the folder that holds " << name << "/:\n\n"
        << "  kinhall-sandbox --every-step --out " << name << "-replay " << name
        << "/session.scn\n\n"
        << "(build/default/bin/kinhall-sandbox in the project). It ends with the picture\n"
        << "NN-" << name << ".png, which is screen.png but for the status line, and writes\n"
        << "the transcript beside it. To go on by hand from that state:\n\n"
        << "  kinhall-sandbox --play " << name << "/session.scn\n";
    readme = static_cast<bool>(out);
  }
  // Every part is tried even after one fails, so a partial report keeps what could be written.
  if (!picture || !transcript || !scenario || !log || !readme) {
    return "cannot write all of the bug report in " + folder;
  }
  return "bug report written: " + folder;
}

}  // namespace sandbox
