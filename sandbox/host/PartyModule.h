// The game's party module: keeps the invitations the clan module asks for.
#pragma once

#include <cstdint>
#include <vector>

#include "host/HostUi.h"

namespace sandbox {

class PartyModule final : public IPartyModule {
 public:
  PartyModule() = default;
  PartyModule(const PartyModule&) = delete;
  PartyModule& operator=(const PartyModule&) = delete;
  ~PartyModule() = default;

  // IPartyModule: records the member id and answers the set result (default 1).
  int InviteToParty(uint32_t memberId) override {
    m_invitations.push_back(memberId);
    return m_result;
  }

  void SetResult(int result) { m_result = result; }
  const std::vector<uint32_t>& Invitations() const { return m_invitations; }
  void Clear() { m_invitations.clear(); }

 private:
  std::vector<uint32_t> m_invitations;
  int m_result = 1;
};

}  // namespace sandbox
