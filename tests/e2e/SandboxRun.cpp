/*
 * Parses a scenario from text or from a file, runs it on a sandbox session and hands back the
 * result. Both entry points meet in Run, which turns parse errors into test failures before any
 * session exists. The session ends with the call, so a caller learns what happened from the
 * RunResult alone. Tests that need the session afterwards build their own from ModuleSession.
 */
#include "tests/e2e/SandboxRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace e2e {

namespace {

sandbox::RunResult Run(const sandbox::ParsedScenario& parsed, const std::string& outDir,
                       bool everyStep) {
  for (const sandbox::ScenarioError& error : parsed.errors) {
    ADD_FAILURE() << parsed.scenario.name << ":" << error.line << ": " << error.message;
  }
  // The test has failed by now, so the empty result needs no failures of its own.
  if (!parsed.ok()) return sandbox::RunResult{};
  sandbox::SandboxSession session(ModuleSession());
  sandbox::ScenarioRunner runner(session, sandbox::RunOptions{outDir, everyStep, nullptr});
  return runner.Run(parsed.scenario);
}

}  // namespace

sandbox::SessionOptions ModuleSession() {
  return sandbox::SessionOptions{KINHALL_MODULE_PATH, KINHALL_TEST_DATA_DIR, false};
}

std::string ScenarioPath(const std::string& fileName) {
  return std::string(KINHALL_TEST_DATA_DIR) + "/Scenarios/" + fileName;
}

sandbox::RunResult RunText(const std::string& text, const std::string& outDir) {
  return Run(sandbox::ParseScenario(text, "inline"), outDir, false);
}

sandbox::RunResult RunFile(const std::string& path, const std::string& outDir, bool everyStep) {
  return Run(sandbox::LoadScenarioFile(path), outDir, everyStep);
}

std::string Failures(const sandbox::RunResult& result) {
  std::string text;
  for (const std::string& failure : result.failures) text += failure + "\n";
  return text;
}

ScratchFolder::ScratchFolder(const std::string& name)
    : m_path(testing::TempDir() + "kinhall-e2e-" + std::to_string(getpid()) + "-" + name) {
  // The error_code overloads do not throw, which matters most in the destructor, where an
  // exception would end the process.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
  std::filesystem::create_directories(m_path, ignored);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> WhatHappened(const std::vector<std::string>& transcript) {
  std::vector<std::string> happened;
  for (const std::string& line : transcript) {
    // A match counts at the start of the line, so "box " inside a longer message keeps nothing;
    // order is preserved.
    for (const char* start : {"send ", "recv ", "char ", "log [", "notice ", "box ", "server: "}) {
      if (line.rfind(start, 0) == 0) {
        happened.push_back(line);
        break;
      }
    }
  }
  return happened;
}

}  // namespace e2e
