// Callback scopes: while the desktop delivers an event or a signal is raised, windows released
// from inside are kept until the outermost scope ends, so the code that called out can still use
// them on its way back.
#pragma once

class XWindow;
class XDesktop;
class XScrollBar;

namespace trellis {

class CallbackScope {
 public:
  CallbackScope();
  ~CallbackScope();
  CallbackScope(const CallbackScope&) = delete;
  CallbackScope& operator=(const CallbackScope&) = delete;

  static bool Active();
};

// Deletes window now outside any scope, else when the outermost scope ends.
void DeleteWindowWhenSafe(XWindow* window);
// Deletes the windows kept so far (no-op inside a scope).
void FlushDeferredWindows();

// Scroll bars attached to a window: a window that goes detaches them.
void RememberAttachment(XScrollBar* bar);
void ForgetAttachment(XScrollBar* bar);
void WindowGone(XWindow* window);

// The game desktop if it has been made, else null (never makes it).
XDesktop* ExistingDesktop();

}  // namespace trellis
