// Stand-ins for the parts a character carries, for tests and fuzz targets.
#pragma once

#include <utility>
#include <vector>

#include "host/HostActors.h"

namespace testsupport {

// Every IActorPart operation doing nothing and answering success (the value queries answer 0);
// a stand-in overrides what it watches.
template <class Part = IActorPart>
class PartStub : public Part {
 public:
  int Create(IActor*) override { return 1; }
  void Release() override {}
  int GetPartId() override { return 0; }
  IActor* GetOwner() override { return nullptr; }
  int OnAttach(int, int) override { return 1; }
  int OnRestore() override { return 1; }
  int QueryValue6(int, int*) override { return 0; }
  int QueryValue7(int, int*) override { return 0; }
  int QueryValue8(int, int*) override { return 0; }
  int OnCommand(int, int, int) override { return 0; }
  int OnDetach(int, int) override { return 1; }
};

// Part 13 belongs to the game, not to the host's services: this one records each OnClanState.
class ClanStateRecorder final : public PartStub<IClanStatePart> {
 public:
  int GetPartId() override { return kPartClanState; }
  int OnClanState(int a, int b) override {
    calls.emplace_back(a, b);
    return 1;
  }

  std::vector<std::pair<int, int>> calls;
};

}  // namespace testsupport
