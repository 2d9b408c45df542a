// Part 13 of a character as the sandbox's entity system gives it: the game's part that hears of
// the character's union and key changes through OnClanState (operation 25), which the clan part
// (part 21) calls. The game's own use of the two values is not the sandbox's business: this part
// records every call, in order, for tests and scenarios to read.
//
// Every sandbox::Actor carries one as its part 13 (lent, so the actor never calls its Release); a
// test may replace it with SetPart or take it away with RemovePart.
#pragma once

#include <vector>

#include "host/HostActors.h"

namespace sandbox {

struct ClanStateCall {
  int a;
  int b;
  bool operator==(const ClanStateCall& other) const { return a == other.a && b == other.b; }
  bool operator!=(const ClanStateCall& other) const { return !(*this == other); }
};

class ClanStatePart final : public IClanStatePart {
 public:
  explicit ClanStatePart(IActor* owner = nullptr) : m_owner(owner) {}
  ClanStatePart(const ClanStatePart&) = delete;
  ClanStatePart& operator=(const ClanStatePart&) = delete;
  ~ClanStatePart() = default;

  // IActorPart
  int Create(IActor* owner) override;  // 0 for a null owner
  void Release() override {}           // the character owns the part; it goes with it
  int GetPartId() override { return kPartClanState; }
  IActor* GetOwner() override { return m_owner; }
  int OnAttach(int, int) override { return 1; }
  int OnRestore() override { return 1; }
  int QueryValue6(int value, int* out) override;
  int QueryValue7(int value, int* out) override;
  int QueryValue8(int value, int* out) override;
  int OnCommand(int, int, int) override { return 0; }
  int OnDetach(int, int) override { return 1; }

  // IClanStatePart: recorded; answers 1.
  int OnClanState(int a, int b) override;

  const std::vector<ClanStateCall>& Calls() const { return m_calls; }
  void ClearCalls() { m_calls.clear(); }

 private:
  IActor* m_owner;
  std::vector<ClanStateCall> m_calls;
};

}  // namespace sandbox
