// A scenario: the steps of a sandbox run, read from a text file of one step a line.
//
//   # the leader expels a member
//   as leader
//   start
//   toggle
//   expect window 10000 visible
//   rightclick member "白衣剑客"
//   menu 12002
//   expect box "逐出氏族"
//   answer yes
//   expect sent 1036 u32=10035
//   screenshot expelled
//
// ParseScenario turns the text into steps or into errors that name their line. Each line's first
// words name its kind, a row of the step table (StepTable.h), whose parser reads the rest into the
// step's typed data (StepData.h); quoted texts are converted from UTF-8 to GBK, the module's
// encoding, so a text GBK cannot write is an error of the file, not of the run.
#pragma once

#include <string>
#include <vector>

#include "sandbox/scenario/StepData.h"

namespace sandbox {

struct StepKind;

struct Step {
  const StepKind* kind = nullptr;  // its row of the step table
  int line = 0;                    // 1-based line of the file
  std::string source;              // the line as written, without its comment
  StepData data;

  // The kind's keyword ("click", "expect sent"); "" for a step without a kind.
  const std::string& Keyword() const;
};

struct ScenarioError {
  int line;
  std::string message;
};

struct Scenario {
  std::string name;  // the file name without folders and extension
  std::vector<Step> steps;
};

struct ParsedScenario {
  Scenario scenario;
  std::vector<ScenarioError> errors;  // empty: the scenario can run
  bool ok() const { return errors.empty(); }
};

ParsedScenario ParseScenario(const std::string& text, const std::string& name);
// Reads and parses a file; an unreadable file is one error on line 0.
ParsedScenario LoadScenarioFile(const std::string& path);

}  // namespace sandbox
