// Bounded little-endian reading and writing of clan payloads, for the simulated server.
//
// The server reads every byte the module sends through WireReader: a read that does not fit fails,
// yields zeros and the failure is sticky. Fixed text fields must hold their zero byte inside the
// field, padding must be zero: both are what a careful server checks before it trusts a request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sandbox {

using Block = std::vector<uint8_t>;

class WireReader {
 public:
  WireReader(const uint8_t* data, size_t length) : m_data(data), m_length(data ? length : 0) {}

  bool ok() const { return m_ok; }
  size_t remaining() const { return m_ok ? m_length - m_pos : 0; }

  uint8_t U8();
  uint16_t U16();
  int16_t I16() { return static_cast<int16_t>(U16()); }
  uint32_t U32();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  // A fixed text field of fieldSize bytes: the bytes before its zero byte. A field without a zero
  // byte fails the read (the sender overran the field).
  std::string Text(size_t fieldSize);
  // The rest of the payload, cut at its first zero byte.
  std::string RestAsText();
  // n bytes that must all be zero; any other byte fails the read.
  void Zeros(size_t n);

 private:
  const uint8_t* Take(size_t n);

  const uint8_t* m_data;
  size_t m_length;
  size_t m_pos = 0;
  bool m_ok = true;
};

class WireWriter {
 public:
  void U8(uint8_t v) { m_bytes.push_back(v); }
  void U16(uint16_t v);
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void U32(uint32_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  // A fixed text field: at most fieldSize - 1 bytes of text, then zeros up to fieldSize.
  void Text(const std::string& text, size_t fieldSize);
  void Bytes(const std::string& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  }
  void Zeros(size_t n) { m_bytes.insert(m_bytes.end(), n, 0); }

  size_t size() const { return m_bytes.size(); }
  Block Take() { return std::move(m_bytes); }

 private:
  Block m_bytes;
};

// An inbound block as the module's message service delivers it: [id u16][code u16][payload].
Block MakeBlock(uint16_t messageId, uint16_t code, const Block& payload);

}  // namespace sandbox
