// How an input's bytes become the scripts the module is given (the first byte, which picks the
// kind of input, is read by the entry point):
//   raw, a whole start: [window script]['\0' icon script]['\0' actions]; the scripts as they are
//     (an empty icon script is the project's), the actions' bytes for RunActions.
//   structured, a whole start: edits of a window script, then edits of the project's icon
//     script; the rest drives the start and the actions. The window script is mostly the
//     project's cut down to what the windows look up (each window then starts fast), with now and
//     then a window of it whole; now and then the whole script, or a skeleton of its fifteen
//     top-level windows with generated children.
//   structured, one window: after the slot, edits of the window's part of the script (mostly cut
//     down, now and then whole); the rest drives the actions.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace script_fuzz {

struct Scripts {
  std::string window;
  std::string icon;
};

// A raw input's scripts, from the input whole (its '<' opens the window script); the bytes after
// the icon script go to actions.
Scripts RawScripts(const uint8_t* data, size_t size, std::string* actions);

// A structured whole start's scripts, from the bytes after the first.
Scripts StructuredScripts(FuzzedDataProvider& fdp);

// The window script of a one-window input: the slot's window alone, edited.
std::string OneWindowScript(FuzzedDataProvider& fdp, size_t slot);

}  // namespace script_fuzz
