/*
 * Turns raw messages and GBK texts into single lines and appends them through Add in the order of
 * the calls. The three message methods read little-endian header fields, look up the phrase with
 * MessageMeaning and print the rest through Payload, which states the full length but shows only
 * as many bytes as HexBytes allows by default. The lines stay in memory until WriteTo is called.
 */
#include "sandbox/session/Transcript.h"

#include <cstdio>
#include <fstream>

#include "sandbox/host/GbkCodec.h"
#include "sandbox/session/MessageNames.h"

namespace sandbox {

namespace {

// Low byte first: the bytes 09 04 give 0x0409, which is 1033. The caller must have checked that at
// + 1 lies inside the buffer.
uint16_t U16At(const uint8_t* bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Texts of the module may hold line breaks; the transcript keeps one entry a line.
std::string OneLine(std::string text) {
  // Breaks become blanks and trailing blanks are then cut, so "a\nb" gives "a b" and "a\r\n" gives
  // "a".
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Payload(const uint8_t* payload, size_t length) {
  std::string line = std::to_string(length) + (length == 1 ? " byte" : " bytes");
  if (length > 0) line += ": " + HexBytes(payload, length);
  return line;
}

}  // namespace

std::string HexBytes(const uint8_t* bytes, size_t length, size_t limit) {
  std::string text;
  char pair[4];
  for (size_t i = 0; i < length && i < limit; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    if (!text.empty()) text += ' ';
    text += pair;
  }
  // With the limit of 24, 24 bytes print in full and 25 print as 24 pairs and the dots.
  if (length > limit) text += " ...";
  return text;
}

void Transcript::Sent(const uint8_t* frame, size_t length) {
  // For a shorter frame length - 4 would wrap to a huge size_t. Exactly 4 bytes are a valid frame
  // with an empty payload.
  if (length < 4) {
    Add("send: a frame of " + std::to_string(length) + " bytes, shorter than its header");
    return;
  }
  const uint16_t messageClass = U16At(frame, 0);
  const uint16_t id = U16At(frame, 2);
  Add("send " + std::to_string(messageClass) + "/" + std::to_string(id) + " " +
      MessageMeaning(messageClass, id) + ", " + Payload(frame + 4, length - 4));
}

void Transcript::Received(const uint8_t* block, size_t length) {
  if (length < 4) {
    Add("recv: a block of " + std::to_string(length) + " bytes, shorter than its header");
    return;
  }
  // A block starts with its id and carries no class, so the lookup below passes 10.
  const uint16_t id = U16At(block, 0);
  const uint16_t code = U16At(block, 2);
  Add("recv " + std::to_string(id) + " code " + std::to_string(code) + " " +
      MessageMeaning(10, id) + ", " + Payload(block + 4, length - 4));
}

void Transcript::CharacterData(uint32_t keyA, uint32_t keyB, const uint8_t* block, size_t length,
                               bool delivered) {
  // The header here is the id alone. A block of 0 or 1 bytes is still recorded, with id 0 and an
  // empty payload, and its bytes are not read.
  const uint16_t id = length >= 2 ? U16At(block, 0) : 0;
  std::string line = "char " + std::to_string(id) + " " + MessageMeaning(10, id) + " for actor " +
                     std::to_string(keyA) + ":" + std::to_string(keyB) + ", " +
                     Payload(block + (length >= 2 ? 2 : length), length >= 2 ? length - 2 : 0);
  if (!delivered) line += " (no such character in the scene: dropped)";
  Add(line);
}

void Transcript::Log(const std::string& gbkText, uint32_t colour) {
  char hex[16];
  // The mask drops the top byte, so 0xFF12AB34 is written as 12AB34.
  std::snprintf(hex, sizeof hex, "%06X", colour & 0xFFFFFF);
  Add(std::string("log [") + hex + "]: " + OneLine(GbkToUtf8ForDisplay(gbkText)));
}

void Transcript::Notice(uint32_t type, const std::string& gbkText) {
  Add("notice (type " + std::to_string(type) + "): " + OneLine(GbkToUtf8ForDisplay(gbkText)));
}

void Transcript::Box(int handle, const std::string& gbkText) {
  Add("box " + std::to_string(handle) + ": " + OneLine(GbkToUtf8ForDisplay(gbkText)));
}

bool Transcript::WriteTo(const std::string& path) const {
  // Binary mode keeps each line end a single byte on Windows too.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  for (const std::string& line : m_lines) file << line << '\n';
  return static_cast<bool>(file);
}

}  // namespace sandbox
