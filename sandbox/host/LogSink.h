// The host's log: keeps every line the module writes, in order, with its colour and the four
// numbers that came with it, and shows it (standard error by default).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/HostScripts.h"

namespace sandbox {

struct LogLine {
  std::string text;  // GBK, as written
  uint32_t colour;   // 0xRRGGBB
  int channel;
  int flags;
  int show;
  int keep;
};

class LogSink final : public ILogSink {
 public:
  using Listener = std::function<void(const LogLine&)>;

  LogSink() = default;
  LogSink(const LogSink&) = delete;
  LogSink& operator=(const LogSink&) = delete;
  ~LogSink() = default;

  // ILogSink. A null text is kept as an empty line.
  void Write(const char* text, uint32_t colour, int channel, int flags, int show,
             int keep) override;

  // Where lines are shown: standard error (UTF-8) unless quiet or sent to another stream.
  void SetQuiet(bool quiet) { m_quiet = quiet; }
  void SetStream(std::FILE* stream) { m_stream = stream; }
  // Called with every line, quiet or not.
  void SetListener(Listener listener) { m_listener = std::move(listener); }

  const std::vector<LogLine>& Lines() const { return m_lines; }
  size_t Count() const { return m_lines.size(); }
  // Whether a line holds text (GBK bytes), and how many do.
  bool Contains(const std::string& text) const;
  size_t CountContaining(const std::string& text) const;
  // The last line, or null before the first.
  const LogLine* Last() const { return m_lines.empty() ? nullptr : &m_lines.back(); }
  void Clear() { m_lines.clear(); }

 private:
  std::vector<LogLine> m_lines;
  bool m_quiet = false;
  std::FILE* m_stream = stderr;
  Listener m_listener;
};

}  // namespace sandbox
