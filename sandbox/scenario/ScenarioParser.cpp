// Reads scenario files: each line's tokens, its kind by the keyword that starts it, then the
// kind's own parser for the rest.
#include <fstream>
#include <sstream>

#include "sandbox/scenario/Scenario.h"
#include "sandbox/scenario/StepCursor.h"
#include "sandbox/scenario/StepTable.h"

namespace sandbox {

namespace {

// Both words mean the same here, so keywords written with either one land together in the list of
// negated expectations.
bool IsNegation(const std::string& word) { return word == "no" || word == "not"; }

// The words of a keyword after its first one, for lists in messages: "not sent".
std::string Tail(const std::string& keyword) {
  const size_t blank = keyword.find(' ');
  return blank == std::string::npos ? std::string() : keyword.substr(blank + 1);
}

// The keywords that start with first, without it; with negated, only those after "no" or "not".
std::string KeywordsAfter(const std::string& first, bool negated) {
  std::string list;
  for (const StepKind& kind : StepTable()) {
    std::string tail = Tail(kind.keyword);
    // The blank at the end of the compared prefix makes this a match on the whole first word. A
    // keyword that consists of that word alone is left out too, as nothing follows it.
    if (kind.keyword.compare(0, first.size() + 1, first + " ") != 0) continue;
    const size_t blank = tail.find(' ');
    // Negated needs a further word after "no" or "not": the tail "not sent" is negated and gets
    // listed as "sent", while the tail "sent" has no blank and belongs to the other list.
    const bool isNegated = blank != std::string::npos && IsNegation(tail.substr(0, blank));
    if (negated != isNegated) continue;
    if (negated) tail = tail.substr(blank + 1);
    list += (list.empty() ? "" : ", ") + tail;
  }
  return list;
}

// Why no kind starts these words.
[[noreturn]] void FailUnknown(const std::vector<std::string>& words) {
  const std::string& first = words[0];
  if (first == "expect") {
    if (words.size() < 2) StepCursor::Fail("missing what to expect");
    if (IsNegation(words[1])) {
      if (words.size() < 3) StepCursor::Fail("missing what must not happen");
      StepCursor::Fail("\"" + words[2] + "\" cannot be negated (only " +
                       KeywordsAfter(first, true) + ")");
    }
    StepCursor::Fail("unknown expectation \"" + words[1] + "\" (" + KeywordsAfter(first, false) +
                     "; negated: " + KeywordsAfter(first, true) + ")");
  }
  // Here the first word does start some keywords, but the words after it fit none of them. The
  // loop below closes the quote of the previous keyword before it adds the next, and the message
  // supplies the last closing quote.
  const std::string kinds = KeywordsAfter(first, false);
  if (!kinds.empty()) {
    std::string list;
    for (const StepKind& kind : StepTable()) {
      if (kind.keyword.compare(0, first.size() + 1, first + " ") == 0) {
        list += (list.empty() ? "\"" : "\" or \"") + kind.keyword;
      }
    }
    StepCursor::Fail("expected " + list + "\" after \"" + first + "\"");
  }
  StepCursor::Fail("unknown step \"" + first + "\"");
}

Step ParseLine(std::vector<StepToken> tokens) {
  // The leading words, up to the first quoted text, to find the kind by.
  std::vector<std::string> words;
  for (const StepToken& token : tokens) {
    if (token.quoted) break;
    words.push_back(token.text);
  }
  // The caller skips lines without tokens, so an empty list means that the line starts with a
  // quoted text.
  if (words.empty()) StepCursor::Fail("expected a step, found a quoted text");
  size_t keywordLength = 0;
  // The words are copies of the line's first tokens at the same positions. The keyword's length in
  // words is therefore also the index of the first token after it, where the cursor starts.
  const StepKind* kind = FindStepKind(words, &keywordLength);
  if (!kind) FailUnknown(words);
  StepCursor in(std::move(tokens), keywordLength);
  Step step;
  step.kind = kind;
  step.data = kind->parse(in);
  // A kind's parser takes just the tokens it knows; whatever it leaves over makes the line an
  // error instead of being ignored.
  in.End();
  return step;
}

}  // namespace

const std::string& Step::Keyword() const {
  // The function returns a reference, so a step without a kind needs an empty string that outlives
  // the call.
  static const std::string kNone;
  return kind ? kind->keyword : kNone;
}

// A bad line adds an error and parsing goes on with the next, so one pass reports the errors of
// many lines. The result can hold steps and errors together; a caller has to look at the errors
// before it runs the steps.
ParsedScenario ParseScenario(const std::string& text, const std::string& name) {
  ParsedScenario parsed;
  parsed.scenario.name = name;
  std::stringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // getline splits at '\n', so a line that ended in "\r\n" still carries its '\r'.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      std::string source;
      std::vector<StepToken> tokens = TokenizeStepLine(line, &source);
      // Blank lines and pure comments make no step but have been counted, which keeps the numbers
      // in line with the file.
      if (tokens.empty()) continue;
      Step step = ParseLine(std::move(tokens));
      step.line = number;
      step.source = std::move(source);
      parsed.scenario.steps.push_back(std::move(step));
    } catch (const StepSyntaxError& error) {
      parsed.errors.push_back(ScenarioError{number, error.message});
    }
  }
  return parsed;
}

ParsedScenario LoadScenarioFile(const std::string& path) {
  std::string name = path;
  const size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  // The last dot counts: "dir/a.b.txt" gives "a.b". A name whose only dot comes first, like
  // ".txt", stays whole.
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
