/*
 * Sends each mouse and keyboard event to one taker and tells the recorder about it on the way. A
 * mouse press is offered to the message boxes, then the pick mode, then the desktop, and m_press
 * remembers who took it so that the release goes to the same one. Keys try the console first, then
 * an open box, the pick mode and the desktop. What an action has to say is left in m_said, which
 * the next press or key clears.
 */
#include "sandbox/play/PlayInput.h"

#include <algorithm>

#include "host/trellis/XDesktop.h"
#include "host/trellis/XWindow.h"
#include "sandbox/host/GbkCodec.h"
#include "sandbox/play/PlayConsole.h"
#include "sandbox/play/PlayRecorder.h"
#include "sandbox/session/SandboxSession.h"

namespace sandbox {

namespace {

// The keys the toolkit's windows take; others (letters, digits) arrive as text.
bool IsWindowKey(unsigned key) {
  switch (key) {
    case VK_ESCAPE:
    case VK_RETURN:
    case VK_TAB:
    case VK_SPACE:
    case VK_BACK:
    case VK_DELETE:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
      return true;
    default:
      return false;
  }
}

// The length of the UTF-8 sequence led by byte c (1 for a stray byte, which GBK then refuses).
size_t Utf8Length(unsigned char c) {
  if (c >= 0xF0 && c <= 0xF4) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC2 && c < 0xE0) return 2;
  return 1;
}

}  // namespace

PlayInput::PlayInput(SandboxSession& session, PlayConsole& console)
    : m_session(session), m_console(console) {}

XDesktop* PlayInput::Desktop() const { return m_session.Desktop(); }

bool PlayInput::BoxOpen() const { return m_session.Host().Ui().OldestOpenBox() != nullptr; }

void PlayInput::MouseDown(int button, POINT pt, unsigned modifiers) {
  m_pointer = pt;
  m_said.clear();
  XDesktop* desktop = Desktop();
  if (!desktop) return;
  // Tested before the boxes, so that a drag begun on a window keeps its buttons even when the
  // pointer has come over a box.
  if (m_press == Press::kDesktop) {  // another button while one is held on a window
    desktop->FeedMouseDown(button, pt, modifiers);
    return;
  }
  if (m_session.Screen().CoversPoint(pt)) {
    m_press = Press::kBox;  // answered on the release, on a button
    return;
  }
  UiService& ui = m_session.Host().Ui();
  if (ui.Picking()) {
    // The pick mode takes the clicks: a left one on a character picks it, a right one ends the
    // mode without a pick.
    m_press = Press::kPick;
    if (button == kMouseButtonRight) {
      if (m_recorder) m_recorder->PickCancelled();
      ui.CancelPick();
      m_said = "the pick was cancelled";
    } else if (button == kMouseButtonLeft) {
      // A left click where no character stands does nothing, and the pick mode goes on.
      if (Actor* actor = m_session.Screen().CharacterAt(pt)) {
        const ActorKey key = ClanServer::ActorKeyOf(actor->GetId());
        m_said = "picked " + GbkToUtf8ForDisplay(actor->Name()) + " (" +
                 std::to_string(actor->GetId()) + ")";
        // Transcript and recorder get the pick before the mode is told, so it stands ahead of
        // whatever the pick sets off.
        m_session.Record().Add("play: " + m_said);
        if (m_recorder) m_recorder->Picked(actor->GetId());
        ui.Pick(key.a, key.b);
      }
    }
    m_session.SyncRecord();
    return;
  }
  m_press = Press::kDesktop;
  // Told before the desktop acts, while the windows are still as the tester saw them.
  if (m_recorder) m_recorder->Press(button, pt);
  desktop->FeedMouseDown(button, pt, modifiers);
}

void PlayInput::MouseUp(int button, POINT pt, unsigned modifiers) {
  m_pointer = pt;
  XDesktop* desktop = Desktop();
  if (!desktop) return;
  const Press press = m_press;
  switch (press) {
    case Press::kBox:
      m_press = Press::kNone;
      // The recorder looks at the point before Click, which may answer the box and so close it.
      if (button == kMouseButtonLeft && m_recorder) m_recorder->BoxButton(pt);
      if (button == kMouseButtonLeft && m_session.Screen().Click(pt)) {
        m_session.Record().Add("host: a click on the message box at " + std::to_string(pt.x) + "," +
                               std::to_string(pt.y));
      }
      // The desktop saw neither press nor release, so it gets a plain move to learn where the
      // pointer is now.
      desktop->FeedMouseMove(pt, modifiers);
      return;
    case Press::kPick:
      m_press = Press::kNone;
      return;
    case Press::kDesktop:
    case Press::kNone:
      desktop->FeedMouseUp(button, pt, modifiers);
      if (m_recorder) m_recorder->Release(button, pt);
      // The press lasts until the last button is up: with left and right both held, releasing left
      // leaves kDesktop in place, and the right release ends it.
      if (desktop->GetHeldButtons() == 0) m_press = Press::kNone;
      return;
  }
}

void PlayInput::MouseMove(POINT pt, unsigned modifiers) {
  m_pointer = pt;
  XDesktop* desktop = Desktop();
  if (!desktop) return;
  // The dirty rectangle is compared across the move to tell the recorder whether the move made a
  // window redraw, as a hover can.
  const RECT before = desktop->GetDirtyRect();
  desktop->FeedMouseMove(pt, modifiers);
  const RECT after = desktop->GetDirtyRect();
  const bool changed = before.left != after.left || before.top != after.top ||
                       before.right != after.right || before.bottom != after.bottom;
  // A move with a button held belongs to its press (a drag).
  if (m_recorder && desktop->GetHeldButtons() == 0) m_recorder->Moved(pt, changed);
}

void PlayInput::MouseWheel(int delta, unsigned modifiers) {
  XDesktop* desktop = Desktop();
  // A wheel event brings no position, so the last pointer position decides; over a message box the
  // turn is swallowed.
  if (!desktop || delta == 0 || m_session.Screen().CoversPoint(m_pointer)) return;
  if (m_recorder) m_recorder->Wheel(delta, m_pointer);
  desktop->FeedMouseWheel(delta, m_pointer, modifiers);
}

void PlayInput::KeyDown(unsigned key, unsigned modifiers) {
  m_said.clear();
  // Console keys come before the modal checks, so they work while a box is open or a pick is under
  // way.
  if (const std::optional<PlayCommand> command = PlayConsole::CommandFor(key, modifiers)) {
    m_said = m_console.Perform(*command);
    return;
  }
  UiService& ui = m_session.Host().Ui();
  if (BoxOpen()) {
    // The game's boxes are modal: Enter says yes, Escape no, to the oldest one.
    if (key == VK_RETURN || key == VK_ESCAPE) {
      const int answer = key == VK_RETURN ? kAnswerYes : kAnswerNo;
      if (m_recorder) m_recorder->Answered(answer == kAnswerYes);
      // Written before the answer, because the handle is read from the oldest open box, and after
      // answering that may be another box or none.
      m_session.Record().Add(std::string("host: answer ") + (answer == kAnswerYes ? "yes" : "no") +
                             " to box " + std::to_string(ui.OldestOpenBox()->handle));
      ui.Answer(answer);
    }
    return;
  }
  if (ui.Picking()) {
    if (key == VK_ESCAPE) {
      if (m_recorder) m_recorder->PickCancelled();
      ui.CancelPick();
      m_said = "the pick was cancelled";
    }
    return;
  }
  XDesktop* desktop = Desktop();
  if (!desktop) return;
  const bool control = (modifiers & kMouseFlagControl) != 0;
  // Plain letters and digits are left out because they arrive through Text and would otherwise
  // count twice. Ctrl with a letter passes, except those the console has already taken, such as
  // Ctrl+Q.
  if (IsWindowKey(key) || (control && key >= 'A' && key <= 'Z')) {
    if (m_recorder) m_recorder->Key(key, modifiers);
    desktop->FeedKeyDown(key, modifiers);
  }
}

void PlayInput::Text(const std::string& utf8) {
  m_composition.clear();
  XDesktop* desktop = Desktop();
  if (!desktop || BoxOpen() || m_session.Host().Ui().Picking()) return;
  int refused = 0;
  XWindow* focus = desktop->GetFocusWindow();
  for (size_t i = 0; i < utf8.size();) {
    // Converting one character at a time means that one without a GBK form drops out alone: a
    // Chinese character of 3 bytes followed by an emoji of 4 feeds the first as two GBK bytes and
    // counts the second as refused. The minimum keeps a sequence cut off at the end within the
    // string.
    const size_t n = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    std::string gbk;
    if (Utf8ToGbk(utf8.substr(i, n), &gbk)) {
      if (m_recorder) m_recorder->Typed(focus, utf8.substr(i, n));
      // GBK arrives byte by byte, the lead byte first, as the toolkit takes typed text.
      for (unsigned char c : gbk) desktop->FeedChar(c);
    } else {
      ++refused;
    }
    i += n;
  }
  m_said = refused ? std::to_string(refused) + " typed character(s) have no GBK form" : "";
}

bool PlayInput::TextTarget(RECT* rect) const {
  XDesktop* desktop = Desktop();
  XWindow* focus = desktop ? desktop->GetFocusWindow() : nullptr;
  // On false the caller's rectangle is left as it was.
  if (!focus || focus->GetWindowType() != kWindowTypeEdit || !focus->IsShown()) return false;
  *rect = focus->GetWindowRect();
  return true;
}

}  // namespace sandbox
