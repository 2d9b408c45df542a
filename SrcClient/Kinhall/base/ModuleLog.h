// The module's log: lines go to the host's log sink once one is attached, and to the debugger
// output before that.
#pragma once

#include <cstdint>

class ILogSink;

namespace ModuleLog {

enum : uint32_t {
  kColourLog = 0xFF0000,         // plain log lines
  kColourConversion = 0x7B0092,  // payloads that did not fit their message, packing overflows
};

// Stores the sink when none is stored yet, or when the stored one is left over from a module
// that was released; the sink stored is no longer left over.
void Attach(ILogSink* sink);
// The module was released: its sink stays, so the clan parts that outlive the module still log to
// the host, but it is left over and the next start's Attach puts its own host's sink in its place.
void MarkLeftOver();
bool IsLeftOver();
// Forgets the sink altogether (for test harnesses that log without a module).
void Detach();
bool IsAttached();

// One formatted line of at most 2047 bytes.
void Printf(uint32_t colour, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// "消息转换错误 %d,%s" with the line number and the base name of the source file that met a
// payload too short for its message.
void ConversionError(int line, const char* sourceName);

}  // namespace ModuleLog
