// Runs a scenario's steps against a sandbox session and checks its expectations.
//
// Actions (start, toggle, click, answer, push, ...) drive the module the way the host and the
// player do, and the expectations after one look at what it caused; after each one the network
// settles (the server's answers are delivered tick by tick
// until nothing waits) unless the scenario turned that off with "autotick off". A failed action
// (a control that is not shown, a box that is not open, a module that does not start) ends the
// run; a failed expectation is reported with its line and what the sandbox saw instead, and the
// run goes on. Either makes the run fail.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "host/Win32.h"
#include "sandbox/scenario/Scenario.h"

class XWindow;

namespace sandbox {

class Actor;
class ClanStatePart;
class SandboxSession;

struct RunOptions {
  std::string outDir;                // where pictures and transcript.txt go; empty: nowhere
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
  struct Outcome {
    bool ok = true;
    std::string message;  // why it failed
  };
  static Outcome Failed(std::string message) { return Outcome{false, std::move(message)}; }

  Outcome Perform(const Step& step);
  Outcome Check(const Step& step);

  // actions
  Outcome ActAs(const Step& step);
  Outcome GrowClan(const Step& step);
  Outcome ClickPath(const std::vector<int>& path, int button);
  Outcome ClickPoint(POINT pt, int button);
  Outcome ClickRow(const Step& step, int button);
  Outcome ChooseMenuItem(const Step& step);
  Outcome TypeText(const Step& step);
  Outcome Answer(const Step& step);
  Outcome Pick(const Step& step);
  Outcome Push(const Step& step);
  Outcome PushTo(const Step& step);
  Outcome Screenshot(const std::string& name);

  // checks
  Outcome ExpectSent(const Step& step);
  Outcome ExpectNotSent(const Step& step);
  Outcome ExpectReceived(const Step& step);
  Outcome ExpectWindow(const Step& step);
  Outcome ExpectText(const Step& step);
  Outcome ExpectLog(const Step& step, bool present);
  Outcome ExpectNotice(const Step& step, bool present);
  Outcome ExpectBox(const Step& step, bool present);
  Outcome ExpectMember(const Step& step);
  Outcome ExpectTitle(const Step& step, bool present);
  Outcome ExpectPart13(const Step& step, bool told);

  // The character a step names, or null (with why) when it is not in the scene; PushTo may add
  // a player of the server's world to the scene.
  Actor* CharacterFor(const Step& step, bool addFromWorld, std::string* why);

  // Steps that act on the module or play the player; what they cause is what the expectations
  // after them look at.
  static bool Acts(StepKind kind);
  void StartExpectationWindow();
  XWindow* Resolve(const std::vector<int>& path) const;
  std::string DescribeSentSince(size_t from) const;
  void UpdateStatus(int index, int count);
  void Say(const std::string& line);

  SandboxSession& m_session;
  RunOptions m_options;
  std::string m_scenarioName;
  bool m_autoTick = true;
  int m_pictureCount = 0;
  RunResult* m_result = nullptr;
  // Where each kind of expectation looks from: the last acting step, or past the item the last
  // match consumed since.
  size_t m_sentFrom = 0;
  size_t m_receivedFrom = 0;
  size_t m_logFrom = 0;
  size_t m_noticeFrom = 0;
  // Per character's part 13: the calls recorded when the window started (none for a character
  // that came since).
  std::map<const ClanStatePart*, size_t> m_part13From;
};

// A picture name made from a step: "click-10000-10020", "answer-yes".
std::string PictureNameFor(const Step& step);

}  // namespace sandbox
