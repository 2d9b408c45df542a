/*
 * Keeps a title's texts by line number: SetText overwrites a line, and Text reads without creating
 * a missing entry.
 */
#include "sandbox/host/TitleElement.h"

namespace sandbox {

int TitleElement::SetText(int line, const char* text, int flags) {
  m_texts[line] = text ? text : "";
  ++m_setCount;
  m_lastFlags = flags;
  return 1;
}

std::string TitleElement::Text(int line) const {
  const auto found = m_texts.find(line);
  return found == m_texts.end() ? std::string() : found->second;
}

}  // namespace sandbox
