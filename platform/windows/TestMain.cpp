// The main of the Windows test programs, in place of GoogleTest's own.
//
// On Windows GoogleTest keeps its per-thread values (SCOPED_TRACE's, the reporter behind
// EXPECT_NONFATAL_FAILURE) in a registry that starts a thread for each thread using them, to wait
// for that thread's end. The main thread ends only with the process, so a watcher of the main
// thread still waits when the process exits, and Wine, ending that thread while it ends the
// process, crashed the process now and then after all its tests had passed. Here the tests run on
// a thread of their own: when it ends, its watchers end too, and the process exits with no other
// thread. A thread started since main began and still running then is a fault of the program's,
// named and failed, not a crash left to chance.
#include <windows.h>
// after windows.h
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr DWORD kThreadsEndWithinMs = 5000;

struct TestRun {
  int argc;
  char** argv;
  int result;
};

DWORD WINAPI RunTests(void* parameter) {
  TestRun* run = static_cast<TestRun*>(parameter);
  testing::InitGoogleTest(&run->argc, run->argv);
  run->result = RUN_ALL_TESTS();
  return 0;
}

// The process's threads other than the calling one.
std::vector<DWORD> OtherThreads() {
  std::vector<DWORD> threads;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return threads;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId() &&
        entry.th32ThreadID != GetCurrentThreadId()) {
      threads.push_back(entry.th32ThreadID);
    }
  }
  CloseHandle(snapshot);
  return threads;
}

// Waits, within the limit, for the other threads to end but those of before (the system's own,
// such as the loader's workers, which are there before main and may idle on); answers those still
// running.
std::vector<DWORD> AwaitOtherThreads(const std::vector<DWORD>& before) {
  const DWORD start = GetTickCount();
  std::vector<DWORD> running;
  for (DWORD id : OtherThreads()) {
    if (std::find(before.begin(), before.end(), id) != before.end()) continue;
    const HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, id);
    if (!thread) continue;  // ended meanwhile
    const DWORD spent = GetTickCount() - start;
    const DWORD left = spent < kThreadsEndWithinMs ? kThreadsEndWithinMs - spent : 0;
    if (WaitForSingleObject(thread, left) != WAIT_OBJECT_0) running.push_back(id);
    CloseHandle(thread);
  }
  return running;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<DWORD> before = OtherThreads();
  TestRun run{argc, argv, 1};
  // The tests get the stack the main thread has (the program's reserve).
  const HANDLE tests = CreateThread(nullptr, 0, RunTests, &run, 0, nullptr);
  if (!tests) {
    std::fprintf(stderr, "error: no thread for the tests (error %lu)\n", GetLastError());
    return 1;
  }
  WaitForSingleObject(tests, INFINITE);
  CloseHandle(tests);
  const std::vector<DWORD> running = AwaitOtherThreads(before);
  if (!running.empty()) {
    for (DWORD id : running) {
      std::fprintf(stderr, "error: thread %lu still runs after the tests\n", id);
    }
    return 1;
  }
  return run.result;
}
