/*
 * Joins the rows of all step kinds into one table and finds the kind that a line's words start
 * with. Keywords are compared word by word, and the longest one that fits wins.
 */
#include "sandbox/scenario/StepTable.h"

#include <sstream>

#include "sandbox/scenario/steps/StepRows.h"

namespace sandbox {

namespace {

std::vector<std::string> WordsOf(const std::string& keyword) {
  std::vector<std::string> words;
  std::stringstream in(keyword);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// "expect no log" and "expect not log" are one kind, as are "expect not sent" and "expect no
// sent"; no keyword has either word anywhere else.
bool SameWord(const std::string& a, const std::string& b) {
  const auto negation = [](const std::string& w) { return w == "no" || w == "not"; };
  return a == b || (negation(a) && negation(b));
}

std::vector<StepKind> MakeTable() {
  std::vector<StepKind> table;
  // This order is the order of the table, and so of the reference.
  for (std::vector<StepKind> (*rows)() :
       {WhoPlaysSteps, LifeSteps, PlayerSteps, ServerSteps, EventExpectationSteps,
        StateExpectationSteps, LookingSteps}) {
    for (StepKind& kind : rows()) table.push_back(std::move(kind));
  }
  return table;
}

}  // namespace

const std::vector<StepKind>& StepTable() {
  // Built on the first call and unchanged afterwards, so the pointers FindStepKind returns stay
  // valid.
  static const std::vector<StepKind> kTable = MakeTable();
  return kTable;
}

const StepKind* FindStepKind(const std::vector<std::string>& words, size_t* length) {
  const StepKind* best = nullptr;
  size_t bestLength = 0;
  for (const StepKind& kind : StepTable()) {
    const std::vector<std::string> keyword = WordsOf(kind.keyword);
    // For "click member 3" both "click" (1 word) and "click member" (2) fit, and the longer wins
    // in either table order. Between equal lengths the earlier row stays.
    if (keyword.size() > words.size() || keyword.size() <= bestLength) continue;
    bool matches = true;
    for (size_t i = 0; i < keyword.size() && matches; ++i) matches = SameWord(keyword[i], words[i]);
    if (!matches) continue;
    best = &kind;
    bestLength = keyword.size();
  }
  *length = bestLength;
  return best;
}

}  // namespace sandbox
