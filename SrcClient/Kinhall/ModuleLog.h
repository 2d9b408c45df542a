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

// Stores the sink when none is stored yet.
void Attach(ILogSink* sink);
// Forgets the sink, so a later start with another host attaches that host's sink.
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
