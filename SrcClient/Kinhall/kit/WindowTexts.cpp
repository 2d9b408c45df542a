#include "SrcClient/Kinhall/kit/WindowTexts.h"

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
  return std::string(text, FormatLevelText(text, sizeof text, tier, level));
}

size_t FormatLevelText(char* buffer, size_t size, int tier, int level) {
  if (!buffer || size == 0) return 0;
  if (level == -1) {
    const size_t length = size > 1 ? 1 : 0;
    buffer[0] = '?';
    buffer[length] = '\0';
    return length;
  }
  if (tier == kLevelTierBase && level <= kLevelTierLimit) {
    return FormatDecimal(buffer, size, level, 3);
  }
  if (tier == kLevelTierAbove && level > kLevelTierLimit) {
    return FormatDecimal(buffer, size, level - kLevelTierLimit, 3);
  }
  buffer[0] = '\0';
  return 0;
}

size_t FormatDecimal(char* buffer, size_t size, int value, int width) {
  if (!buffer || size == 0) return 0;
  static const char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  // The digits from the end of a local buffer, two at a time; the magnitude is taken unsigned,
  // so INT_MIN has one.
  char digits[12];
  char* const end = digits + sizeof digits;
  char* first = end;
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  while (magnitude >= 100) {
    first -= 2;
    std::memcpy(first, kPairs + 2 * (magnitude % 100), 2);
    magnitude /= 100;
  }
  if (magnitude >= 10) {
    first -= 2;
    std::memcpy(first, kPairs + 2 * magnitude, 2);
  } else {
    *--first = static_cast<char>('0' + magnitude);
  }
  if (value < 0) *--first = '-';
  const size_t length = static_cast<size_t>(end - first);
  const size_t pad = width > 0 && static_cast<size_t>(width) > length ? width - length : 0;
  // Cut to the buffer as snprintf cuts: blanks first, then as many characters as fit.
  const size_t room = size - 1;
  const size_t blanks = pad < room ? pad : room;
  std::memset(buffer, ' ', blanks);
  const size_t kept = length < room - blanks ? length : room - blanks;
  std::memcpy(buffer + blanks, first, kept);
  buffer[blanks + kept] = '\0';
  return blanks + kept;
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

bool AnyHoldsMarkup(std::initializer_list<std::string_view> texts) {
  for (std::string_view text : texts) {
    if (text.find('<') != std::string_view::npos) return true;
  }
  return false;
}
