/*
 * Moves fixed-layout fields between byte buffers and values, at a position that only advances.
 * Bytes are reserved through Take before they are touched; a request that does not fit moves
 * nothing and makes the reader or writer fail for good, so a caller can run a whole sequence and
 * check ok() once at the end.
 */
#include "SrcClient/Kinhall/clan/ByteReader.h"

#include <cstring>

// Null data counts as length 0, so a non-empty read fails instead of following the null pointer.
ByteReader::ByteReader(const void* data, size_t length)
    : m_data(static_cast<const uint8_t*>(data)), m_length(data ? length : 0), m_ok(true) {}

std::string ByteReader::Text(size_t fieldSize) {
  std::string text;
  TextInto(fieldSize, &text);
  return text;
}

void ByteReader::TextInto(size_t fieldSize, std::string* out) {
  const uint8_t* p = fieldSize ? Take(fieldSize) : nullptr;
  if (!p) {
    out->clear();
    return;
  }
  const void* zero = std::memchr(p, 0, fieldSize);
  const size_t n = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - p) : fieldSize;
  out->assign(reinterpret_cast<const char*>(p), n);
}

void ByteReader::Text(size_t fieldSize, char* out, size_t outSize) {
  // Taken before out is checked, so the position passes the field even when nothing can be stored.
  const uint8_t* p = fieldSize ? Take(fieldSize) : nullptr;
  if (!out || outSize == 0) return;
  size_t n = 0;
  if (p) {
    const void* zero = std::memchr(p, 0, fieldSize);
    n = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - p) : fieldSize;
    // With outSize 8, a 12-byte text keeps 7 bytes and its zero.
    if (n > outSize - 1) n = outSize - 1;
    std::memcpy(out, p, n);
  }
  out[n] = '\0';
}

std::string ByteReader::Raw(size_t n) {
  if (n == 0) return std::string();
  const uint8_t* p = Take(n);
  return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
}

bool ByteReader::Bytes(void* out, size_t n) {
  // An empty read succeeds only if no earlier read failed.
  if (n == 0) return m_ok;
  const uint8_t* p = Take(n);
  if (!out) return p != nullptr;
  if (p) {
    std::memcpy(out, p, n);
  } else {
    std::memset(out, 0, n);
  }
  return p != nullptr;
}

void ByteReader::Skip(size_t n) { Take(n); }

ByteWriter::ByteWriter(void* data, size_t size)
    : m_data(static_cast<uint8_t*>(data)), m_size(data ? size : 0) {}

uint8_t* ByteWriter::Take(size_t n) {
  // Compared with the room left, since m_pos + n could wrap for a huge n; m_pos never exceeds
  // m_size.
  if (!m_ok || n > m_size - m_pos) {
    m_ok = false;
    return nullptr;
  }
  uint8_t* p = m_data + m_pos;
  m_pos += n;
  return p;
}

void ByteWriter::U8(uint8_t v) {
  if (uint8_t* p = Take(1)) p[0] = v;
}

void ByteWriter::U16(uint16_t v) {
  if (uint8_t* p = Take(2)) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
  }
}

void ByteWriter::U32(uint32_t v) {
  if (uint8_t* p = Take(4)) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
  }
}

void ByteWriter::Text(const char* text, size_t fieldSize) {
  uint8_t* p = Take(fieldSize);
  if (!p || fieldSize == 0) return;
  std::memset(p, 0, fieldSize);
  if (!text) return;
  size_t n = std::strlen(text);
  // A 4-byte field given "abcdef" holds "abc" and a zero.
  if (n > fieldSize - 1) n = fieldSize - 1;
  std::memcpy(p, text, n);
}

void ByteWriter::Bytes(const void* data, size_t n) {
  if (n == 0) return;
  uint8_t* p = Take(n);
  if (p && data) std::memcpy(p, data, n);
}

void ByteWriter::Zeros(size_t n) {
  if (uint8_t* p = Take(n)) std::memset(p, 0, n);
}
