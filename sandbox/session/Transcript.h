// The record of a sandbox run: every message both ways with its id, meaning and length, every
// log line, notice and message box, the server's own notes and the steps, in the order they
// happened. Texts are written in UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sandbox {

class Transcript {
 public:
  // One line as given (ASCII or UTF-8).
  void Add(std::string line) { m_lines.push_back(std::move(line)); }
  // A message the module sent: [class u16][id u16][payload].
  void Sent(const uint8_t* frame, size_t length);
  // A block the host delivered to the module: [id u16][code u16][payload].
  void Received(const uint8_t* block, size_t length);
  // Character data handed to a character's clan part: [id u16][payload].
  void CharacterData(uint32_t keyA, uint32_t keyB, const uint8_t* block, size_t length,
                     bool delivered);
  void Log(const std::string& gbkText, uint32_t colour);
  void Notice(uint32_t type, const std::string& gbkText);
  void Box(int handle, const std::string& gbkText);
  void Server(const std::string& note) { Add("server: " + note); }

  const std::vector<std::string>& Lines() const { return m_lines; }
  void Clear() { m_lines.clear(); }
  bool WriteTo(const std::string& path) const;

 private:
  std::vector<std::string> m_lines;
};

// Up to limit bytes as hex pairs separated by blanks, with "..." when there are more.
std::string HexBytes(const uint8_t* bytes, size_t length, size_t limit = 24);

}  // namespace sandbox
