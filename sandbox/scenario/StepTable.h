// The step table: each kind of scenario step is one row, and the row is all there is of it: the
// keyword that starts its lines, what role it plays in a run, the example lines and the help text
// of the reference (docs/scenarios.md is generated from them, StepReference.h), the parser that
// reads the rest of a line into its typed data (StepData.h), and the action or check that the
// runner performs with that data.
//
// The rows live with their actions, one file per part of the reference (scenario/steps/); to add
// a kind, add its row there (and, when no struct of StepData.h fits its data, a struct and its
// place in the StepData variant), then regenerate the reference.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sandbox/scenario/StepData.h"

namespace sandbox {

class StepCursor;
class StepRun;

// How the runner treats a kind.
enum class StepRole {
  kSetting,  // the world or the host before or between actions (as, rights, without ...); the
             // network settles after it; a failure ends the run
  kAction,   // acts on the module or plays the player: the expectations after it look at what it
             // caused; the network settles after it; a picture follows with --every-step; a
             // failure ends the run
  kTime,     // tick: turns the host loop itself; a picture follows with --every-step
  kLook,     // screenshot, dump: looks without changing anything
  kExpectation,  // checked: a failure is reported with what was seen, and the run goes on
};

// The parts of the reference, in its order.
enum class StepSection { kWhoPlays, kLife, kPlayer, kServer, kExpectations, kLooking };

struct StepOutcome {
  bool ok = true;
  std::string message;  // why it failed
};
inline StepOutcome StepFailed(std::string message) {
  return StepOutcome{false, std::move(message)};
}

struct StepKind {
  std::string keyword;  // the words that start its lines: "click", "expect no log"
  StepSection section;
  StepRole role;
  // Whole lines of this kind for the reference; each parses as this kind (a test reads them).
  std::vector<std::string> examples;
  std::string help;  // what it does (or when it passes), markdown, for the reference
  // Reads the rest of the line; fails through StepCursor::Fail. The parser checks the line's end.
  std::function<StepData(StepCursor&)> parse;
  // The action or the check.
  std::function<StepOutcome(StepRun&, const StepData&)> run;
};

// The examples and the help of a row.
struct StepHelp {
  std::vector<std::string> examples;
  std::string help;
};

// A row whose parser makes a Data and whose action or check reads one.
template <typename Data>
StepKind StepRow(std::string keyword, StepSection section, StepRole role, StepHelp help,
                 Data (*parse)(StepCursor&), StepOutcome (*run)(StepRun&, const Data&)) {
  StepKind kind{std::move(keyword),   section, role,   std::move(help.examples),
                std::move(help.help), nullptr, nullptr};
  kind.parse = [parse](StepCursor& in) -> StepData { return parse(in); };
  kind.run = [run](StepRun& state, const StepData& data) {
    return run(state, std::get<Data>(data));
  };
  return kind;
}

// Every kind, in the order of the reference.
const std::vector<StepKind>& StepTable();

// The kind whose keyword is the longest start of words (after "expect", "no" and "not" are the
// same word); *length: how many words the keyword took. Null when none is.
const StepKind* FindStepKind(const std::vector<std::string>& words, size_t* length);

}  // namespace sandbox
