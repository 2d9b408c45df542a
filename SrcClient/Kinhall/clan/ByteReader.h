// The one way the module reads inbound bytes (server payloads, event blocks).
//
// Every read is bounded by the buffer. A read that does not fit fails, yields zeros, and the
// failure is sticky: ok() stays false. Fixed text fields are read up to their zero byte and never
// past the field. Numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ByteReader {
 public:
  ByteReader(const void* data, size_t length);

  bool ok() const { return m_ok; }
  size_t offset() const { return m_pos; }
  size_t remaining() const { return m_ok ? m_length - m_pos : 0; }
  bool Has(size_t n) const { return m_ok && n <= m_length - m_pos; }
  // The unread bytes (null when none are left).
  const uint8_t* Current() const { return remaining() ? m_data + m_pos : nullptr; }

  // Inline: a member list reads ten of them for each of thousands of entries.
  uint8_t U8() {
    const uint8_t* p = Take(1);
    return p ? p[0] : 0;
  }
  int8_t I8() { return static_cast<int8_t>(U8()); }
  uint16_t U16() {
    const uint8_t* p = Take(2);
    return p ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
  }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  uint32_t U32() {
    const uint8_t* p = Take(4);
    return p ? static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                   static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24
             : 0;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }

  // A fixed text field of fieldSize bytes: the text before its zero byte, or the whole field when
  // it has none. The reader always moves past the whole field.
  std::string Text(size_t fieldSize);
  // The same into *out, which keeps its room (a failed read leaves it empty).
  void TextInto(size_t fieldSize, std::string* out);
  // The same into a buffer of outSize bytes, cut to outSize - 1 bytes and zero-terminated.
  void Text(size_t fieldSize, char* out, size_t outSize);
  // n raw bytes (no zero byte is looked for).
  std::string Raw(size_t n);
  bool Bytes(void* out, size_t n);
  void Skip(size_t n);

 private:
  // Reserves n bytes and answers where they start, or null (and fails) when they do not fit.
  const uint8_t* Take(size_t n) {
    if (!Has(n)) {
      m_ok = false;
      return nullptr;
    }
    const uint8_t* p = m_data + m_pos;
    m_pos += n;
    return p;
  }

  const uint8_t* m_data;
  size_t m_length;
  size_t m_pos = 0;
  bool m_ok;
};

// Builds little-endian payloads of a fixed layout in a caller's buffer; writes past the end are
// dropped and make ok() false.
class ByteWriter {
 public:
  ByteWriter(void* data, size_t size);

  bool ok() const { return m_ok; }
  size_t size() const { return m_pos; }

  void U8(uint8_t v);
  void U16(uint16_t v);
  void U32(uint32_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  // A fixed text field of fieldSize bytes: at most fieldSize - 1 bytes of text, zero-filled.
  void Text(const char* text, size_t fieldSize);
  void Bytes(const void* data, size_t n);
  void Zeros(size_t n);

 private:
  uint8_t* Take(size_t n);

  uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
  bool m_ok = true;
};
