// Runs scenarios the way kinhall-sandbox does: a fresh sandbox session on the built module
// library (loaded with dlopen, started through getKinhallInstance), then the runner.
#pragma once

#include <string>
#include <vector>

#include "sandbox/scenario/ScenarioRunner.h"
#include "sandbox/session/SandboxSession.h"

namespace e2e {

// A session on the built Kinhall library and the project's data folder.
sandbox::SessionOptions ModuleSession();
// A scenario file of data/Scenarios.
std::string ScenarioPath(const std::string& fileName);

// Parses and runs a scenario text; a text with errors fails the current test and runs nothing.
sandbox::RunResult RunText(const std::string& text, const std::string& outDir = {});
// everyStep: a picture after every action, as kinhall-sandbox takes them for the tour.
sandbox::RunResult RunFile(const std::string& path, const std::string& outDir = {},
                           bool everyStep = false);

// The failures of a run, one a line, for test messages.
std::string Failures(const sandbox::RunResult& result);

// What happened in a transcript, without what the runner and the play window say about their
// own steps and pictures: the messages both ways, character data, log lines, notices, boxes and
// the server's notes.
std::vector<std::string> WhatHappened(const std::vector<std::string>& transcript);

// A folder of its own for one test in one process (other builds may run the same test at the
// same time), made empty at construction and removed with everything in it at destruction.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name);
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();
  const std::string& Path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

}  // namespace e2e
