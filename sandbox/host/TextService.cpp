/*
 * Masks listed words in GBK text or tells whether one occurs. Filtered and HoldsListedWord walk
 * the text by whole characters and ask MatchAt at each start, so the leftmost match wins, then the
 * longest. FilterText records the call, then uses one of the two depending on the destination. The
 * word and replacement vectors run in parallel and must change together.
 */
#include "sandbox/host/TextService.h"

#include <cstring>

#include "sandbox/host/GbkText.h"

namespace sandbox {

namespace {

size_t CharacterWidth(const std::string& text, size_t offset) {
  // A lead byte at the very end counts as one byte, so a walk never steps past the text.
  return IsGbkLeadByte(static_cast<unsigned char>(text[offset])) && offset + 1 < text.size() ? 2
                                                                                             : 1;
}

}  // namespace

void TextService::SetWords(std::vector<std::string> gbkWords) {
  m_words.clear();
  m_replacements.clear();
  for (std::string& word : gbkWords) AddWord(std::move(word));
}

void TextService::AddWord(std::string gbkWord) { AddWord(std::move(gbkWord), std::string()); }

void TextService::AddWord(std::string gbkWord, std::string gbkReplacement) {
  // An empty word would match everywhere and advance Filtered by 0 bytes, looping forever.
  if (gbkWord.empty()) return;
  m_words.push_back(std::move(gbkWord));
  m_replacements.push_back(std::move(gbkReplacement));
}

size_t TextService::MatchAt(const std::string& text, size_t offset) const {
  size_t longest = std::string::npos;
  for (size_t i = 0; i < m_words.size(); ++i) {
    const std::string& word = m_words[i];
    // With "ab" and "abc" listed, "abcd" matches "abc"; among equal words the first added wins.
    const bool longer = longest == std::string::npos || word.size() > m_words[longest].size();
    if (longer && text.compare(offset, word.size(), word) == 0) longest = i;
  }
  return longest;
}

std::string TextService::Filtered(const std::string& text) const {
  std::string result;
  size_t offset = 0;
  while (offset < text.size()) {
    const size_t match = MatchAt(text, offset);
    if (match != std::string::npos) {
      const std::string& word = m_words[match];
      const std::string& replacement = m_replacements[match];
      result += replacement.empty() ? std::string(word.size(), '*') : replacement;
      // Only the source offset moves, so replacement text is not itself filtered.
      offset += word.size();
    } else {
      const size_t width = CharacterWidth(text, offset);
      result.append(text, offset, width);
      offset += width;
    }
  }
  return result;
}

bool TextService::HoldsListedWord(const std::string& text) const {
  for (size_t offset = 0; offset < text.size(); offset += CharacterWidth(text, offset)) {
    if (MatchAt(text, offset) != std::string::npos) return true;
  }
  return false;
}

int TextService::FilterText(const char* source, char* destination, int size, int flags) {
  const std::string text = source ? source : "";
  m_calls.push_back(FilterCall{text, destination != nullptr, size, flags});
  if (!destination) return HoldsListedWord(text) ? 1 : 0;
  // Not even the terminator fits, so the destination stays untouched.
  if (size <= 0) return 0;
  const std::string filtered = Filtered(text);
  // One byte is kept for the terminator: size 1 yields an empty string.
  const size_t length = GbkPrefixLength(filtered, static_cast<size_t>(size) - 1);
  std::memcpy(destination, filtered.data(), length);
  destination[length] = '\0';
  return 0;
}

}  // namespace sandbox
