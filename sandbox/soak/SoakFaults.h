// The soak's failing host (--soak-fail-host P): while an event runs, each service that can fail
// (HostFault) fails with probability P when asked, and the server refuses each request it
// decoded with the same probability, with a random result code. The decisions come from their
// own generator, seeded from the soak's seed, so a failure replays, and a soak without them
// draws the same events as before.
#pragma once

#include <cstdint>

#include "sandbox/session/SandboxSession.h"
#include "sandbox/soak/SoakRandom.h"

namespace sandbox {

class SoakFaults {
 public:
  // probability from 0 (never) to 1 (always).
  SoakFaults(uint64_t seed, double probability);
  SoakFaults(const SoakFaults&) = delete;
  SoakFaults& operator=(const SoakFaults&) = delete;

  // Wires the host's services and the server to the decisions (off until On).
  void Attach(SandboxSession& session);
  void Detach(SandboxSession& session);

  void On() { m_on = true; }
  void Off() { m_on = false; }
  bool IsOn() const { return m_on; }

  // Held off for a while: restores what was on when it goes.
  class Pause {
   public:
    explicit Pause(SoakFaults* faults) : m_faults(faults), m_was(faults && faults->m_on) {
      if (m_faults) m_faults->Off();
    }
    ~Pause() {
      if (m_faults && m_was) m_faults->On();
    }
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    SoakFaults* m_faults;
    bool m_was;
  };

  int Refusals() const { return m_refusals; }

 private:
  bool Decide();

  SoakRandom m_random;
  uint32_t m_perMillion;
  bool m_on = false;
  int m_refusals = 0;
};

}  // namespace sandbox
