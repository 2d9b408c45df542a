// kinhall-sandbox: the game client without the game. Loads the clan module from its shared
// library, gives it the sandbox host and the simulated clan server, and runs scenario files;
// without arguments it opens the play window where a display is present (sandbox/play/), else it
// runs the bundled tour and writes a picture after every action.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "sandbox/play/Play.h"
#include "sandbox/play/PlayWindow.h"
#include "sandbox/scenario/Scenario.h"
#include "sandbox/scenario/ScenarioRunner.h"
#include "sandbox/scenario/StepReference.h"
#include "sandbox/session/SandboxSession.h"
#include "sandbox/soak/SoakRun.h"
#include "sandbox/soak/SoakWatchdog.h"

namespace {

// Goes to stdout for --help and to stderr after some argument errors. The exit statuses it
// promises are the return values of main, RunSoaks and RunPlay, so a change there belongs here
// too.
const char kUsage[] =
    "usage: kinhall-sandbox [options] [scenario.scn ...]\n"
    "       kinhall-sandbox --play [--record FILE] [options] [scenario.scn]\n"
    "       kinhall-sandbox --soak SEED COUNT [--soak-seeds N] [--soak-trace]\n"
    "                       [--soak-fail-host P]\n"
    "  Runs each scenario against the module. Without scenarios: the play window where a\n"
    "  display is present, else the tour (<data>/Scenarios/tour.scn) with a picture after\n"
    "  every action.\n"
    "options:\n"
    "  --play          a window to play the clan windows in by hand (F1 shows the keys), after\n"
    "                  the scenario if one is named (else <data>/Scenarios/play.scn)\n"
    "  --record FILE   with --play: what the tester does is written into FILE as a scenario\n"
    "                  (from the start; Ctrl+R starts and stops it in the window)\n"
    "  --tour          the tour, also where a display is present\n"
    "  --module PATH   the module library (default: Kinhall.so beside this program)\n"
    "  --data DIR      the data root with Data/Scp and Scenarios (default: the project's data/)\n"
    "  --out DIR       where pictures and transcript.txt go (default: sandbox-out/<name>, a\n"
    "                  folder for each scenario, the tour and the play window); with several\n"
    "                  scenarios each gets DIR/<name>. A run first removes from its folder the\n"
    "                  pictures and transcript an earlier run left there\n"
    "  --every-step    a picture after every action step, not only on \"screenshot\"\n"
    "  --log           show the module's log lines as they come\n"
    "  --help          this text\n"
    "  --help-steps    the reference of every step (Markdown), as docs/scenarios.md shows it\n"
    "  --update-step-docs FILE\n"
    "                  writes that reference into FILE between its marker lines\n"
    "  --soak SEED COUNT\n"
    "                  COUNT random events through the module from SEED, checks after each;\n"
    "                  a failure names its seed and event and how to replay it\n"
    "  --soak-seeds N  with --soak: the seeds SEED to SEED + N - 1, one session each\n"
    "  --soak-trace    with --soak: print every event\n"
    "  --soak-step-limit SECONDS\n"
    "                  with --soak: a step running longer is a hang (default 5)\n"
    "  --soak-fail-host P\n"
    "                  with --soak: a failing host; while an event runs each service fails\n"
    "                  with probability P (0 to 1) when asked, and the server refuses requests\n"
    "                  with that probability, all drawn from the seed\n"
    "Exit status: 0 when every scenario passed, 1 when a step or expectation failed, 2 for\n"
    "bad arguments or scenario files with errors; for --soak 0 when every event held, 1 on a\n"
    "failure, 3 on a hang.\n";

// What the command line asked for. An empty string means the option was not given; main fills in
// the data root, while modulePath is handed on to the sessions as it is, empty or not.
struct Arguments {
  std::string modulePath;
  std::string dataRoot;
  // The base folder: main adds the scenario's name or "play" to it, unless --out was given and a
  // single run takes the folder itself.
  std::string outDir = "sandbox-out";
  bool outGiven = false;  // --out: one scenario writes into that folder itself
  bool everyStep = false;
  bool echoLog = false;
  std::string stepDocs;  // --update-step-docs
  bool play = false;
  std::string recordPath;
  bool tour = false;
  std::vector<std::string> scenarios;
  bool soak = false;
  uint64_t soakSeed = 0;
  int soakCount = 0;
  int soakSeeds = 1;
  bool soakTrace = false;
  // Seconds, handed to the one watchdog that all seeds share.
  double soakStepLimit = 5.0;
  double soakFailHost = 0;
};

// A whole number within [low, high], or false.
bool ParseNumber(const std::string& text, unsigned long long low, unsigned long long high,
                 unsigned long long* out) {
  // The largest 64-bit value, 18446744073709551615, has 20 digits, so longer texts are refused
  // unread, also when they only have leading zeros.
  if (text.empty() || text.size() > 20) return false;
  unsigned long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const unsigned long long digit = static_cast<unsigned long long>(c - '0');
    // Tests for overflow before it happens. With value at 1844674407370955161 a next digit 5 still
    // fits, as (max - 5) / 10 is that same number; for a 6 the quotient is one lower and the text
    // is refused.
    if (value > (~0ull - digit) / 10) return false;
    value = value * 10 + digit;
  }
  // On a refusal *out is left untouched, so a caller may read it only after true.
  if (value < low || value > high) return false;
  *out = value;
  return true;
}

// Reads the arguments from left to right and stops at the first bad one, having printed why; main
// then exits with 2. Whether options go together is checked later, in main. The two help options
// end the program on the spot, so arguments after them are not looked at.
bool ParseArguments(int argc, char** argv, Arguments* args) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument as the option's value, whatever it looks like: "--out --log" names a
    // folder "--log". It moves the loop's own index, so the value is not read again as an option.
    const auto value = [&](std::string* out) {
      if (i + 1 >= argc) {
        std::cerr << "kinhall-sandbox: " << arg << " needs a value\n";
        return false;
      }
      *out = argv[++i];
      return true;
    };
    if (arg == "--module") {
      if (!value(&args->modulePath)) return false;
    } else if (arg == "--data") {
      if (!value(&args->dataRoot)) return false;
    } else if (arg == "--out") {
      if (!value(&args->outDir)) return false;
      args->outGiven = true;
    } else if (arg == "--every-step") {
      args->everyStep = true;
    } else if (arg == "--log") {
      args->echoLog = true;
    } else if (arg == "--play") {
      args->play = true;
    } else if (arg == "--record") {
      if (!value(&args->recordPath)) return false;
    } else if (arg == "--tour") {
      args->tour = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else if (arg == "--help-steps") {
      std::cout << sandbox::StepReference();
      std::exit(0);
    } else if (arg == "--update-step-docs") {
      if (!value(&args->stepDocs)) return false;
    } else if (arg == "--soak") {
      std::string seed, count;
      unsigned long long number = 0;
      // Takes two arguments, the seed first; the order of the calls is the order on the command
      // line.
      if (!value(&seed) || !value(&count)) return false;
      // Every 64-bit seed is allowed, 0 included, so any seed that a failure prints can be given
      // back here.
      if (!ParseNumber(seed, 0, ~0ull, &number)) {
        std::cerr << "kinhall-sandbox: --soak needs a seed (a whole number), not " << seed << "\n";
        return false;
      }
      args->soakSeed = number;
      // The upper bound also keeps the number within an int for the cast below.
      if (!ParseNumber(count, 1, 100000000, &number)) {
        std::cerr << "kinhall-sandbox: --soak needs an event count from 1, not " << count << "\n";
        return false;
      }
      args->soakCount = static_cast<int>(number);
      args->soak = true;
    } else if (arg == "--soak-seeds") {
      std::string seeds;
      unsigned long long number = 0;
      if (!value(&seeds)) return false;
      if (!ParseNumber(seeds, 1, 1000000, &number)) {
        std::cerr << "kinhall-sandbox: --soak-seeds needs a count from 1, not " << seeds << "\n";
        return false;
      }
      args->soakSeeds = static_cast<int>(number);
    } else if (arg == "--soak-trace") {
      args->soakTrace = true;
    } else if (arg == "--soak-step-limit") {
      std::string limit;
      unsigned long long number = 0;
      if (!value(&limit)) return false;
      // Whole seconds up to an hour; ParseNumber takes digits only, so "2.5" is refused.
      if (!ParseNumber(limit, 1, 3600, &number)) {
        std::cerr << "kinhall-sandbox: --soak-step-limit needs seconds from 1, not " << limit
                  << "\n";
        return false;
      }
      args->soakStepLimit = static_cast<double>(number);
    } else if (arg == "--soak-fail-host") {
      std::string chance;
      if (!value(&chance)) return false;
      char* end = nullptr;
      const double p = std::strtod(chance.c_str(), &end);
      // An empty text needs its own test, since strtod then stops at the closing zero as it does
      // after a good number. Text left over, as in "0.5x", is refused by *end. The range is
      // written as a negated "inside" so that NaN, for which both comparisons are false, is
      // refused too.
      if (chance.empty() || *end != '\0' || !(p >= 0 && p <= 1)) {
        std::cerr << "kinhall-sandbox: --soak-fail-host needs a chance from 0 to 1, not " << chance
                  << "\n";
        return false;
      }
      args->soakFailHost = p;
    } else if (!arg.empty() && arg[0] == '-') {
      // Reached only after every known option was compared, so a new option must be added above
      // this branch. A lone "-" ends here as well.
      std::cerr << "kinhall-sandbox: unknown option " << arg << "\n" << kUsage;
      return false;
    } else {
      args->scenarios.push_back(arg);
    }
  }
  return true;
}

// Makes a path for printing. The overload with an error code does not throw for a failed lookup
// but gives an empty path, and then the text is printed as it came. Normalizing works on the text
// alone: "/work/out/../pics" becomes "/work/pics".
std::string Absolute(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
  return absolute.empty() ? path : absolute.lexically_normal().string();
}

// Writes the step reference into the document between its markers.
int UpdateStepDocs(const std::string& path) {
  std::stringstream content;
  {
    // The block closes the reader before the same path is opened for writing below. Binary mode on
    // both sides keeps the line endings of the document as they are.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::cerr << "kinhall-sandbox: cannot read " << path << "\n";
      return 2;
    }
    content << in.rdbuf();
  }
  std::string document = content.str();
  const std::string before = document;
  // The change is made in memory, so a document without markers is reported before the file is
  // opened and emptied.
  if (!sandbox::UpdateStepReference(&document)) {
    std::cerr << "kinhall-sandbox: " << path << " has no step reference markers:\n"
              << sandbox::kStepReferenceBegin << sandbox::kStepReferenceEnd;
    return 2;
  }
  // An up-to-date document is not written at all, so its modification time stays.
  if (document == before) {
    std::cout << path << ": the step reference is up to date\n";
    return 0;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Also catches a file that could not be opened, as writing to such a stream fails.
  if (!(out << document)) {
    std::cerr << "kinhall-sandbox: cannot write " << path << "\n";
    return 2;
  }
  std::cout << path << ": the step reference is rewritten\n";
  return 0;
}

// --soak: one session per seed; stops at the first failure and says how to replay it.
int RunSoaks(const Arguments& args, const std::string& dataRoot) {
  // Set up before the first session, so that a crash in any seed is covered; the watchdog likewise
  // outlives every session that points to it.
  sandbox::ReportSoakPositionOnCrash();
  sandbox::SoakWatchdog watchdog(args.soakStepLimit);
  long long events = 0;
  long long faults = 0;
  long long refusals = 0;
  for (int i = 0; i < args.soakSeeds; ++i) {
    sandbox::SoakOptions options;
    // Seeds follow one another: --soak 40 500 with --soak-seeds 3 runs 40, 41 and 42, with 500
    // events each.
    options.seed = args.soakSeed + static_cast<uint64_t>(i);
    options.count = args.soakCount;
    options.modulePath = args.modulePath;
    options.dataRoot = dataRoot;
    options.trace = args.soakTrace ? &std::cout : nullptr;
    options.watchdog = &watchdog;
    options.failHost = args.soakFailHost;
    const sandbox::SoakResult result = sandbox::RunSoak(options);
    events += result.eventsRun;
    faults += result.faults;
    refusals += result.refusals;
    if (!result.ok) {
      std::cout << "soak: FAILED at seed " << options.seed << ", event " << result.failedEvent
                << " (" << result.failedAction << "): " << result.failure << "\n"
                << "the session's last lines:\n";
      for (const std::string& line : result.transcriptTail) std::cout << "  " << line << "\n";
      // Events are numbered from 0 and the replay takes a count, so a failure at event 17 needs 18
      // events. The failing seed alone is enough, since each seed has a session of its own. The
      // failure chance is passed on because the faults are drawn from the seed as well.
      std::cout << "replay: "
                << sandbox::SoakReplayCommand(options.seed, result.failedEvent + 1,
                                              options.failHost)
                << " --soak-trace\n";
      return 1;
    }
    // With several seeds the line for each is left out unless tracing, and the totals at the end
    // speak for them.
    if (args.soakSeeds == 1 || args.soakTrace) {
      // std::hex stays set on the stream, so std::dec must follow the digest or the later counts
      // would come out in hexadecimal.
      std::cout << "soak: seed " << options.seed << ": " << result.eventsRun
                << " events held (digest " << std::hex << result.digest << std::dec << ")";
      if (options.failHost > 0) {
        std::cout << ", " << result.faults << " host faults, " << result.refusals << " refusals";
      }
      std::cout << "\n";
    }
    if (args.soakTrace) {
      for (const auto& [kind, count] : result.eventCounts) {
        std::cout << "  " << count << " " << kind << "\n";
      }
      for (const auto& [kind, count] : result.faultCounts) {
        std::cout << "  " << count << " faults: " << kind << "\n";
      }
    }
  }
  // Reached only when every seed held, since a failure returns from inside the loop.
  std::cout << "soak: " << args.soakSeeds << " seeds from " << args.soakSeed << ", " << events
            << " events";
  if (args.soakFailHost > 0) {
    std::cout << " (failing host: " << faults << " faults, " << refusals << " refusals)";
  }
  std::cout << ": every check held\n";
  return 0;
}

}  // namespace

// Picks one mode and runs it: the step reference, the soak, the play window, or scenario files
// with the tour as their default. The order of the tests decides which mode wins when several are
// asked for. The first two return from their own branch, while the play window can fall through to
// the tour when it cannot open.
int main(int argc, char** argv) {
  Arguments args;
  if (!ParseArguments(argc, argv, &args)) return 2;
  // Comes before the data root and the modes, as it needs neither module nor session; other
  // options beside it have no effect.
  if (!args.stepDocs.empty()) return UpdateStepDocs(args.stepDocs);
  const std::string dataRoot = args.dataRoot.empty() ? KINHALL_DEFAULT_DATA_DIR : args.dataRoot;
  if (args.soak) {
    if (!args.scenarios.empty() || args.play || args.tour) {
      std::cerr << "kinhall-sandbox: --soak runs no scenario files, no tour and no play window\n";
      return 2;
    }
    return RunSoaks(args, dataRoot);
  }
  if (!args.recordPath.empty() && !args.play) {
    std::cerr << "kinhall-sandbox: --record goes with --play\n" << kUsage;
    return 2;
  }
  if (args.play && (args.tour || args.scenarios.size() > 1)) {
    std::cerr << "kinhall-sandbox: --play takes one scenario at most, and no --tour\n" << kUsage;
    return 2;
  }
  // The window opens unasked only when neither the tour nor a scenario was named. Whether it was
  // built in and a display is present is asked last, only if that holds.
  const bool playByDefault = !args.tour && args.scenarios.empty() && sandbox::PlayWindowBuilt() &&
                             sandbox::DisplayPresent();
  if (args.play || playByDefault) {
    // The play window's pictures, recordings and bug reports have a folder of their own too.
    const std::string outDir = args.outGiven ? args.outDir : args.outDir + "/play";
    const sandbox::PlayOptions options{
        args.modulePath, dataRoot,
        outDir,          args.scenarios.empty() ? "" : args.scenarios.front(),
        args.echoLog,    args.recordPath};
    // RunPlay runs its opening scenario before it tries the window, so that scenario's output is
    // already there when kPlayNoWindow comes back.
    const int status = sandbox::RunPlay(options, sandbox::RunPlayWindow, std::cout);
    // Any other status is final. Without a window an explicit --play is an error, while a window
    // opened by default gives way to the tour.
    if (status != sandbox::kPlayNoWindow) return status;
    if (args.play) return 2;
    std::cout << "== no window: the tour instead\n";
  }
  // Decided by the empty list and not by args.tour, which only steers past the play window. It
  // must be read before the tour's own path is added.
  const bool tour = args.scenarios.empty();
  if (tour) {
    args.scenarios.push_back(dataRoot + "/Scenarios/tour.scn");
    args.everyStep = true;
  }

  // Every file is read first: a file with errors runs nothing.
  std::vector<sandbox::Scenario> scenarios;
  bool fileErrors = false;
  // Goes on after a file with errors, so one run lists the errors of all files.
  for (const std::string& path : args.scenarios) {
    sandbox::ParsedScenario parsed = sandbox::LoadScenarioFile(path);
    for (const sandbox::ScenarioError& error : parsed.errors) {
      std::cerr << path << ":" << error.line << ": " << error.message << "\n";
      fileErrors = true;
    }
    scenarios.push_back(std::move(parsed.scenario));
  }
  if (fileErrors) return 2;

  int pictures = 0;
  int passed = 0;
  int failed = 0;
  std::vector<std::string> failedScenarios;
  std::vector<std::string> transcripts;
  // Each scenario has a folder of its own (<out>/<name>), so that runs of different scenarios
  // do not mix; --out with one scenario names its folder.
  const bool ownFolders = scenarios.size() > 1 || !args.outGiven;
  for (const sandbox::Scenario& scenario : scenarios) {
    // With scenarios a and b, --out pics gives pics/a and pics/b; with a alone it gives pics.
    // Without --out, a goes to sandbox-out/a.
    const std::string outDir = ownFolders ? args.outDir + "/" + scenario.name : args.outDir;
    std::cout << "== " << scenario.name << " (" << scenario.steps.size() << " steps)\n";
    // A new session for each scenario, so none starts from what the one before left in it. It is
    // declared before the runner that refers to it and so is destroyed after it.
    sandbox::SandboxSession session(
        sandbox::SessionOptions{args.modulePath, dataRoot, args.echoLog});
    sandbox::ScenarioRunner runner(session,
                                   sandbox::RunOptions{outDir, args.everyStep, &std::cout});
    const sandbox::RunResult result = runner.Run(scenario);
    pictures += static_cast<int>(result.pictures.size());
    passed += result.expectationsPassed;
    failed += result.expectationsFailed;
    // An empty path means there is no transcript to name in the summary.
    if (!result.transcriptPath.empty()) transcripts.push_back(Absolute(result.transcriptPath));
    // A failed scenario does not stop the ones after it; it is only remembered for the result
    // line.
    if (!result.ok()) {
      failedScenarios.push_back(scenario.name);
      for (const std::string& failure : result.failures) {
        std::cout << "  failed: " << failure << "\n";
      }
    }
  }

  // The picture folder is the scenario's own when there was one, and the common folder above them
  // when there were several.
  std::cout << "\n== summary\n"
            << "pictures written: " << pictures << " in "
            << Absolute(scenarios.size() == 1 && ownFolders
                            ? args.outDir + "/" + scenarios.front().name
                            : args.outDir)
            << "\n";
  for (const std::string& transcript : transcripts)
    std::cout << "transcript: " << transcript << "\n";
  std::cout << "expectations: " << passed << " passed, " << failed << " failed\n";
  // The result follows the scenarios that were not ok and not the expectation counts, as a failed
  // step also fails a scenario.
  if (failedScenarios.empty()) {
    std::cout << "result: every scenario passed\n";
    return 0;
  }
  std::cout << "result: FAILED:";
  for (const std::string& name : failedScenarios) std::cout << " " << name;
  std::cout << "\n";
  return 1;
}
