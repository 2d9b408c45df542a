// The rows of the step table, one function per part of the reference, each in its own file of
// this folder with the actions and checks of its kinds. StepTable() joins them in this order.
#pragma once

#include <vector>

#include "sandbox/scenario/StepTable.h"

namespace sandbox {

std::vector<StepKind> WhoPlaysSteps();          // SettingSteps.cpp: as, clan ..., rights, with ...
std::vector<StepKind> LifeSteps();              // LifeSteps.cpp: start, release, tick, toggle ...
std::vector<StepKind> PlayerSteps();            // PlayerSteps.cpp: click, menu, type, key ...
std::vector<StepKind> ServerSteps();            // ServerSteps.cpp: push, push raw
std::vector<StepKind> EventExpectationSteps();  // EventExpectations.cpp: what an action caused
std::vector<StepKind> StateExpectationSteps();  // StateExpectations.cpp: how things are now
std::vector<StepKind> LookingSteps();           // LookingSteps.cpp: screenshot, dump

}  // namespace sandbox
