// The step table: every kind is one row, its examples are lines of that kind, and the reference
// in docs/scenarios.md is what the table makes now.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "sandbox/scenario/Scenario.h"
#include "sandbox/scenario/StepReference.h"
#include "sandbox/scenario/StepTable.h"

namespace {

// Checks that the step table, the scenario parser and the reference page agree. The first two
// tests feed the parser: each example the table holds, then each bundled scenario file. The rest
// examine the reference text made from the table, compare it with the marked section of
// docs/scenarios.md, and try the marker replacement on a page built in memory. The page on disk is
// only read here, so a stale one fails the comparison and stays as it was.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  // A file that cannot be opened gives an empty string, with no error of its own.
  content << file.rdbuf();
  return content.str();
}

TEST(StepTable, EveryExampleIsALineOfItsOwnKind) {
  std::set<std::string> keywords;
  for (const sandbox::StepKind& kind : sandbox::StepTable()) {
    // The insert reports false for a keyword already in the set, which is how a second row for it
    // shows up.
    EXPECT_TRUE(keywords.insert(kind.keyword).second) << "two rows for " << kind.keyword;
    EXPECT_FALSE(kind.help.empty()) << kind.keyword;
    ASSERT_FALSE(kind.examples.empty()) << kind.keyword;
    for (const std::string& example : kind.examples) {
      const sandbox::ParsedScenario parsed = sandbox::ParseScenario(example, "example");
      ASSERT_TRUE(parsed.ok()) << example << ": " << parsed.errors[0].message;
      ASSERT_EQ(parsed.scenario.steps.size(), 1u) << example;
      // Compares addresses, not contents: a parsed step must point at the row inside the table
      // itself, so the table has to hand out the same objects on each call.
      EXPECT_EQ(parsed.scenario.steps[0].kind, &kind)
          << example << " is a line of " << parsed.scenario.steps[0].Keyword();
    }
  }
}

TEST(StepTable, EveryBundledScenarioParses) {
  int files = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(KINHALL_TEST_DATA_DIR) + "/Scenarios")) {
    if (entry.path().extension() != ".scn") continue;
    ++files;
    const sandbox::ParsedScenario parsed = sandbox::LoadScenarioFile(entry.path().string());
    for (const sandbox::ScenarioError& error : parsed.errors) {
      ADD_FAILURE() << entry.path().filename().string() << ":" << error.line << ": "
                    << error.message;
    }
    EXPECT_FALSE(parsed.scenario.steps.empty()) << entry.path();
  }
  // Without a lower bound, a folder with no scenarios would pass, since the loop would check
  // nothing.
  EXPECT_GE(files, 10);
}

TEST(StepReference, HasASectionPerPartAndARowPerKind) {
  const std::string reference = sandbox::StepReference();
  for (const char* heading :
       {"### Who plays and what the host offers\n", "### The module's life\n", "### The player\n",
        "### The server\n", "### Expectations\n", "### Looking\n"}) {
    EXPECT_NE(reference.find(heading), std::string::npos) << heading;
  }
  size_t rows = 0;
  // Counts lines that open with a backquoted first cell, so a table's heading and rule lines are
  // left out as long as they carry no backquote there.
  for (size_t at = reference.find("\n| `"); at != std::string::npos;
       at = reference.find("\n| `", at + 1)) {
    ++rows;
  }
  EXPECT_EQ(rows, sandbox::StepTable().size());
  for (const sandbox::StepKind& kind : sandbox::StepTable()) {
    EXPECT_NE(reference.find("`" + kind.examples[0] + "`"), std::string::npos) << kind.keyword;
  }
}

// The page a person reads cannot drift from the parser: when a row changes, this fails until
// `kinhall-sandbox --update-step-docs docs/scenarios.md` has rewritten the page.
TEST(StepReference, DocsHoldTheReferenceTheTableMakes) {
  const std::string page = ReadFile(std::string(KINHALL_TEST_DOCS_DIR) + "/scenarios.md");
  const std::optional<std::string> inPage = sandbox::StepReferenceIn(page);
  ASSERT_TRUE(inPage.has_value()) << "docs/scenarios.md lacks the step reference markers";
  EXPECT_EQ(*inPage, sandbox::StepReference())
      << "docs/scenarios.md is out of date: run kinhall-sandbox --update-step-docs "
         "docs/scenarios.md";
}

TEST(StepReference, UpdateReplacesOnlyWhatLiesBetweenTheMarkers) {
  const std::string before = "# Page\n\ntext before\n";
  const std::string after = "\n## After\ntext after\n";
  std::string page =
      before + sandbox::kStepReferenceBegin + "stale rows\n" + sandbox::kStepReferenceEnd + after;
  ASSERT_TRUE(sandbox::UpdateStepReference(&page));
  EXPECT_EQ(page, before + sandbox::kStepReferenceBegin + sandbox::StepReference() +
                      sandbox::kStepReferenceEnd + after);
  // An empty optional never equals a string, so this also proves that both markers survived the
  // update.
  EXPECT_EQ(sandbox::StepReferenceIn(page), sandbox::StepReference());

  // With a begin marker and no end marker there is no telling where the old rows stop, so the
  // update must refuse and leave the page untouched.
  std::string unmarked = "# Page\n" + std::string(sandbox::kStepReferenceBegin) + "no end\n";
  const std::string kept = unmarked;
  EXPECT_FALSE(sandbox::UpdateStepReference(&unmarked));
  EXPECT_EQ(unmarked, kept);
  EXPECT_FALSE(sandbox::StepReferenceIn("# Page\n").has_value());
}

}  // namespace
