// The Windows test programs end with no thread but their main one: what GoogleTest keeps per
// thread ends with the tests' thread, and a thread a test leaves running fails the program by
// name instead of crashing it at its exit now and then (platform/windows/TestMain.cpp). Each case
// runs this program again, one helper test in it, and reads how that process ended.
#ifdef _WIN32
#include <windows.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Ended {
  DWORD status = 0xFFFFFFFF;
  std::string output;
};

// This program with only the helper test of that name, its output gathered.
Ended RunHelper(const std::string& name) {
  Ended ended;
  char self[MAX_PATH] = {};
  if (!GetModuleFileNameA(nullptr, self, MAX_PATH)) return ended;
  const std::string log = std::string(self) + "." + name + ".log";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE out = CreateFileA(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return ended;
  std::string command = "\"" + std::string(self) +
                        "\" --gtest_also_run_disabled_tests --gtest_filter=TestProgramHelper." +
                        name;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = out;
  PROCESS_INFORMATION process{};
  if (CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process)) {
    WaitForSingleObject(process.hProcess, 60000);
    GetExitCodeProcess(process.hProcess, &ended.status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(out);
  std::ifstream file(log);
  std::stringstream text;
  text << file.rdbuf();
  ended.output = text.str();
  return ended;
}

DWORD WINAPI SleepForever(void*) {
  Sleep(INFINITE);
  return 0;
}

// The helpers, run only by the cases below.
TEST(TestProgramHelper, DISABLED_UsesEveryPerThreadValue) {
  SCOPED_TRACE("a trace is kept per thread");
  EXPECT_NONFATAL_FAILURE(ADD_FAILURE() << "expected", "expected");
}

TEST(TestProgramHelper, DISABLED_LeavesAThreadRunning) {
  const HANDLE thread = CreateThread(nullptr, 0, SleepForever, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  CloseHandle(thread);
}

TEST(TestProgram, PerThreadValuesLeaveNoThreadRunningAtTheExit) {
  const Ended ended = RunHelper("DISABLED_UsesEveryPerThreadValue");
  EXPECT_EQ(ended.status, 0u) << ended.output;
  EXPECT_NE(ended.output.find("[  PASSED  ] 1 test."), std::string::npos) << ended.output;
  EXPECT_EQ(ended.output.find("still runs"), std::string::npos) << ended.output;
}

TEST(TestProgram, AThreadLeftRunningFailsTheProgramByName) {
  const Ended ended = RunHelper("DISABLED_LeavesAThreadRunning");
  EXPECT_EQ(ended.status, 1u) << ended.output;
  EXPECT_NE(ended.output.find("[  PASSED  ] 1 test."), std::string::npos) << ended.output;
  EXPECT_NE(ended.output.find("still runs after the tests"), std::string::npos) << ended.output;
}

}  // namespace
#endif
