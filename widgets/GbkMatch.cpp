#include "widgets/GbkMatch.h"

#include <cstring>

#include "widgets/GbkChar.h"

namespace {

char FoldLatin(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether needle matches text at pos, character by character.
bool MatchesAt(const char* text, int length, int pos, const std::string& needle) {
  const int needleLength = static_cast<int>(needle.size());
  int n = 0;
  while (n < needleLength) {
    const int width = GbkCharLength(needle.data(), n, needleLength);
    // At the end of text the width is 0, so a needle longer than the remaining text fails here.
    if (GbkCharLength(text, pos, length) != width) return false;
    if (width == 1) {
      if (FoldLatin(text[pos]) != FoldLatin(needle[n])) return false;
    } else if (text[pos] != needle[n] || text[pos + 1] != needle[n + 1]) {
      return false;
    }
    pos += width;
    n += width;
  }
  return true;
}

}  // namespace

bool GbkStartsWithFolded(const char* text, const std::string& prefix) {
  if (!text) return prefix.empty();
  return MatchesAt(text, static_cast<int>(std::strlen(text)), 0, prefix);
}

bool GbkContainsFolded(const std::string& text, const std::string& needle) {
  if (needle.empty()) return true;
  const int length = static_cast<int>(text.size());
  // A match starts with the needle's first byte, folded (a double-byte character's lead byte
  // folds to itself): only there is the whole needle compared.
  const char first = FoldLatin(needle[0]);
  for (int pos = 0; pos < length; pos += GbkCharLength(text.data(), pos, length)) {
    if (FoldLatin(text[pos]) == first && MatchesAt(text.data(), length, pos, needle)) return true;
  }
  return false;
}
