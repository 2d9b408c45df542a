/*
 * Reads and writes little-endian numbers and fixed-size text. The reader gets all its bytes
 * through Take, the one place that checks the length and moves the position. Once m_ok is false it
 * stays so, which lets a handler read a whole request and test ok() once. The writer appends to
 * one buffer, which its own Take moves out.
 */
#include "sandbox/server/Wire.h"

#include <cstring>

namespace sandbox {

const uint8_t* WireReader::Take(size_t n) {
  // m_pos never exceeds m_length, so the subtraction cannot wrap, whereas m_pos + n could for a
  // huge n.
  if (!m_ok || n > m_length - m_pos) {
    m_ok = false;
    return nullptr;
  }
  const uint8_t* at = m_data + m_pos;
  m_pos += n;
  return at;
}

uint8_t WireReader::U8() {
  const uint8_t* p = Take(1);
  return p ? p[0] : 0;
}

uint16_t WireReader::U16() {
  const uint8_t* p = Take(2);
  return p ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
}

uint32_t WireReader::U32() {
  const uint8_t* p = Take(4);
  if (!p) return 0;
  // The casts come before the shifts because a byte promotes to int, where a shift by 24 can reach
  // the sign bit.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

std::string WireReader::Text(size_t fieldSize) {
  const uint8_t* p = Take(fieldSize);
  if (!p) return {};
  const void* zero = std::memchr(p, 0, fieldSize);
  if (!zero) {
    m_ok = false;
    return {};
  }
  return std::string(reinterpret_cast<const char*>(p), static_cast<const uint8_t*>(zero) - p);
}

std::string WireReader::RestAsText() {
  const size_t n = remaining();
  const uint8_t* p = Take(n);
  if (!p) return {};
  const void* zero = std::memchr(p, 0, n);
  const size_t used = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - p) : n;
  return std::string(reinterpret_cast<const char*>(p), used);
}

void WireReader::Zeros(size_t n) {
  const uint8_t* p = Take(n);
  for (size_t i = 0; p && i < n; ++i) {
    if (p[i] != 0) m_ok = false;
  }
}

void WireWriter::U16(uint16_t v) {
  m_bytes.push_back(static_cast<uint8_t>(v));
  m_bytes.push_back(static_cast<uint8_t>(v >> 8));
}

void WireWriter::U32(uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<uint8_t>(v >> shift));
}

void WireWriter::Text(const std::string& text, size_t fieldSize) {
  // With a size of 0, fieldSize - 1 below would wrap to a huge value.
  if (fieldSize == 0) return;
  const size_t used = text.size() < fieldSize ? text.size() : fieldSize - 1;
  m_bytes.insert(m_bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(used));
  m_bytes.insert(m_bytes.end(), fieldSize - used, 0);
}

Block MakeBlock(uint16_t messageId, uint16_t code, const Block& payload) {
  WireWriter w;
  w.U16(messageId);
  w.U16(code);
  Block block = w.Take();
  block.insert(block.end(), payload.begin(), payload.end());
  return block;
}

}  // namespace sandbox
