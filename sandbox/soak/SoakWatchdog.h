// The soak's guards: a hang watchdog and the crash report. Both print where the soak was (the seed,
// the event, the command that replays it), so that a session that hangs or crashes can be run
// again exactly.
//
//   SoakWatchdog watchdog(5.0);
//   watchdog.Arm("seed 17, event 433 (click 10000/10020); replay: kinhall-sandbox --soak 17 434");
//   ... the step ...
//   watchdog.Disarm();
//
// A step armed for longer than the limit is a failure: the watchdog's thread prints the position
// and ends the process with status 3 (the step cannot be stopped from outside it). The thread only
// measures time; it never touches the module or the host. Arming costs a lock and a clock
// reading, no wake-up: the thread looks every tenth of the limit.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace sandbox {

constexpr int kSoakHangStatus = 3;

class SoakWatchdog {
 public:
  explicit SoakWatchdog(double limitSeconds);
  SoakWatchdog(const SoakWatchdog&) = delete;
  SoakWatchdog& operator=(const SoakWatchdog&) = delete;
  ~SoakWatchdog();

  // A step begins; position says where (printed on a hang and on a crash).
  void Arm(const std::string& position);
  void Disarm();
  double LimitSeconds() const { return m_limit.count(); }

 private:
  void Watch();

  const std::chrono::duration<double> m_limit;
  std::mutex m_mutex;
  std::condition_variable m_stopping;
  bool m_armed = false;
  bool m_stop = false;
  std::chrono::steady_clock::time_point m_deadline;  // of the step armed
  std::string m_position;
  std::thread m_thread;
};

// From now on a fatal signal or a sanitizer's report also prints the position armed last.
void ReportSoakPositionOnCrash();
// The position the crash report prints (also set by SoakWatchdog::Arm).
void SetSoakCrashPosition(const std::string& position);

}  // namespace sandbox
