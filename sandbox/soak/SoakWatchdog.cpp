/*
 * Tells which step a soak was in when the process crashes or hangs. Arm records the position in
 * two places: a fixed buffer that the crash paths write out, and a string that the watching thread
 * prints once the deadline has passed. The buffer has no lock, because a signal handler cannot
 * wait for one; the string, deadline and flags are shared under m_mutex.
 */
#include "sandbox/soak/SoakWatchdog.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define KH_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define KH_SOAK_SANITIZED 1
#endif
#endif
#ifdef KH_SOAK_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace sandbox {

namespace {

// Read by the signal handler: a fixed buffer, always zero-terminated.
char g_position[512] = "the soak had not begun";
// Set before the first write, so a fault while reporting, or a sanitizer's callback followed by
// SIGABRT, prints no second report.
volatile sig_atomic_t g_reported = 0;

// Standard error without the C library's buffers, which a crash may have left in any state.
void WriteAll(const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
#ifdef _WIN32
    const int written = _write(2, text, static_cast<unsigned>(left));
#else
    const ssize_t written = write(STDERR_FILENO, text, left);
#endif
    // A write may take only part of the text, hence the loop; an error ends it, or it would spin
    // inside a dying process.
    if (written <= 0) return;
    text += written;
    left -= static_cast<size_t>(written);
  }
}

void ReportPosition() {
  if (g_reported) return;
  g_reported = 1;
  WriteAll("\nsoak: CRASH at ");
  WriteAll(g_position);
  WriteAll("\n");
}

extern "C" void OnFatalSignal(int signal) {
  ReportPosition();
  // With the default action back, the raise ends the process by the same signal, which its parent
  // can then see, instead of entering this handler again.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void SetSoakCrashPosition(const std::string& position) {
  const size_t length = std::min(position.size(), sizeof g_position - 1);
  std::memcpy(g_position, position.data(), length);
  g_position[length] = '\0';
}

void ReportSoakPositionOnCrash() {
  for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGILL}) std::signal(signal, OnFatalSignal);
#ifdef SIGBUS
  std::signal(SIGBUS, OnFatalSignal);
#endif
#ifdef KH_SOAK_SANITIZED
  __sanitizer_set_death_callback(ReportPosition);
#endif
}

SoakWatchdog::SoakWatchdog(double limitSeconds)
    : m_limit(limitSeconds), m_thread([this] { Watch(); }) {}

SoakWatchdog::~SoakWatchdog() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_stopping.notify_all();
  m_thread.join();
}

void SoakWatchdog::Arm(const std::string& position) {
  SetSoakCrashPosition(position);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_armed = true;
  m_position = position;
  m_deadline = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(m_limit);
}

void SoakWatchdog::Disarm() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_armed = false;
}

void SoakWatchdog::Watch() {
  // With a limit of 20 s it looks every 2 s, so a hang is reported roughly 20 to 22 s after Arm.
  const auto look = std::chrono::duration_cast<std::chrono::steady_clock::duration>(m_limit / 10);
  std::unique_lock<std::mutex> lock(m_mutex);
  while (!m_stop) {
    // The wait releases the mutex, so Arm and Disarm can get in; early wakes are harmless because
    // everything is checked again.
    m_stopping.wait_for(lock, look);
    if (m_stop || !m_armed || std::chrono::steady_clock::now() < m_deadline) continue;
    std::fprintf(stderr, "\nsoak: HANG: a step ran for more than %.1f s at %s\n", m_limit.count(),
                 m_position.c_str());
    std::fflush(stderr);
    // Skips destructors and exit handlers, which could block on the stuck step; stderr is
    // therefore flushed first.
    std::_Exit(kSoakHangStatus);
  }
}

}  // namespace sandbox
