/*
 * Builds the Markdown reference of the scenario steps from the step table and keeps a document's
 * copy of it current. StepReference makes the text, one table for each section; the other two
 * functions find the place between a begin and an end marker and read or replace what stands
 * there. Comparing StepReferenceIn with StepReference shows whether a document is up to date.
 */
#include "sandbox/scenario/StepReference.h"

#include "sandbox/scenario/StepTable.h"

namespace sandbox {

// Searched for byte by byte, with the line break: a document with another wording or with "\r\n"
// line ends is not recognised.
const char kStepReferenceBegin[] =
    "<!-- BEGIN STEP REFERENCE: made from the step table (sandbox/scenario/steps/); rewrite with "
    "kinhall-sandbox --update-step-docs docs/scenarios.md -->\n";
const char kStepReferenceEnd[] = "<!-- END STEP REFERENCE -->\n";

namespace {

struct SectionText {
  StepSection section;
  const char* heading;
  const char* column;  // what the second column says of a step
  const char* intro;   // before the table; may be empty
};

// The order here is the order in the document. A step whose section has no entry would not appear
// in the reference.
const SectionText kSections[] = {
    {StepSection::kWhoPlays, "Who plays and what the host offers", "Effect", ""},
    {StepSection::kLife, "The module's life", "Effect", ""},
    {StepSection::kPlayer, "The player", "Effect", ""},
    {StepSection::kServer, "The server", "Effect", ""},
    {StepSection::kExpectations, "Expectations", "Passes when",
     "A failed expectation is reported with its line and what the sandbox saw instead, and the "
     "run goes on (see *What expectations look at* below). After `expect`, `no` and `not` are the "
     "same word."},
    {StepSection::kLooking, "Looking", "Effect", ""},
};

// A table cell: a '|' of the text would end the cell.
std::string Cell(const std::string& text) {
  std::string cell;
  for (char c : text) {
    // The backslash goes before the '|', so "on|off" is written as "on\|off".
    if (c == '|') cell += '\\';
    cell += c;
  }
  return cell;
}

}  // namespace

std::string StepReference() {
  std::string text;
  for (const SectionText& section : kSections) {
    if (!text.empty()) text += "\n";
    text += std::string("### ") + section.heading + "\n\n";
    if (*section.intro) text += std::string(section.intro) + "\n\n";
    text += std::string("| Step | ") + section.column + " |\n|---|---|\n";
    // The whole table is scanned for each section, so rows keep the table's order even where
    // sections are mixed.
    for (const StepKind& kind : StepTable()) {
      if (kind.section != section.section) continue;
      std::string examples;
      for (const std::string& example : kind.examples) {
        examples += (examples.empty() ? "`" : ", `") + example + "`";
      }
      text += "| " + Cell(examples) + " | " + Cell(kind.help) + " |\n";
    }
  }
  return text;
}

namespace {

// Where the reference starts (after the begin marker) and ends (at the end marker).
bool FindReference(const std::string& document, size_t* start, size_t* end) {
  // The end marker is searched from behind the begin marker, so one that stands earlier is
  // ignored. The outputs may be set even when the result is false.
  const size_t begin = document.find(kStepReferenceBegin);
  if (begin == std::string::npos) return false;
  *start = begin + sizeof kStepReferenceBegin - 1;
  *end = document.find(kStepReferenceEnd, *start);
  return *end != std::string::npos;
}

}  // namespace

std::optional<std::string> StepReferenceIn(const std::string& document) {
  size_t start = 0;
  size_t end = 0;
  if (!FindReference(document, &start, &end)) return std::nullopt;
  return document.substr(start, end - start);
}

bool UpdateStepReference(std::string* document) {
  size_t start = 0;
  size_t end = 0;
  if (!FindReference(*document, &start, &end)) return false;
  // The markers stay in place, so the next update finds them again. Without both markers the
  // document is left unchanged.
  document->replace(start, end - start, StepReference());
  return true;
}

}  // namespace sandbox
