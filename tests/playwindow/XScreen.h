// A connection to an X display for the play window's test, kept apart from the test itself so
// that Xlib's macros (None, Status, Bool, ...) stay out of the test's headers.
#pragma once

#include <string>
#include <vector>

#include "host/Win32.h"
#include "tests/support/Pictures.h"

class XScreen {
 public:
  explicit XScreen(const std::string& name);  // ":3"
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;
  ~XScreen();

  bool IsOpen() const { return m_display != nullptr; }
  // Looks for a mapped top-level window of that size; true once there is one. Windows that go
  // while it looks are passed over.
  bool FindWindow(int width, int height);
  // The top-level windows mapped since the connection opened, each counted once.
  int WindowsMapped();
  // Where the window's top-left corner lies on the screen.
  POINT Origin() const { return m_origin; }
  // The window's pixels as the X server has them; empty when it cannot be read.
  pictures::Picture Grab() const;

 private:
  void* m_display = nullptr;   // Display*
  unsigned long m_window = 0;  // Window
  POINT m_origin{0, 0};
  std::vector<unsigned long> m_mapped;  // Window
};
