/*
 * Starts and ends the processes the play-window tests depend on. Each child is forked with its
 * output sent to a log file, then polled without blocking until it exits or the caller's patience
 * runs out. The virtual display and the xdotool calls are built on that: the display reports its
 * number through a pipe the child inherits, and that number becomes the DISPLAY value for later
 * children.
 */
#include "tests/playwindow/XSession.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace xsession {

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             const std::string& log, int keepFd) {
  // The parent returns here, also when fork fails and leaves -1, which Running treats as not
  // running. What follows runs in the child alone.
  m_pid = fork();
  if (m_pid != 0) return;
  // putenv keeps the pointer it is given, hence the copy.
  for (const std::string& assignment : environment) putenv(strdup(assignment.c_str()));
  const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out >= 0) {
    dup2(out, 1);
    dup2(out, 2);
  }
  // Descriptors inherited from the test are closed, so that the child does not hold other pipes or
  // connections open.
  for (int fd = 3; fd < 256; ++fd) {
    if (fd != keepFd && fd != out) close(fd);
  }
  if (out >= 0 && out != keepFd) close(out);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // execv returns only on failure and searches no PATH. _exit skips the exit handlers and buffered
  // output copied from the test process.
  execv(args[0], args.data());
  _exit(127);
}

bool Child::Running() {
  if (m_pid <= 0 || m_done) return false;
  int status = 0;
  // A successful waitpid reaps the child, so the status is stored and m_done prevents a second
  // wait on that pid.
  if (waitpid(m_pid, &status, WNOHANG) != m_pid) return true;
  m_done = true;
  m_status = status;
  return false;
}

std::optional<int> Child::Wait(std::chrono::milliseconds patience) {
  const Clock::time_point end = Clock::now() + patience;
  while (Running() && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Still running and killed by a signal both give nothing.
  if (!m_done || !WIFEXITED(m_status)) return std::nullopt;
  return WEXITSTATUS(m_status);
}

void Child::Stop() {
  if (!Running()) return;
  kill(m_pid, SIGTERM);
  if (!Wait(std::chrono::milliseconds(2000))) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &m_status, 0);
    m_done = true;
  }
}

VirtualDisplay StartVirtualDisplay(const char* xvfb, const std::string& log) {
  VirtualDisplay display;
  int fds[2];
  if (pipe(fds) != 0) return display;
  display.server = std::make_unique<Child>(
      std::vector<std::string>{xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                               "1024x768x24", "-nolisten", "tcp", "-noreset"},
      std::vector<std::string>{}, log, fds[1]);
  // With the parent's copy closed, only the server holds the write end.
  close(fds[1]);
  // Xvfb writes the display's number once it takes connections.
  std::string number;
  // Reads must not block, or the loop could not notice the patience running out or the server
  // ending.
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  for (const Clock::time_point end = Clock::now() + kPatience;
       Clock::now() < end && number.find('\n') == std::string::npos && display.server->Running();) {
    char buffer[16];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n > 0) number.append(buffer, static_cast<size_t>(n));
    if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  close(fds[0]);
  // The line break marks the number as complete, as it may arrive in pieces: "9" then "9\n" gives
  // ":99".
  if (number.find('\n') != std::string::npos)
    display.name = ":" + number.substr(0, number.find('\n'));
  return display;
}

std::optional<int> RunXdotool(const char* xdotool, const std::string& display,
                              const std::vector<std::string>& arguments, const std::string& log) {
  std::vector<std::string> argv{xdotool};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // A tool that outlasts the patience is stopped by its destructor on return.
  Child tool(argv, {"DISPLAY=" + display, "LC_ALL=C.UTF-8"}, log);
  return tool.Wait(kPatience);
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace xsession
