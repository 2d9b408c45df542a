/*
 * Turns one probability into yes-or-no decisions, which the host and the server ask for through
 * callbacks. These hold this object's address, so Detach must run before it is destroyed while the
 * session lives on.
 */
#include "sandbox/soak/SoakFaults.h"

#include "sandbox/server/ClanServer.h"

namespace sandbox {

namespace {

constexpr uint64_t kFaultStream = 0xFA11B057ull;  // keeps the faults' numbers off the events'
constexpr uint32_t kMillion = 1000000;

}  // namespace

SoakFaults::SoakFaults(uint64_t seed, double probability)
    : m_random(seed ^ kFaultStream),
      m_perMillion(probability <= 0   ? 0
                   : probability >= 1 ? kMillion
                                      : static_cast<uint32_t>(probability * kMillion)) {}

// With probability 0.25 m_perMillion is 250000, so draws 0 to 249999 fail. While off, no number is
// drawn and the sequence stays where it was.
bool SoakFaults::Decide() { return m_on && m_random.Below(kMillion) < m_perMillion; }

void SoakFaults::Attach(SandboxSession& session) {
  session.Host().SetFaults([this](HostFault) { return Decide(); });
  session.Server().SetRefusal([this](uint16_t, uint16_t) -> uint16_t {
    if (!Decide()) return 0;
    ++m_refusals;
    return static_cast<uint16_t>(m_random.Between(kCodeNoClan, kCodeNoUnion));
  });
}

void SoakFaults::Detach(SandboxSession& session) {
  session.Host().SetFaults(nullptr);
  session.Server().SetRefusal(nullptr);
}

}  // namespace sandbox
