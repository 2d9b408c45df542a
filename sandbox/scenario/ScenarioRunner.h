// Runs a scenario's steps against a sandbox session and checks its expectations: each step's row
// of the step table (StepTable.h) performs it, and its role says what the runner does around it.
//
// Actions (start, toggle, click, answer, push, ...) drive the module the way the host and the
// player do, and the expectations after one look at what it caused; after each one the network
// settles (the server's answers are delivered tick by tick
// until nothing waits) unless the scenario turned that off with "autotick off". A failed action
// (a control that is not shown, a box that is not open, a module that does not start) ends the
// run; a failed expectation is reported with its line and what the sandbox saw instead, and the
// run goes on. Either makes the run fail.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "sandbox/scenario/Scenario.h"

namespace sandbox {

class SandboxSession;

struct RunOptions {
  std::string outDir;  // where pictures and transcript.txt go, cleared of an earlier run's first;
                       // empty: nowhere
  bool pictureEveryStep = false;     // a picture after every action, not only on "screenshot"
  std::ostream* progress = nullptr;  // "step i of n", pictures written, failures
};

struct RunResult {
  int stepCount = 0;
  int stepsRun = 0;
  int expectationsPassed = 0;
  int expectationsFailed = 0;
  bool stopped = false;               // an action failed and the run ended there
  std::vector<std::string> pictures;  // paths written, in order
  std::vector<std::string> failures;  // "line 12: expect ...: what was seen"
  std::string transcriptPath;         // empty when none was written
  bool ok() const { return failures.empty(); }
};

class ScenarioRunner {
 public:
  ScenarioRunner(SandboxSession& session, RunOptions options);

  RunResult Run(const Scenario& scenario);

 private:
  void UpdateStatus(const std::string& scenarioName, int index, int count);

  SandboxSession& m_session;
  RunOptions m_options;
};

// A picture name made from a step: "click-10000-10020", "answer-yes".
std::string PictureNameFor(const Step& step);

// Removes from dir what an earlier run left there: its numbered pictures (NN-name.png, and the
// play window's play-NN.png) and its transcript.txt; nothing else. Answers how many files went.
int ClearEarlierRun(const std::string& dir);

}  // namespace sandbox
