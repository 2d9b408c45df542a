// The play window: an SDL2 window showing a PlayLoop's frame at its real size and feeding it the
// tester's mouse, keys and text (sandbox/playwindow/PlayWindowSdl.cpp). Built into
// kinhall-sandbox when SDL2 is found at configure time; otherwise a stand-in says so.
#pragma once

#include <string>

namespace sandbox {

class PlayLoop;

// Whether this build has the window.
bool PlayWindowBuilt();
// Shows the loop until the tester quits (closes the window or presses Ctrl+Q). False, with why,
// when no window opens.
bool RunPlayWindow(PlayLoop& loop, std::string* error);

}  // namespace sandbox
