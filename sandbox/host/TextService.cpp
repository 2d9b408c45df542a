/*
 * Finds listed words in GBK text and masks them with asterisks. FilterText records each call, then
 * either reports whether a word occurs or writes the masked text, cut to the buffer. Both scans
 * step by whole characters, so no match starts on the second byte of a pair.
 */
#include "sandbox/host/TextService.h"

#include <cstring>

#include "sandbox/host/GbkText.h"

namespace sandbox {

namespace {

// A lead byte that ends the text counts as one byte, so a scan never steps past the end.
size_t CharacterWidth(const std::string& text, size_t offset) {
  return IsGbkLeadByte(static_cast<unsigned char>(text[offset])) && offset + 1 < text.size() ? 2
                                                                                             : 1;
}

}  // namespace

void TextService::SetWords(std::vector<std::string> gbkWords) {
  m_words.clear();
  for (std::string& word : gbkWords) AddWord(std::move(word));
}

void TextService::AddWord(std::string gbkWord) {
  if (!gbkWord.empty()) m_words.push_back(std::move(gbkWord));
}

// The longest word wins: with "ab" and "abc" listed, "abcd" gives 3 at offset 0 and becomes
// "***d".
size_t TextService::MatchAt(const std::string& text, size_t offset) const {
  size_t longest = 0;
  for (const std::string& word : m_words) {
    if (word.size() > longest && text.compare(offset, word.size(), word) == 0) {
      longest = word.size();
    }
  }
  return longest;
}

std::string TextService::Filtered(const std::string& text) const {
  std::string result = text;
  size_t offset = 0;
  while (offset < text.size()) {
    const size_t match = MatchAt(text, offset);
    if (match > 0) {
      // One asterisk per byte keeps result as long as text, so offset fits both.
      result.replace(offset, match, match, '*');
      offset += match;
    } else {
      offset += CharacterWidth(text, offset);
    }
  }
  return result;
}

bool TextService::HoldsListedWord(const std::string& text) const {
  for (size_t offset = 0; offset < text.size(); offset += CharacterWidth(text, offset)) {
    if (MatchAt(text, offset) > 0) return true;
  }
  return false;
}

int TextService::FilterText(const char* source, char* destination, int size, int flags) {
  const std::string text = source ? source : "";
  m_calls.push_back(FilterCall{text, destination != nullptr, size, flags});
  if (!destination) return HoldsListedWord(text) ? 1 : 0;
  if (size <= 0) return 0;
  const std::string filtered = Filtered(text);
  // The last byte is kept for the terminator: a size of 5 leaves 4 for text.
  const size_t length = GbkPrefixLength(filtered, static_cast<size_t>(size) - 1);
  std::memcpy(destination, filtered.data(), length);
  destination[length] = '\0';
  return 0;
}

}  // namespace sandbox
