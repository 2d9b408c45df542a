// Reading one line of a scenario file: its tokens (words, numbers, quoted texts) and the readers
// that every step kind's parser shares (numbers in a range, texts, control paths, message ids,
// characters, payloads). A reader that meets something else fails the line through Fail, with a
// message that says what was expected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sandbox/scenario/StepData.h"

namespace sandbox {

struct StepToken {
  std::string text;  // quotes removed, escapes resolved
  bool quoted = false;
};

// Thrown by StepCursor::Fail and the tokenizer, caught by the parser for each line: the error of
// that line. Nothing outside the parser sees it.
struct StepSyntaxError {
  std::string message;
};

// Splits a line into tokens. An unquoted '#' starts a comment; "..." holds blanks and the escapes
// \" \\ \n \t. *withoutComment: the line without its comment and outer blanks.
std::vector<StepToken> TokenizeStepLine(const std::string& line, std::string* withoutComment);

// The tokens of one line after its keyword, taken from the front.
class StepCursor {
 public:
  StepCursor(std::vector<StepToken> tokens, size_t first);

  [[noreturn]] static void Fail(std::string message);

  bool AtEnd() const { return m_next >= m_tokens.size(); }
  size_t Left() const { return m_tokens.size() - m_next; }
  const StepToken& Peek(size_t ahead = 0) const { return m_tokens[m_next + ahead]; }
  bool PeekIsNumber(size_t ahead = 0) const;
  // The next token is that word, unquoted.
  bool PeekIsWord(const char* word) const;

  const StepToken& Take(const char* what);
  // An unquoted word.
  std::string Word(const char* what);
  // A decimal number from low to high.
  int64_t Number(const char* what, int64_t low, int64_t high);
  // A quoted text, converted to GBK.
  StepText Text(const char* what);
  // A path of window ids: 10000/10020.
  ControlPath Path(const char* what);
  // A message id: 1036 (class 10) or 11/2096.
  MessageRef Message(const char* what);
  // A character: "player", a player id, or a name in quotes.
  CharacterRef Character();
  // The rest of the line as a payload: hex bytes ("3b270000" or "3b 27"), fields (u8= u16= u32=
  // i8= i16= i32= with a number, zeros=N, textN "..."), and with allowPrefix a final "..." that
  // makes the comparison a prefix test.
  Payload RestAsPayload(bool allowPrefix);
  // Fails when anything is left.
  void End() const;

 private:
  std::vector<StepToken> m_tokens;
  size_t m_next = 0;
};

}  // namespace sandbox
