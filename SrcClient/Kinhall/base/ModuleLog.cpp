#include "SrcClient/Kinhall/base/ModuleLog.h"

#include <cstdarg>
#include <cstdio>

#include "SrcClient/Texts/GbkTexts.h"
#include "host/HostScripts.h"
#include "host/Win32.h"

namespace {

// The single log record of the module; it exists before the entry point is first called.
struct LogRecord {
  ILogSink* sink = nullptr;
  bool attached = false;
  bool leftOver = false;  // the module that attached the sink was released
};

LogRecord g_log;

void WriteLine(uint32_t colour, const char* text) {
  if (g_log.sink) {
    g_log.sink->Write(text, colour, 9, 0, 1, 1);
    return;
  }
  OutputDebugStringA(text);
  OutputDebugStringA("\r\n");
}

}  // namespace

namespace ModuleLog {

void Attach(ILogSink* sink) {
  if (!g_log.sink || g_log.leftOver) g_log.sink = sink;
  g_log.leftOver = false;
  g_log.attached = true;
}

void MarkLeftOver() { g_log.leftOver = true; }

bool IsLeftOver() { return g_log.leftOver; }

void Detach() { g_log = LogRecord{}; }

bool IsAttached() { return g_log.attached; }

void Printf(uint32_t colour, const char* format, ...) {
  if (!format) return;
  char line[2048];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n < 0) return;
  WriteLine(colour, line);
}

void ConversionError(int line, const char* sourceName) {
  Printf(kColourConversion, gbk::kLogMessageConvertError, line, sourceName ? sourceName : "");
}

}  // namespace ModuleLog
