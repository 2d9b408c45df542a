/*
 * Cuts the blanks from both ends of a name.
 */
#include "SrcClient/Kinhall/clan/FoundingName.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string TrimFoundingName(const char* text) {
  const std::string name = text ? text : "";
  size_t begin = 0;
  size_t end = name.size();
  while (begin < end && IsBlank(name[begin])) ++begin;
  // The backward loop has no lower bound and needs a non-blank character to stop at.
  if (begin == end) return name;
  while (IsBlank(name[end - 1])) --end;
  return name.substr(begin, end - begin);
}
