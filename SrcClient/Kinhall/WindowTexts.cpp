#include "SrcClient/Kinhall/WindowTexts.h"

#include <cstdarg>
#include <cstdint>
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
  char text[kNumberTextSize];
  return FormatLevelText(text, sizeof text, tier, level);
}

char* FormatLevelText(char* buffer, size_t size, int tier, int level) {
  if (!buffer || size == 0) return buffer;
  if (level == -1) {
    buffer[0] = '?';
    buffer[size > 1 ? 1 : 0] = '\0';
    return buffer;
  }
  if (tier == kLevelTierBase && level <= kLevelTierLimit)
    return FormatDecimal(buffer, size, level, 3);
  if (tier == kLevelTierAbove && level > kLevelTierLimit) {
    return FormatDecimal(buffer, size, level - kLevelTierLimit, 3);
  }
  buffer[0] = '\0';
  return buffer;
}

char* FormatDecimal(char* buffer, size_t size, int value, int width) {
  if (!buffer || size == 0) return buffer;
  // The digits backwards, two at a time; the magnitude is taken unsigned, so INT_MIN has one.
  static const char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char digits[12];
  int count = 0;
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  while (magnitude >= 100) {
    const uint32_t pair = magnitude % 100;
    magnitude /= 100;
    digits[count++] = kPairs[2 * pair + 1];
    digits[count++] = kPairs[2 * pair];
  }
  if (magnitude >= 10) {
    digits[count++] = kPairs[2 * magnitude + 1];
    digits[count++] = kPairs[2 * magnitude];
  } else {
    digits[count++] = static_cast<char>('0' + magnitude);
  }
  if (value < 0) digits[count++] = '-';
  size_t out = 0;
  const size_t room = size - 1;
  for (int pad = width - count; pad > 0 && out < room; --pad) buffer[out++] = ' ';
  while (count > 0 && out < room) buffer[out++] = digits[--count];
  buffer[out] = '\0';
  return buffer;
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
