// The script target's process-wide state, made at the first input and kept to the end of the
// process: the toolkit's desktop, the windows' images held loaded, the project's two scripts
// (the window script whole and cut down to what makes each window start), the ids the scripts
// and the code use, the shared clan icons and the small world the simulated server copies.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "fuzz/FuzzHarness.h"
#include "fuzz/script_loading/ScriptTree.h"
#include "fuzz/support/SmallWorld.h"
#include "host/trellis/Drawing.h"
#include "host/trellis/XDesktop.h"
#include "sandbox/server/ClanWorld.h"

namespace script_fuzz {

struct Environment {
  Environment();

  // The window script cut down to what makes each window start: every window in turn is cut to
  // the elements the code looks up (Reduced), or, when it does not start so, loses its elements
  // one at a time, with their children, as long as the module still starts; the elements kept
  // keep their structural properties only.
  Element CutDown(const Element& whole) const;

  // The element and those below it keep their structural properties only.
  static void StripLooks(Element* element);

  // Takes the children of element out, last first, each as long as the script still starts;
  // within a child that must stay, its own children in turn.
  void Prune(Element* script, Element* element) const;

  // Whether the module starts from the window script and the project's icon script.
  bool Starts(const Element& window) const;

  fuzzing::SharedClanIcons icons;  // every input's host gets these bitmaps
  // Copied for each input: the home clan's leader, vice leaders, spouse, hall heads and a few
  // more, enough for a list to scroll.
  const sandbox::ClanWorld world = fuzzing::SmallWorld(
      {10001, 10002, 10003, 10004, 10005, 10008, 10011, 10017, 10023, 10035, 10037}, 12);
  XDesktop* desktop = nullptr;
  std::vector<IBitmap*> keptImages;  // one use each
  Element windowSeed;
  Element reducedSeed;      // windowSeed cut down (CutDown)
  std::string reducedText;  // as the host reads it
  Element iconSeed;
  std::string iconText;
  size_t scriptIndexOfSlot[ClanWndMgr::kWindowCount] = {};  // the slot's window in windowSeed
  std::vector<int> knownIds;
};

// The state, made at the first call.
Environment& Env();

}  // namespace script_fuzz
