// The stand-in for the play window in a build without SDL2.
#include <string>

#include "sandbox/play/PlayWindow.h"

namespace sandbox {

bool PlayWindowBuilt() { return false; }

bool RunPlayWindow(PlayLoop&, std::string* error) {
  if (error) {
    *error =
        "this kinhall-sandbox was built without SDL2 (install libsdl2-dev and configure again)";
  }
  return false;
}

}  // namespace sandbox
