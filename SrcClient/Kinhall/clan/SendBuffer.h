// The packing buffer of one outbound frame: 4096 data bytes, filled front to back.
#pragma once

#include <cstddef>
#include <cstdint>

class SendBuffer {
 public:
  enum : size_t { kCapacity = 4096 };

  // Copies n bytes behind the used ones when they fit. Otherwise writes nothing, logs the packing
  // overflow, hands the same text to the system log and answers false.
  bool Append(const void* data, size_t n);
  bool AppendU16(uint16_t value);

  const uint8_t* data() const { return m_data; }
  size_t size() const { return m_used; }

 private:
  uint8_t m_data[kCapacity] = {};
  size_t m_used = 0;
};
