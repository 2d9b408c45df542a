// The soak's event generator: which event comes next and how it is made, every choice drawn from
// the soak's SoakRandom, so that a seed gives the same events in the same order. The loop
// (SoakRun) asks it for an event, runs it, lets the network settle and has it take what the server
// sent into its corpora; the checks that follow are SoakChecks', which the generator tells of what
// only it sees (a start, windows gone, boxes dropped, every block delivered and whether it was
// mutated).
//
// Map:
//   SoakEvents.cpp        the event table (each kind with its weight and whether it can happen
//                         now: a box to answer, a list in view, the module running ...), Choose,
//                         what the events work with (the module's shown windows, lists, menus,
//                         characters), the corpora of valid blocks the server sent that mutations
//                         start from
//   SoakPlayerEvents.cpp  the player: clicks anywhere and aimed (controls, list rows, header cells,
//                         menu items), drags, the wheel, keys, typed text, box answers, the pick
//   SoakGameEvents.cpp    the game: toggle, host events 1, 2 and 3, roles, DestroyWindows, release,
//                         start, unload, the part queries other game modules make, a host service
//                         taken away, the world changing behind the module's back
//   SoakServerEvents.cpp  the server: pushes (valid and mutated), character data (valid and
//                         mutated), ticks
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/Win32.h"
#include "sandbox/session/SandboxSession.h"
#include "sandbox/soak/SoakChecks.h"
#include "sandbox/soak/SoakRandom.h"

class XDesktop;
class XWindow;

namespace sandbox {

class SoakFaults;

class SoakEvents {
 public:
  struct Outcome {
    std::string action;
    std::string failure;  // the event itself found something wrong
  };
  struct EventKind {
    const char* name;
    int weight;
    bool (SoakEvents::*possible)();
    Outcome (SoakEvents::*act)();
  };

  SoakEvents(SoakRandom& random, SandboxSession& session, SoakChecks& checks)
      : m_random(random), m_session(session), m_checks(checks) {}

  // Among the kinds that can happen now, one by weight.
  const EventKind& Choose();
  // Runs an event of that kind; the network has not settled yet.
  Outcome Run(const EventKind& kind) {
    m_mutating = false;
    m_innerAct = nullptr;
    return (this->*kind.act)();
  }
  // Whether the event just run is one in which the module may send: the player acts (clicks,
  // keys, typing, answers, picks, the toggle) or another game module asks (Queries).
  bool Asked(const EventKind& kind) const;
  // The failing host, when there is one: a start runs under it now and then (and may then fail
  // half way, which the next start resumes).
  void SetFaults(SoakFaults* faults) { m_faults = faults; }
  // The ticks run the network themselves; after every other event the loop lets it settle.
  static bool RunsTheNetwork(const EventKind& kind) { return kind.act == &SoakEvents::Ticks; }
  // After the event settled: the valid blocks the server sent since the last event join the
  // corpora (mutated ones do not), and the checks learn of every block.
  void TakeCorpus();

 private:
  static const std::vector<EventKind>& Events();
  // Every id the module handles, for blocks that arrive under another message's id.
  static const std::vector<uint16_t> kHandledIds;

  // ---- what the events work with ----
  XDesktop* Desktop() { return m_session.Desktop(); }
  SandboxHost& Host() { return m_session.Host(); }
  std::vector<XWindow*> ShownModuleWindows();
  std::vector<XWindow*> ShownWith(const std::function<bool(XWindow*)>& keep);
  std::vector<Actor*> Characters();
  Outcome ClickAt(POINT pt, int button, const std::string& what);
  std::string TypedText();
  // The windows that asked the boxes open now are gone.
  void WindowsGone();

  // ---- possible now ----
  bool Always() { return true; }
  bool Started() { return m_session.IsStarted(); }
  bool Stopped() { return !m_session.IsStarted(); }
  bool HasShownWindow() { return !ShownModuleWindows().empty(); }
  bool NothingShown() { return Started() && ShownModuleWindows().empty(); }
  bool HasList() { return Started() && !Lists().empty(); }
  bool HasMenu() { return Started() && !Menus().empty(); }
  bool HasBox() { return Host().Ui().OpenBoxCount() > 0; }
  bool Picking() { return Host().Ui().Picking(); }
  bool HasCorpus() { return !m_corpus.empty(); }
  bool HasCharacterCorpus() { return !m_characterCorpus.empty(); }
  std::vector<XWindow*> Lists();
  std::vector<XWindow*> Menus();

  // ---- the player (SoakPlayerEvents.cpp) ----
  Outcome ClickAnywhere();
  Outcome ClickControl();
  Outcome ClickRow();
  Outcome ClickMenuItem();
  Outcome Drag();
  Outcome Wheel();
  Outcome Key();
  Outcome Type();
  Outcome AnswerBox();
  Outcome DropBoxes();
  Outcome Pick();
  // ---- the game (SoakGameEvents.cpp) ----
  Outcome Toggle();
  Outcome GameEvent();
  Outcome DeferredEvent();
  Outcome SwitchRole();
  Outcome DestroyWindows();
  Outcome Release();
  Outcome Restart();
  Outcome Start();
  Outcome Unload();
  Outcome Queries();
  Outcome WithoutService();
  Outcome ChangeWorld();
  // ---- the server (SoakServerEvents.cpp) ----
  Outcome PushValid();
  Outcome PushMutated();
  Outcome CharacterValid();
  Outcome CharacterMutated();
  Outcome Ticks();

  using Act = Outcome (SoakEvents::*)();
  static bool Asks(Act act);

  SoakRandom& m_random;
  SandboxSession& m_session;
  SoakChecks& m_checks;
  SoakFaults* m_faults = nullptr;
  Act m_innerAct = nullptr;  // what the event without a service did
  bool m_mutating = false;   // the current event sends mutated bytes: keep them out of the corpora
  // Valid blocks the server sent, by id, the newest last.
  std::map<uint16_t, std::vector<std::vector<uint8_t>>> m_corpus;
  std::map<uint16_t, std::vector<std::vector<uint8_t>>> m_characterCorpus;
  // Boxes with a smaller handle were asked by windows that are gone (DestroyWindows, a release):
  // their answers reach nothing.
  int m_liveBoxesFrom = 0;
  size_t m_deliveredSeen = 0;
  size_t m_firedSeen = 0;
};

}  // namespace sandbox
