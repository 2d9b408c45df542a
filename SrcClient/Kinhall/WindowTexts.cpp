#include "SrcClient/Kinhall/WindowTexts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "widgets/GbkChar.h"

namespace {

// Cuts text (length bytes, the kept part of a longer text) so that it does not end in the middle
// of a double-byte character: a lead byte that ends the kept bytes lost its trail byte to the cut.
void TrimHalfCharacter(char* text, size_t length) {
  const int n = static_cast<int>(length);
  int i = 0;
  while (i < n) {
    const int step = GbkCharLength(text, i, n);
    if (step == 1 && i + 1 == n && IsGbkLeadByte(static_cast<unsigned char>(text[i]))) break;
    i += step;
  }
  text[i] = '\0';
}

}  // namespace

std::string LevelText(int tier, int level) {
  if (level == -1) return "?";
  char text[16];
  if (tier == kLevelTierBase && level <= kLevelTierLimit) {
    std::snprintf(text, sizeof text, "%3d", level);
    return text;
  }
  if (tier == kLevelTierAbove && level > kLevelTierLimit) {
    std::snprintf(text, sizeof text, "%3d", level - kLevelTierLimit);
    return text;
  }
  return std::string();
}

char* FormatBounded(char* buffer, size_t size, const char* format, ...) {
  if (!buffer || size == 0) return buffer;
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  if (written < 0) {
    buffer[0] = '\0';
  } else if (static_cast<size_t>(written) >= size) {
    TrimHalfCharacter(buffer, size - 1);
  }
  return buffer;
}
