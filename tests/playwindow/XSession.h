// What the play-window tests share: a child process (the virtual X server, the program, xdotool),
// a virtual display to run on, and the files the children write.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace xsession {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kPatience{15};  // for the display, the window, each state

// A child process with its output in a file, ended (politely, then not) when it goes.
// environment's assignments are added to this process's environment; keepFd stays open in it.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
        const std::string& log, int keepFd = -1);
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { Stop(); }

  bool Running();
  // The exit status once it ended by itself within the patience, else nothing.
  std::optional<int> Wait(std::chrono::milliseconds patience);
  void Stop();

 private:
  pid_t m_pid = -1;
  bool m_done = false;
  int m_status = 0;
};

// A virtual X server of 1024 x 768 x 24 on a free display; name is ":N", empty when it did not
// start within the patience (its log says why).
struct VirtualDisplay {
  std::unique_ptr<Child> server;
  std::string name;
};
VirtualDisplay StartVirtualDisplay(const char* xvfb, const std::string& log);

// xdotool with arguments on the display, in a UTF-8 locale whatever this machine's (it reads
// the Chinese it types as multi-byte text); its exit status, nothing when it did not end.
std::optional<int> RunXdotool(const char* xdotool, const std::string& display,
                              const std::vector<std::string>& arguments, const std::string& log);

std::string ReadFile(const std::string& path);

}  // namespace xsession
