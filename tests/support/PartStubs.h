// Stand-ins for the parts a character carries, for tests and fuzz targets.
#pragma once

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

}  // namespace testsupport
