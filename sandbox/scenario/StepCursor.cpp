/*
 * Turns one line of a scenario file into tokens and reads typed values from them. TokenizeStepLine
 * splits the line first; a StepCursor then owns the tokens and moves an index forward through
 * them, starting behind the keyword. Its readers build on each other: Take checks for the end and
 * advances, Word and Text add the test for quotes, and numbers, paths and message ids are parsed
 * from a Word. Errors leave through Fail as a thrown StepSyntaxError, so a reader that returns has
 * a valid value.
 */
#include "sandbox/scenario/StepCursor.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "sandbox/host/GbkCodec.h"

namespace sandbox {

namespace {

// Accepts one leading '-' and needs at least one digit, so "-" and "+5" are refused. It says
// nothing about size; callers check the range themselves.
bool IsDecimal(const std::string& s) {
  size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

bool IsHexBytes(const std::string& s) {
  // Two digits make a byte, so an odd count cannot be split.
  if (s.empty() || s.size() % 2 != 0) return false;
  for (char c : s) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

void AppendLittleEndian(std::vector<uint8_t>* bytes, uint64_t value, int size) {
  // Lowest byte first: 10043 is 0x273B and becomes 3b 27 00 00 with size 4. For a negative value
  // the cast to unsigned keeps the two's complement bits, so -2 with size 2 gives fe ff.
  for (int i = 0; i < size; ++i) bytes->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<StepToken> TokenizeStepLine(const std::string& line, std::string* withoutComment) {
  std::vector<StepToken> tokens;
  size_t i = 0;
  size_t end = line.size();
  while (i < line.size()) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (std::isspace(c)) {
      ++i;
      continue;
    }
    // Reached at the start of a token only: "a #b" has a comment, while "a#b" is one word.
    if (c == '#') {
      end = i;
      break;
    }
    StepToken token;
    if (c == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\') {
          // A backslash as the last character escapes nothing; leaving the loop here reports the
          // text as not closed.
          if (i >= line.size()) break;
          const char e = line[i++];
          switch (e) {
            case 'n':
              d = '\n';
              break;
            case 't':
              d = '\t';
              break;
            case '"':
            case '\\':
              d = e;
              break;
            default:
              StepCursor::Fail(std::string("unknown escape \\") + e + " in a quoted text");
          }
        }
        token.text.push_back(d);
      }
      if (!closed) StepCursor::Fail("a quoted text is not closed");
      // Without this rule, "a"b would silently become two tokens.
      if (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
        StepCursor::Fail("a quoted text must be followed by a blank");
      }
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
        if (line[i] == '"') StepCursor::Fail("a quote inside a word; put the whole text in quotes");
        token.text.push_back(line[i++]);
      }
    }
    // An empty quoted text is pushed too: it is a value, and its quoted flag tells it from a
    // missing one.
    tokens.push_back(std::move(token));
  }
  // The source without its comment and outer blanks, for messages.
  std::string source = line.substr(0, end);
  // Trimmed on both sides but unchanged inside, with quotes and escapes as written. The output is
  // set last, so a line that fails leaves it untouched.
  while (!source.empty() && std::isspace(static_cast<unsigned char>(source.back()))) {
    source.pop_back();
  }
  size_t first = 0;
  while (first < source.size() && std::isspace(static_cast<unsigned char>(source[first]))) ++first;
  *withoutComment = source.substr(first);
  return tokens;
}

StepCursor::StepCursor(std::vector<StepToken> tokens, size_t first)
    : m_tokens(std::move(tokens)), m_next(first) {}

void StepCursor::Fail(std::string message) { throw StepSyntaxError{std::move(message)}; }

bool StepCursor::PeekIsNumber(size_t ahead) const {
  // Peek does not check its index, so the bounds test has to come first.
  return m_next + ahead < m_tokens.size() && !Peek(ahead).quoted && IsDecimal(Peek(ahead).text);
}

bool StepCursor::PeekIsWord(const char* word) const {
  return !AtEnd() && !Peek().quoted && Peek().text == word;
}

const StepToken& StepCursor::Take(const char* what) {
  if (AtEnd()) Fail(std::string("missing ") + what);
  // The reference points into the cursor's own tokens, which stay unchanged after construction, so
  // it remains valid when further tokens are taken.
  return m_tokens[m_next++];
}

std::string StepCursor::Word(const char* what) {
  const StepToken& t = Take(what);
  if (t.quoted) Fail(std::string("expected ") + what + ", found a quoted text");
  return t.text;
}

int64_t StepCursor::Number(const char* what, int64_t low, int64_t high) {
  const std::string s = Word(what);
  if (!IsDecimal(s)) Fail(std::string("expected ") + what + " as a number, found \"" + s + "\"");
  // strtoll reports overflow through errno but does not reset it on success, so an old ERANGE
  // would otherwise reject a good number.
  errno = 0;
  const long long value = std::strtoll(s.c_str(), nullptr, 10);
  if (errno == ERANGE || value < low || value > high) {
    Fail(std::string(what) + " " + s + " is outside " + std::to_string(low) + " to " +
         std::to_string(high));
  }
  return value;
}

StepText StepCursor::Text(const char* what) {
  const StepToken& t = Take(what);
  if (!t.quoted) Fail(std::string("expected ") + what + " in double quotes");
  StepText text;
  // The conversion happens while parsing, so a character that GBK lacks is an error of its line
  // and not a surprise during the run.
  if (!Utf8ToGbk(t.text, &text.gbk)) Fail("the text \"" + t.text + "\" has no GBK form");
  text.utf8 = t.text;
  return text;
}

ControlPath StepCursor::Path(const char* what) {
  const std::string word = Word(what);
  const std::string bad = "\"" + word + "\" is not a path of window ids like 10000/10020";
  ControlPath path;
  std::stringstream in(word);
  std::string part;
  while (std::getline(in, part, '/')) {
    // Nine digits give at most 999999999, which fits an int, so atoi cannot overflow. The empty
    // part catches a leading or a double slash.
    if (part.empty() || !IsDecimal(part) || part[0] == '-' || part.size() > 9) Fail(bad);
    path.push_back(std::atoi(part.c_str()));
  }
  // getline yields no empty part after a final slash, so "10000/" would pass as "10000" without
  // this test.
  if (path.empty() || word.back() == '/') Fail(bad);
  return path;
}

MessageRef StepCursor::Message(const char* what) {
  const std::string word = Word(what);
  MessageRef message;
  std::string id = word;
  const size_t slash = word.find('/');
  if (slash != std::string::npos) {
    const std::string cls = word.substr(0, slash);
    // Without a slash the class keeps its default of 10: "1036" is class 10, and "11/2096" is
    // class 11 with id 2096.
    if (cls != "10" && cls != "11") Fail("message class \"" + cls + "\" is neither 10 nor 11");
    message.messageClass = std::atoi(cls.c_str());
    id = word.substr(slash + 1);
  }
  // IsDecimal comes first because it refuses an empty id, as in "11/". Five digits still allow
  // 99999, hence the comparison with 0xFFFF before the cast to 16 bits.
  if (!IsDecimal(id) || id[0] == '-' || id.size() > 5 || std::atol(id.c_str()) > 0xFFFF) {
    Fail("\"" + word + "\" is not a message id (like 1036 or 11/2096)");
  }
  message.id = static_cast<uint16_t>(std::atol(id.c_str()));
  return message;
}

CharacterRef StepCursor::Character() {
  const char* what = "a character (player, a player id or a name in quotes)";
  if (AtEnd()) Fail(std::string("missing ") + what);
  CharacterRef who;
  // The quotes decide between name and id: "123" in quotes is a name, a bare 123 is an id.
  if (Peek().quoted) {
    StepText name = Text("a character's name");
    who.kind = CharacterRef::Kind::kName;
    who.name = std::move(name.gbk);
    who.nameUtf8 = std::move(name.utf8);
    return who;
  }
  if (PeekIsNumber()) {
    who.kind = CharacterRef::Kind::kId;
    // Starting at 1 refuses id 0, and the upper limit makes the cast to 32 bits lossless.
    who.id = static_cast<uint32_t>(Number("a player id", 1, 0xFFFFFFFFLL));
    return who;
  }
  const std::string word = Word(what);
  if (word != "player") Fail("expected " + std::string(what) + ", found \"" + word + "\"");
  who.kind = CharacterRef::Kind::kPlayer;
  return who;
}

// Appends bytes token by token. The tests run from the special forms to plain hex, so a bare 10 is
// the byte 0x10, not ten. With nothing left on the line the payload is empty, which is no error
// here.
Payload StepCursor::RestAsPayload(bool allowPrefix) {
  Payload payload;
  std::vector<uint8_t>& b = payload.bytes;
  while (!AtEnd()) {
    const StepToken& t = Take("a payload");
    if (t.quoted) Fail("a quoted text in a payload needs a field like text32 before it");
    const std::string s = t.text;
    if (s == "...") {
      if (!allowPrefix) Fail("\"...\" is only for expect sent");
      if (!AtEnd()) Fail("\"...\" must end the payload");
      payload.prefixOnly = true;
      return payload;
    }
    if (s.size() > 4 && s.compare(0, 4, "text") == 0 && IsDecimal(s.substr(4))) {
      const long size = std::atol(s.c_str() + 4);
      if (size < 1 || size > 4096) Fail("field " + s + " has a size outside 1 to 4096");
      const StepText text = Text("the text of the field");
      // Equal length is refused as well, since the field must keep room for one zero: text32 takes
      // up to 31 bytes of GBK.
      if (text.gbk.size() >= static_cast<size_t>(size)) {
        Fail("the text of " + s + " does not fit in " + std::to_string(size - 1) +
             " bytes and its zero");
      }
      b.insert(b.end(), text.gbk.begin(), text.gbk.end());
      // Fills the field with zeros to its full size: for text32 with 3 bytes of text, 29 zeros
      // follow.
      b.resize(b.size() + static_cast<size_t>(size) - text.gbk.size(), 0);
      continue;
    }
    const size_t eq = s.find('=');
    if (eq != std::string::npos) {
      const std::string field = s.substr(0, eq);
      const std::string value = s.substr(eq + 1);
      struct FieldRule {
        const char* name;
        int size;
        int64_t low;
        int64_t high;
      };
      static const FieldRule kFields[] = {
          {"u8", 1, 0, 0xFF},
          {"u16", 2, 0, 0xFFFF},
          {"u32", 4, 0, 0xFFFFFFFFLL},
          {"i8", 1, INT8_MIN, INT8_MAX},
          {"i16", 2, INT16_MIN, INT16_MAX},
          {"i32", 4, INT32_MIN, INT32_MAX},
          {"zeros", 0, 0, 4096},
      };
      // Size 0 marks "zeros", whose number is a count of bytes to add; for the other fields the
      // number is the value itself.
      const FieldRule* rule = nullptr;
      for (const FieldRule& r : kFields) {
        if (field == r.name) rule = &r;
      }
      if (!rule) Fail("unknown field \"" + field + "\" (u8 u16 u32 i8 i16 i32 zeros textN)");
      if (!IsDecimal(value)) Fail("field " + field + " needs a number, found \"" + value + "\"");
      errno = 0;
      const long long v = std::strtoll(value.c_str(), nullptr, 10);
      // Checked against the field's own limits, because the append below would just cut off the
      // high bytes: u8=256 fails here instead of becoming 00.
      if (errno == ERANGE || v < rule->low || v > rule->high) {
        Fail("value " + value + " does not fit field " + field);
      }
      if (rule->size == 0) {
        b.resize(b.size() + static_cast<size_t>(v), 0);
      } else {
        AppendLittleEndian(&b, static_cast<uint64_t>(v), rule->size);
      }
      continue;
    }
    if (!IsHexBytes(s)) {
      Fail("\"" + s + "\" is neither hex bytes (pairs of digits 0-9a-f) nor a field like u32=1");
    }
    for (size_t i = 0; i < s.size(); i += 2) {
      // Each pair of digits is one byte in the order written: "3b27" gives 3b, then 27.
      b.push_back(static_cast<uint8_t>(std::strtoul(s.substr(i, 2).c_str(), nullptr, 16)));
    }
  }
  return payload;
}

void StepCursor::End() const {
  if (!AtEnd()) Fail("unexpected \"" + Peek().text + "\" at the end of the line");
}

}  // namespace sandbox
