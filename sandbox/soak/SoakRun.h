// The soak: seeded random sessions through the real plug-in, loaded from its library as the game
// loads it. Each event (SoakEvents) is one thing a player, the server or the game does (a click
// anywhere or aimed at a control, a list row or a menu item; keys; typed GBK text; the clan
// window's toggle; host events 1, 2 and 3; answers to the host's boxes; a switch of role; server
// pushes, valid and mutated; character data, valid and mutated; DestroyWindows; Release and a fresh
// start; unloading and loading the library), and after each one the network settles and SoakChecks
// looks at the window tree and the host's bookkeeping.
//
// Everything the soak chooses comes from the seed (SoakRandom), and the module's clock is the
// sandbox's (SetTickCountForTesting, advanced by the seed), so `kinhall-sandbox --soak SEED COUNT`
// replays a session exactly: a failure names its seed and event, and the command that repeats it.
// With --soak-fail-host P the host's services fail and the server refuses now and then
// (SoakFaults), from a generator of the same seed.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace sandbox {

class SoakWatchdog;

struct SoakOptions {
  uint64_t seed = 1;
  int count = 1000;                  // events
  std::string modulePath;            // empty: Kinhall.so beside the program
  std::string dataRoot;              // empty: the project's data folder
  std::ostream* trace = nullptr;     // every event as it runs, when set
  SoakWatchdog* watchdog = nullptr;  // armed for every event, when set
  // The failing host: the chance (0 to 1) that a service fails when asked during an event, and
  // that the server refuses a request (SoakFaults); 0 for a sound host.
  double failHost = 0;
};

struct SoakResult {
  bool ok = true;
  int eventsRun = 0;
  int failedEvent = -1;      // from 0
  std::string failedAction;  // what that event did
  std::string failure;       // what did not hold after it
  // Of every event's action and what crossed the wire after it: equal seeds give equal digests.
  uint64_t digest = 0;
  std::map<std::string, int> eventCounts;   // by kind
  int faults = 0;                           // of the failing host's services, in all ...
  std::map<std::string, int> faultCounts;   // ... and by kind (HostFaultName)
  int refusals = 0;                         // of the server's, at random
  std::vector<std::string> transcriptTail;  // the session's last record lines on a failure
};

SoakResult RunSoak(const SoakOptions& options);

// "kinhall-sandbox --soak SEED COUNT": the command that runs the events up to and with that one
// (with " --soak-fail-host P" for a failing host).
std::string SoakReplayCommand(uint64_t seed, int count, double failHost = 0);

}  // namespace sandbox
