// The soak's runner: one seeded session, event after event, and what it came to. The soak is split
// along its seams:
//   SoakRun       here: RunSoak and the loop (the module's clock advanced by the seed, an event
//                 chosen and run under the watchdog, the network settled, the desktop drawn, all
//                 of it every 25 events, the checks, the digest and the trace, and on a failure
//                 the session's last record lines)
//   SoakEvents    the event generator: the event table, Choose, what the events work with, the
//                 corpora the mutations start from; the events themselves in SoakPlayerEvents,
//                 SoakGameEvents and SoakServerEvents
//   SoakChecks    what must hold after every event, and that nothing went on the wire in an
//                 event nobody asked in (SoakEvents::Asked)
//   SoakFaults    the failing host, on while an event runs and the network settles
//   SoakMutation  valid bytes made faulty, for the mutated events
//   SoakRandom    the seed's generator, the only source of choices; the loop and the generator
//                 draw from the same one, each event in the same order (the clock, the kind, the
//                 event's own draws)
//   SoakWatchdog  the hang watchdog and the crash report
#include "sandbox/soak/SoakRun.h"

#include <cstddef>
#include <iomanip>
#include <memory>
#include <sstream>

#include "host/Win32.h"
#include "host/trellis/XDesktop.h"
#include "platform/win32/TestClock.h"
#include "sandbox/session/SandboxSession.h"
#include "sandbox/soak/SoakChecks.h"
#include "sandbox/soak/SoakEvents.h"
#include "sandbox/soak/SoakFaults.h"
#include "sandbox/soak/SoakRandom.h"
#include "sandbox/soak/SoakWatchdog.h"

namespace sandbox {

std::string SoakReplayCommand(uint64_t seed, int count, double failHost) {
  std::string command =
      "kinhall-sandbox --soak " + std::to_string(seed) + " " + std::to_string(count);
  if (failHost > 0) {
    std::ostringstream p;
    p << std::setprecision(6) << failHost;
    command += " --soak-fail-host " + p.str();
  }
  return command;
}

namespace {

constexpr DWORD kClockStart = 1000000;
constexpr int kFullDrawEvery = 25;  // events between two full redraws
constexpr size_t kTranscriptTail = 40;

uint64_t Mix(uint64_t digest, const std::string& text) {
  for (unsigned char c : text) digest = (digest ^ c) * 0x100000001B3ull;
  return digest;
}
uint64_t Mix(uint64_t digest, uint64_t value) { return Mix(digest, std::to_string(value)); }

class Soak {
 public:
  explicit Soak(const SoakOptions& options)
      : m_options(options),
        m_random(options.seed),
        m_session(std::make_unique<SandboxSession>(
            SessionOptions{options.modulePath, options.dataRoot, false, options.failHost > 0})),
        m_checks(*m_session),
        m_events(m_random, *m_session, m_checks) {
    if (options.failHost > 0) {
      m_faults = std::make_unique<SoakFaults>(options.seed, options.failHost);
      m_faults->Attach(*m_session);
      m_events.SetFaults(m_faults.get());
    }
  }

  SoakResult Run();

 private:
  void Finish();

  const SoakOptions& m_options;
  SoakRandom m_random;
  std::unique_ptr<SandboxSession> m_session;
  std::unique_ptr<SoakFaults> m_faults;  // null for a sound host
  SoakChecks m_checks;
  SoakEvents m_events;
  DWORD m_clock = kClockStart;
};

// Nothing the host holds may call into the module once its library goes.
void Soak::Finish() {
  if (m_faults) m_faults->Detach(*m_session);
  m_session->Host().Ui().CloseAllBoxes();
  if (m_session->Host().Ui().Picking()) m_session->Host().Ui().CancelPick();
  m_session.reset();
  UseRealTickCount();
}

SoakResult Soak::Run() {
  SoakResult result;
  SetTickCountForTesting(m_clock);
  // The pointer starts at the same place for every seed, whatever ran before in the process.
  m_session->Desktop()->FeedMouseMove(POINT{0, 0});
  m_checks.TakeBaseline();
  uint64_t digest = 0xCBF29CE484222325ull;
  for (int index = 0; index < m_options.count; ++index) {
    m_clock += m_random.Chance(25) ? 0 : static_cast<DWORD>(m_random.Between(1, 2500));
    SetTickCountForTesting(m_clock);
    const SoakEvents::EventKind& kind = m_events.Choose();
    const std::string where = "seed " + std::to_string(m_options.seed) + ", event " +
                              std::to_string(index) + " (" + kind.name + ")";
    if (m_options.watchdog) {
      m_options.watchdog->Arm(
          where + "; replay: " + SoakReplayCommand(m_options.seed, index + 1, m_options.failHost));
    } else {
      SetSoakCrashPosition(where);
    }
    m_checks.EventBegins();
    if (m_faults) m_faults->On();
    SoakEvents::Outcome outcome = m_events.Run(kind);
    if (!SoakEvents::RunsTheNetwork(kind) && !m_session->Settle() && outcome.failure.empty()) {
      outcome.failure = "the module and the server kept answering each other for 64 ticks";
    }
    if (m_faults) m_faults->Off();
    if (outcome.failure.empty()) outcome.failure = m_checks.CheckAsked(m_events.Asked(kind));
    m_events.TakeCorpus();
    XDesktop* desktop = m_session->Desktop();
    if ((index + 1) % kFullDrawEvery == 0) {
      desktop->RenderAll();
    } else {
      desktop->Render();
    }
    if (outcome.failure.empty()) outcome.failure = m_checks.Check();
    if (m_options.watchdog) m_options.watchdog->Disarm();

    ++result.eventCounts[kind.name];
    result.eventsRun = index + 1;
    digest = Mix(digest, outcome.action);
    digest = Mix(digest, m_session->Host().Connection().Count());
    digest = Mix(digest, m_session->Delivered().size());
    digest = Mix(digest, m_session->Host().Log().Count());
    if (m_options.trace) *m_options.trace << "#" << index << " " << outcome.action << "\n";
    if (!outcome.failure.empty()) {
      result.ok = false;
      result.failedEvent = index;
      result.failedAction = outcome.action;
      result.failure = outcome.failure;
      const std::vector<std::string>& lines = m_session->Record().Lines();
      const size_t from = lines.size() > kTranscriptTail ? lines.size() - kTranscriptTail : 0;
      result.transcriptTail.assign(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
      break;
    }
  }
  result.digest = digest;
  if (m_faults) {
    for (int i = 0; i < kHostFaultCount; ++i) {
      const HostFault fault = static_cast<HostFault>(i);
      const int count = m_session->Host().FaultCount(fault);
      result.faults += count;
      if (count > 0) result.faultCounts[HostFaultName(fault)] = count;
    }
    result.refusals = m_faults->Refusals();
  }
  Finish();
  return result;
}

}  // namespace

SoakResult RunSoak(const SoakOptions& options) {
  Soak soak(options);
  return soak.Run();
}

}  // namespace sandbox
