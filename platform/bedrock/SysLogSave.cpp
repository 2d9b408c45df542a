// Bedrock's system log: keeps every saved text, and echoes it to standard error.
#include <cstdio>

#include "platform/bedrock/SysLog.h"

namespace {
std::vector<std::string>& Texts() {
  static std::vector<std::string> texts;
  return texts;
}
}  // namespace

extern "C" void KH_CDECL SysLogSave(const char* text) {
  if (!text) return;
  Texts().emplace_back(text);
  std::fprintf(stderr, "[syslog] %s\n", text);
}

const std::vector<std::string>& SysLogTexts() { return Texts(); }

void ClearSysLog() { Texts().clear(); }
