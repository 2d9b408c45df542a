#include "sandbox/soak/SoakWatchdog.h"

#include <unistd.h>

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
volatile sig_atomic_t g_reported = 0;

void WriteAll(const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t written = write(STDERR_FILENO, text, left);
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
  for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, OnFatalSignal);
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
  m_changed.notify_all();
  m_thread.join();
}

void SoakWatchdog::Arm(const std::string& position) {
  SetSoakCrashPosition(position);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_armed = true;
    m_position = position;
    m_deadline = std::chrono::steady_clock::now() +
                 std::chrono::duration_cast<std::chrono::steady_clock::duration>(m_limit);
  }
  m_changed.notify_all();
}

void SoakWatchdog::Disarm() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_armed = false;
}

void SoakWatchdog::Watch() {
  std::unique_lock<std::mutex> lock(m_mutex);
  while (!m_stop) {
    if (!m_armed) {
      m_changed.wait(lock);
      continue;
    }
    const auto deadline = m_deadline;
    if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout && m_armed &&
        m_deadline == deadline && !m_stop) {
      std::fprintf(stderr, "\nsoak: HANG: a step ran for more than %.1f s at %s\n", m_limit.count(),
                   m_position.c_str());
      std::fflush(stderr);
      std::_Exit(kSoakHangStatus);
    }
  }
}

}  // namespace sandbox
