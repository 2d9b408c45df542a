// Reads scenario files: tokens (words, numbers, quoted texts), then one step per line.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "sandbox/host/GbkCodec.h"
#include "sandbox/scenario/Scenario.h"
#include "sandbox/scenario/ScenarioNames.h"
#include "sandbox/server/ClanServer.h"

namespace sandbox {

namespace {

struct Token {
  std::string text;  // quotes removed, escapes resolved
  bool quoted = false;
};

// Thrown inside the parser only, caught per line: the line's error.
struct LineError {
  std::string message;
};

[[noreturn]] void Fail(std::string message) { throw LineError{std::move(message)}; }

// Splits a line into tokens. An unquoted '#' starts a comment; "..." holds blanks and the
// escapes \" \\ \n \t.
std::vector<Token> Tokenize(const std::string& line, std::string* withoutComment) {
  std::vector<Token> tokens;
  size_t i = 0;
  size_t end = line.size();
  while (i < line.size()) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (std::isspace(c)) {
      ++i;
      continue;
    }
    if (c == '#') {
      end = i;
      break;
    }
    Token token;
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
              Fail(std::string("unknown escape \\") + e + " in a quoted text");
          }
        }
        token.text.push_back(d);
      }
      if (!closed) Fail("a quoted text is not closed");
      if (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
        Fail("a quoted text must be followed by a blank");
      }
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
        if (line[i] == '"') Fail("a quote inside a word; put the whole text in quotes");
        token.text.push_back(line[i++]);
      }
    }
    tokens.push_back(std::move(token));
  }
  // The source without its comment and trailing blanks, for messages.
  std::string source = line.substr(0, end);
  while (!source.empty() && std::isspace(static_cast<unsigned char>(source.back()))) {
    source.pop_back();
  }
  size_t first = 0;
  while (first < source.size() && std::isspace(static_cast<unsigned char>(source[first]))) ++first;
  *withoutComment = source.substr(first);
  return tokens;
}

bool IsDecimal(const std::string& s) {
  size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

bool IsHexBytes(const std::string& s) {
  if (s.empty() || s.size() % 2 != 0) return false;
  for (char c : s) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The tokens of one line, taken from the front.
class Cursor {
 public:
  explicit Cursor(std::vector<Token> tokens) : m_tokens(std::move(tokens)) {}

  bool AtEnd() const { return m_next >= m_tokens.size(); }
  size_t Left() const { return m_tokens.size() - m_next; }
  const Token& Peek(size_t ahead = 0) const { return m_tokens[m_next + ahead]; }
  bool PeekIsNumber(size_t ahead = 0) const {
    return m_next + ahead < m_tokens.size() && !Peek(ahead).quoted && IsDecimal(Peek(ahead).text);
  }

  const Token& Take(const char* what) {
    if (AtEnd()) Fail(std::string("missing ") + what);
    return m_tokens[m_next++];
  }
  std::string Word(const char* what) {
    const Token& t = Take(what);
    if (t.quoted) Fail(std::string("expected ") + what + ", found a quoted text");
    return t.text;
  }
  int64_t Number(const char* what, int64_t low, int64_t high) {
    const std::string s = Word(what);
    if (!IsDecimal(s)) Fail(std::string("expected ") + what + " as a number, found \"" + s + "\"");
    errno = 0;
    const long long value = std::strtoll(s.c_str(), nullptr, 10);
    if (errno == ERANGE || value < low || value > high) {
      Fail(std::string(what) + " " + s + " is outside " + std::to_string(low) + " to " +
           std::to_string(high));
    }
    return value;
  }
  // A quoted text, converted to GBK.
  void Text(const char* what, Step* step) {
    const Token& t = Take(what);
    if (!t.quoted) Fail(std::string("expected ") + what + " in double quotes");
    std::string gbk;
    if (!Utf8ToGbk(t.text, &gbk)) Fail("the text \"" + t.text + "\" has no GBK form");
    step->textUtf8 = t.text;
    step->text = std::move(gbk);
    step->hasText = true;
  }
  void End() {
    if (!AtEnd()) Fail("unexpected \"" + Peek().text + "\" at the end of the line");
  }

 private:
  std::vector<Token> m_tokens;
  size_t m_next = 0;
};

// 10000/10020/10205: window ids from the outermost.
std::vector<int> ParsePath(const std::string& word) {
  std::vector<int> path;
  std::stringstream in(word);
  std::string part;
  while (std::getline(in, part, '/')) {
    if (part.empty() || !IsDecimal(part) || part[0] == '-' || part.size() > 9) {
      Fail("\"" + word + "\" is not a path of window ids like 10000/10020");
    }
    path.push_back(std::atoi(part.c_str()));
  }
  if (path.empty() || word.back() == '/') {
    Fail("\"" + word + "\" is not a path of window ids like 10000/10020");
  }
  return path;
}

void AppendLittleEndian(std::vector<uint8_t>* bytes, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The payload of expect sent and push raw: hex bytes ("3b270000" or "3b 27"), fields
// (u8= u16= u32= i8= i16= i32= with a number, zeros=N, textN "..."), and a final "..." that makes
// the comparison a prefix test.
void ParsePayload(Cursor& in, Step* step, bool allowPrefix) {
  step->hasBytes = true;
  while (!in.AtEnd()) {
    const Token& t = in.Take("a payload");
    if (t.quoted) Fail("a quoted text in a payload needs a field like text32 before it");
    const std::string& s = t.text;
    if (s == "...") {
      if (!allowPrefix) Fail("\"...\" is only for expect sent");
      if (!in.AtEnd()) Fail("\"...\" must end the payload");
      step->prefixOnly = true;
      return;
    }
    if (s.size() > 4 && s.compare(0, 4, "text") == 0 && IsDecimal(s.substr(4))) {
      const long size = std::atol(s.c_str() + 4);
      if (size < 1 || size > 4096) Fail("field " + s + " has a size outside 1 to 4096");
      Step text;
      in.Text("the text of the field", &text);
      if (text.text.size() >= static_cast<size_t>(size)) {
        Fail("the text of " + s + " does not fit in " + std::to_string(size - 1) +
             " bytes and its zero");
      }
      std::vector<uint8_t>& b = step->bytes;
      b.insert(b.end(), text.text.begin(), text.text.end());
      b.resize(b.size() + static_cast<size_t>(size) - text.text.size(), 0);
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
      const FieldRule* rule = nullptr;
      for (const FieldRule& r : kFields) {
        if (field == r.name) rule = &r;
      }
      if (!rule) Fail("unknown field \"" + field + "\" (u8 u16 u32 i8 i16 i32 zeros textN)");
      if (!IsDecimal(value)) Fail("field " + field + " needs a number, found \"" + value + "\"");
      errno = 0;
      const long long v = std::strtoll(value.c_str(), nullptr, 10);
      if (errno == ERANGE || v < rule->low || v > rule->high) {
        Fail("value " + value + " does not fit field " + field);
      }
      if (rule->size == 0) {
        step->bytes.resize(step->bytes.size() + static_cast<size_t>(v), 0);
      } else {
        AppendLittleEndian(&step->bytes, static_cast<uint64_t>(v), rule->size);
      }
      continue;
    }
    if (!IsHexBytes(s)) {
      Fail("\"" + s + "\" is neither hex bytes (pairs of digits 0-9a-f) nor a field like u32=1");
    }
    for (size_t i = 0; i < s.size(); i += 2) {
      step->bytes.push_back(
          static_cast<uint8_t>(std::strtoul(s.substr(i, 2).c_str(), nullptr, 16)));
    }
  }
}

// "1036" (class 10) or "11/2096".
void ParseMessageId(const std::string& word, Step* step) {
  std::string id = word;
  const size_t slash = word.find('/');
  if (slash != std::string::npos) {
    const std::string cls = word.substr(0, slash);
    if (cls != "10" && cls != "11") Fail("message class \"" + cls + "\" is neither 10 nor 11");
    step->messageClass = std::atoi(cls.c_str());
    id = word.substr(slash + 1);
  }
  if (!IsDecimal(id) || id[0] == '-' || id.size() > 5 || std::atol(id.c_str()) > 0xFFFF) {
    Fail("\"" + word + "\" is not a message id (like 1036 or 11/2096)");
  }
  step->number = std::atol(id.c_str());
}

// A character: "player", a player id, or a name in quotes.
void ParseCharacter(Cursor& in, Step* step) {
  step->hasWho = true;
  const char* what = "a character (player, a player id or a name in quotes)";
  if (in.AtEnd()) Fail(std::string("missing ") + what);
  if (in.Peek().quoted) {
    Step name;
    in.Text("a character's name", &name);
    step->who.kind = CharacterRef::Kind::kName;
    step->who.name = std::move(name.text);
    step->who.nameUtf8 = std::move(name.textUtf8);
    return;
  }
  if (in.PeekIsNumber()) {
    step->who.kind = CharacterRef::Kind::kId;
    step->who.id = static_cast<uint32_t>(in.Number("a player id", 1, 0xFFFFFFFFLL));
    return;
  }
  const std::string word = in.Word(what);
  if (word != "player") Fail("expected " + std::string(what) + ", found \"" + word + "\"");
  step->who.kind = CharacterRef::Kind::kPlayer;
}

// push <id> to <character> ...: the character's data, or a key change (1061) with its operation.
void ParsePushTo(Cursor& in, Step* step) {
  const int64_t id = step->number;
  if (id != 1047 && id != 2092 && id != 2104 && id != 1061) {
    Fail("only character data (1047, 2092, 2104) and keys (1061) go to a character");
  }
  ParseCharacter(in, step);
  if (id != 1061) return;
  step->word = in.Word("add, remove or clear");
  if (step->word == "add" || step->word == "remove") {
    step->value = in.Number("a key", 0, 0xFFFFFFFFLL);
  } else if (step->word == "clear") {
    step->value = 0xFFFFFFFFLL;  // the key that empties the set
  } else {
    Fail("expected add <key>, remove <key> or clear, found \"" + step->word + "\"");
  }
}

// click / rightclick: a path, a point, or a row of the member list.
void ParseClick(Cursor& in, Step* step, StepKind onPath, StepKind onRow) {
  if (in.Left() == 2 && in.PeekIsNumber(0) && in.PeekIsNumber(1)) {
    step->atPoint = true;
    step->x = static_cast<int>(in.Number("x", -100000, 100000));
    step->y = static_cast<int>(in.Number("y", -100000, 100000));
    step->kind = onPath;
    return;
  }
  const std::string first = in.Word("a control path, a point or \"member\"");
  if (first == "member") {
    step->kind = onRow;
    if (!in.AtEnd() && in.Peek().quoted) {
      in.Text("a member name", step);
    } else {
      step->number = in.Number("a row", 0, 1000000);
    }
    return;
  }
  step->kind = onPath;
  step->path = ParsePath(first);
}

void ParseExpect(Cursor& in, Step* step) {
  std::string what = in.Word("what to expect");
  bool negated = false;
  if (what == "not" || what == "no") {
    negated = true;
    what = in.Word("what must not happen");
  }
  if (what == "sent") {
    step->kind = negated ? StepKind::kExpectNotSent : StepKind::kExpectSent;
    ParseMessageId(in.Word("a message id"), step);
    if (negated) return;
    if (!in.AtEnd()) ParsePayload(in, step, true);
    return;
  }
  if (negated && (what == "log" || what == "notice" || what == "box")) {
    step->kind = what == "log"      ? StepKind::kExpectNoLog
                 : what == "notice" ? StepKind::kExpectNoNotice
                                    : StepKind::kExpectNoBox;
    if (!in.AtEnd()) in.Text("a text", step);
    if (what == "log" && !step->hasText) Fail("expect no log needs the text that must not appear");
    return;
  }
  if (what == "title") {
    step->kind = negated ? StepKind::kExpectNoTitle : StepKind::kExpectTitle;
    if (negated) {
      // The character, then what must not be shown; without a text, nothing may be.
      ParseCharacter(in, step);
      if (!in.AtEnd()) in.Text("a text", step);
      return;
    }
    // One quoted text is the player's title; otherwise the character comes first.
    if (in.Left() != 1) ParseCharacter(in, step);
    in.Text("the text", step);
    return;
  }
  if (what == "part13") {
    step->kind = negated ? StepKind::kExpectNoPart13 : StepKind::kExpectPart13;
    ParseCharacter(in, step);
    if (negated) return;
    step->number = in.Number("the first value", INT32_MIN, 0xFFFFFFFFLL);
    step->value = in.Number("the second value", INT32_MIN, 0xFFFFFFFFLL);
    return;
  }
  if (negated) {
    Fail("\"" + what + "\" cannot be negated (only sent, log, notice, box, title, part13)");
  }
  if (what == "received") {
    step->kind = StepKind::kExpectReceived;
    ParseMessageId(in.Word("a message id"), step);
    if (!in.AtEnd()) {
      if (in.Word("\"code\"") != "code") Fail("expected \"code <n>\" after the message id");
      step->code = in.Number("a result code", 0, 0xFFFF);
    }
  } else if (what == "window") {
    step->kind = StepKind::kExpectWindow;
    step->path = ParsePath(in.Word("a window path"));
    step->word = in.Word("visible or hidden");
    if (step->word != "visible" && step->word != "hidden") {
      Fail("expected visible or hidden, found \"" + step->word + "\"");
    }
  } else if (what == "text") {
    step->kind = StepKind::kExpectText;
    step->path = ParsePath(in.Word("a control path"));
    in.Text("the text", step);
  } else if (what == "log" || what == "notice" || what == "box") {
    step->kind = what == "log"      ? StepKind::kExpectLog
                 : what == "notice" ? StepKind::kExpectNotice
                                    : StepKind::kExpectBox;
    // Any notice or box will do when no text is given; a log line needs its text.
    if (what == "log" || !in.AtEnd()) in.Text("the text", step);
  } else if (what == "member") {
    step->kind = StepKind::kExpectMember;
    step->number = in.Number("a member id", 1, 0xFFFFFFFFLL);
    if (!in.AtEnd() && !in.Peek().quoted && in.Peek().text == "none") {
      in.Take("none");
    } else {
      in.Text("the member's name or none", step);
    }
  } else {
    Fail("unknown expectation \"" + what +
         "\" (sent, not sent, received, window, text, log, notice, box, member, title, part13)");
  }
}

Step ParseLine(std::vector<Token> tokens) {
  Cursor in(std::move(tokens));
  Step step;
  const std::string verb = in.Word("a step");
  if (verb == "as") {
    step.kind = StepKind::kActAs;
    step.word = in.Word("a role");
    if (step.word == "player") {
      step.number = in.Number("a player id", 1, 0xFFFFFFFFLL);
    } else {
      if (!RoleFromName(step.word)) {
        Fail("unknown role \"" + step.word +
             "\" (leader, vice, member, noclan, founding, otherleader, player <id>)");
      }
      if (step.word == "member" && in.PeekIsNumber()) {
        step.number = in.Number("a member id", 1, 0xFFFFFFFFLL);
      }
    }
  } else if (verb == "clan") {
    const std::string what = in.Word("\"members\" or \"titles\"");
    if (what == "members") {
      step.kind = StepKind::kClanSize;
      step.number = in.Number("a member count", 1, 20000);
    } else if (what == "titles") {
      step.kind = StepKind::kClanTitles;
      step.word = in.Word("on or off");
      if (step.word != "on" && step.word != "off") {
        Fail("expected \"clan titles on\" or \"clan titles off\"");
      }
    } else {
      Fail("expected \"clan members <count>\" or \"clan titles on|off\"");
    }
  } else if (verb == "rights") {
    step.kind = StepKind::kRights;
    step.number = in.Number("a member id", 1, 0xFFFFFFFFLL);
    step.value = in.Number("a rights mask", 0, 0xFFFFFFFFLL);
  } else if (verb == "dead") {
    step.kind = StepKind::kDead;
    step.word = in.Word("yes or no");
    if (step.word != "yes" && step.word != "no") Fail("expected \"dead yes\" or \"dead no\"");
  } else if (verb == "without" || verb == "with") {
    step.kind = verb == "without" ? StepKind::kWithout : StepKind::kWith;
    step.word = in.Word("a host service");
    if (!HostServiceFromName(step.word)) {
      Fail("unknown host service \"" + step.word +
           "\" (messages party text log scripts resources events connection player scene ui "
           "gamedata)");
    }
  } else if (verb == "autotick") {
    step.kind = StepKind::kAutoTick;
    step.word = in.Word("on or off");
    if (step.word != "on" && step.word != "off")
      Fail("expected \"autotick on\" or \"autotick off\"");
  } else if (verb == "start") {
    step.kind = StepKind::kStart;
  } else if (verb == "release") {
    step.kind = StepKind::kRelease;
  } else if (verb == "destroywindows") {
    step.kind = StepKind::kDestroyWindows;
  } else if (verb == "event") {
    step.kind = StepKind::kEvent;
    step.number = in.Number("an event id", 0, 0xFFFF);
  } else if (verb == "tick") {
    step.kind = StepKind::kTick;
    step.number = in.AtEnd() ? 1 : in.Number("a tick count", 1, 100000);
  } else if (verb == "toggle") {
    step.kind = StepKind::kToggle;
  } else if (verb == "click") {
    ParseClick(in, &step, StepKind::kClick, StepKind::kClickRow);
  } else if (verb == "rightclick") {
    ParseClick(in, &step, StepKind::kRightClick, StepKind::kRightClickRow);
  } else if (verb == "menu") {
    step.kind = StepKind::kMenu;
    step.number = in.Number("a menu item id", 0, 999999999);
  } else if (verb == "type") {
    step.kind = StepKind::kType;
    step.path = ParsePath(in.Word("a control path"));
    in.Text("the text to type", &step);
  } else if (verb == "key") {
    step.kind = StepKind::kKey;
    step.word = in.Word("a key name");
    const std::optional<unsigned> code = KeyCodeFromName(step.word);
    if (!code) {
      Fail("unknown key \"" + step.word +
           "\" (Escape Enter Tab Backspace Delete Space Left Right Up Down Home End PageUp "
           "PageDown)");
    }
    step.number = *code;
  } else if (verb == "answer") {
    step.kind = StepKind::kAnswer;
    step.word = in.Word("yes or no");
    if (step.word != "yes" && step.word != "no") Fail("expected \"answer yes\" or \"answer no\"");
  } else if (verb == "pick") {
    step.kind = StepKind::kPick;
    if (!in.AtEnd() && in.Peek().text == "cancel" && !in.Peek().quoted) {
      step.word = in.Word("cancel");
    } else {
      step.number = in.Number("a player id", 1, 0xFFFFFFFFLL);
    }
  } else if (verb == "push") {
    if (!in.AtEnd() && !in.Peek().quoted && in.Peek().text == "raw") {
      in.Take("raw");
      step.kind = StepKind::kPushRaw;
      ParseMessageId(in.Word("a message id"), &step);
      if (step.messageClass != 10) Fail("the server pushes class 10 messages only");
      if (in.Word("\"code\"") != "code") Fail("expected \"push raw <id> code <n> [payload]\"");
      step.code = in.Number("a result code", 0, 0xFFFF);
      ParsePayload(in, &step, false);
    } else {
      step.kind = StepKind::kPush;
      step.number = in.Number("a message id", 0, 0xFFFF);
      if (!in.AtEnd() && !in.Peek().quoted && in.Peek().text == "to") {
        in.Take("to");
        ParsePushTo(in, &step);
      }
    }
  } else if (verb == "expect") {
    ParseExpect(in, &step);
  } else if (verb == "dump") {
    step.kind = StepKind::kDump;
  } else if (verb == "screenshot") {
    step.kind = StepKind::kScreenshot;
    step.word = in.Word("a picture name");
    for (char c : step.word) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') {
        Fail("picture names use letters, digits, '-' and '_' only");
      }
    }
  } else {
    Fail("unknown step \"" + verb + "\"");
  }
  in.End();
  return step;
}

}  // namespace

ParsedScenario ParseScenario(const std::string& text, const std::string& name) {
  ParsedScenario parsed;
  parsed.scenario.name = name;
  std::stringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      std::string source;
      std::vector<Token> tokens = Tokenize(line, &source);
      if (tokens.empty()) continue;
      Step step = ParseLine(std::move(tokens));
      step.line = number;
      step.source = std::move(source);
      parsed.scenario.steps.push_back(std::move(step));
    } catch (const LineError& error) {
      parsed.errors.push_back(ScenarioError{number, error.message});
    }
  }
  return parsed;
}

ParsedScenario LoadScenarioFile(const std::string& path) {
  std::string name = path;
  const size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);

  std::ifstream file(path, std::ios::binary);
  if (!file) {
    ParsedScenario parsed;
    parsed.scenario.name = name;
    parsed.errors.push_back(ScenarioError{0, "cannot read the scenario file " + path});
    return parsed;
  }
  std::stringstream content;
  content << file.rdbuf();
  return ParseScenario(content.str(), name);
}

}  // namespace sandbox
