// The head title of a character: texts by line number (29 the clan name, 30 the cities).
#pragma once

#include <map>
#include <string>

#include "host/HostActors.h"

namespace sandbox {

class TitleElement final : public ITitleElement {
 public:
  TitleElement() = default;
  TitleElement(const TitleElement&) = delete;
  TitleElement& operator=(const TitleElement&) = delete;
  ~TitleElement() = default;

  // ITitleElement: a null text sets the line empty. Answers 1.
  int SetText(int line, const char* text, int flags) override;

  // The line's text (GBK), empty when never set.
  std::string Text(int line) const;
  bool HasText(int line) const { return m_texts.count(line) > 0; }
  int SetCount() const { return m_setCount; }  // calls of SetText
  int LastFlags() const { return m_lastFlags; }

 private:
  std::map<int, std::string> m_texts;
  int m_setCount = 0;
  int m_lastFlags = 0;
};

}  // namespace sandbox
