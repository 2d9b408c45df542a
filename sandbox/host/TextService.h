// The game's word filter with a word list (GBK words).
//
// With a destination: writes the text with every listed word replaced by as many '*' bytes as
// it has (or by the word's own replacement, which may be longer: a real filter's masks are not
// bound to the word's length), zero-terminated, at most size - 1 bytes and never half a double-byte
// character, and answers 0. Without one: answers 1 when the text holds a listed word. Words only
// match at character boundaries, so a word never matches across the halves of two characters.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/HostUi.h"

namespace sandbox {

struct FilterCall {
  std::string source;  // GBK; empty for a null source
  bool toDestination;
  int size;
  int flags;
};

class TextService final : public ITextService {
 public:
  TextService() = default;
  TextService(const TextService&) = delete;
  TextService& operator=(const TextService&) = delete;
  ~TextService() = default;

  // ITextService
  int FilterText(const char* source, char* destination, int size, int flags) override;

  void SetWords(std::vector<std::string> gbkWords);
  void AddWord(std::string gbkWord);
  // A word replaced by the given text in place of its '*' bytes.
  void AddWord(std::string gbkWord, std::string gbkReplacement);
  const std::vector<std::string>& Words() const { return m_words; }

  // The filtered form of a text, without a size limit.
  std::string Filtered(const std::string& gbkText) const;
  bool HoldsListedWord(const std::string& gbkText) const;

  const std::vector<FilterCall>& Calls() const { return m_calls; }
  void ClearCalls() { m_calls.clear(); }

 private:
  // The index of the longest listed word at offset, or npos when none starts there.
  size_t MatchAt(const std::string& text, size_t offset) const;

  std::vector<std::string> m_words;         // non-empty words only
  std::vector<std::string> m_replacements;  // one per word; empty: as many '*' as the word has
  std::vector<FilterCall> m_calls;
};

}  // namespace sandbox
