// The reference of every step kind, made from the step table: the part of docs/scenarios.md
// between its two marker lines, which a test compares with what the table makes now, so the page
// cannot drift from the parser. `kinhall-sandbox --help-steps` prints it and
// `kinhall-sandbox --update-step-docs docs/scenarios.md` writes it into the page.
#pragma once

#include <optional>
#include <string>

namespace sandbox {

extern const char kStepReferenceBegin[];  // the marker lines, each a line of its own
extern const char kStepReferenceEnd[];

// Markdown: one section per part of the table, one table row per kind (its examples and help).
std::string StepReference();

// What a document holds between the markers (without them), or none when it lacks them.
std::optional<std::string> StepReferenceIn(const std::string& document);
// Puts StepReference() between the markers; false (document untouched) when it lacks them.
bool UpdateStepReference(std::string* document);

}  // namespace sandbox
