// The tester's mouse and keyboard, routed as the game routes them: the host's message boxes take
// what lands on them (they are modal), the cursor-pick mode takes the clicks in the world, the
// console takes its keys, and everything else goes to the toolkit's desktop. Typed text comes as
// UTF-8 (an input method's Chinese included) and reaches the focused window as GBK bytes.
//
// The play window translates its events into these calls; the tests make them directly.
#pragma once

#include <string>

#include "host/Win32.h"

class XDesktop;

namespace sandbox {

class PlayConsole;
class PlayRecorder;
class SandboxSession;

class PlayInput {
 public:
  PlayInput(SandboxSession& session, PlayConsole& console);
  // What the tester does is also written down there (none: nowhere).
  void SetRecorder(PlayRecorder* recorder) { m_recorder = recorder; }

  // button: kMouseButtonLeft, Right or Middle; modifiers: kMouseFlagShift, kMouseFlagControl.
  void MouseDown(int button, POINT pt, unsigned modifiers);
  void MouseUp(int button, POINT pt, unsigned modifiers);
  void MouseMove(POINT pt, unsigned modifiers);
  // Notches, positive away from the player (up), at the pointer.
  void MouseWheel(int delta, unsigned modifiers);
  // A key pressed: VK_* of host/Win32.h, kKeyF* of the console, '0'..'9' and 'A'..'Z'.
  void KeyDown(unsigned key, unsigned modifiers);
  // Text typed (UTF-8). Characters GBK cannot write are left out and counted.
  void Text(const std::string& utf8);
  // What an input method is composing (UTF-8), shown until the text comes; empty when none.
  void Composition(const std::string& utf8) { m_composition = utf8; }

  // What the last action had to say, for the status line (UTF-8); empty when nothing.
  const std::string& Said() const { return m_said; }
  const std::string& ComposingText() const { return m_composition; }
  // Where typed text goes: the focused edit box's rectangle, so an input method can put its
  // candidates beside it; false when no edit box has the focus.
  bool TextTarget(RECT* rect) const;

 private:
  XDesktop* Desktop() const;
  bool BoxOpen() const;

  SandboxSession& m_session;
  PlayConsole& m_console;
  PlayRecorder* m_recorder = nullptr;
  POINT m_pointer{0, 0};
  // What took the current press: the desktop, a message box, or the pick mode.
  enum class Press { kNone, kDesktop, kBox, kPick };
  Press m_press = Press::kNone;
  std::string m_said;
  std::string m_composition;
};

}  // namespace sandbox
