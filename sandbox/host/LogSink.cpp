/*
 * Records each host log line first, then prints it as UTF-8 and passes it to the listener.
 * Searches scan the recorded GBK bytes, not the printed form.
 */
#include "sandbox/host/LogSink.h"

#include "sandbox/host/GbkCodec.h"

namespace sandbox {

void LogSink::Write(const char* text, uint32_t colour, int channel, int flags, int show, int keep) {
  m_lines.push_back(LogLine{text ? text : "", colour, channel, flags, show, keep});
  const LogLine& line = m_lines.back();
  if (!m_quiet && m_stream) {
    std::string shown = GbkToUtf8ForDisplay(line.text);
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) shown.pop_back();
    // Only the low 24 bits are shown: 0xFF102030 prints as 102030.
    std::fprintf(m_stream, "[host log %06X] %s\n", static_cast<unsigned>(colour & 0xFFFFFF),
                 shown.c_str());
    std::fflush(m_stream);
  }
  // A copy: the listener may write again, which may move the stored lines.
  if (m_listener) m_listener(LogLine(line));
}

bool LogSink::Contains(const std::string& text) const { return CountContaining(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice counts once, and an empty text
// matches every line.
size_t LogSink::CountContaining(const std::string& text) const {
  size_t count = 0;
  for (const LogLine& line : m_lines) {
    if (line.text.find(text) != std::string::npos) ++count;
  }
  return count;
}

}  // namespace sandbox
