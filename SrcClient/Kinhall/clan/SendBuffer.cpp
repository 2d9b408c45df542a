/*
 * Packs frame bytes in order, taking each piece whole or not at all.
 */
#include "SrcClient/Kinhall/clan/SendBuffer.h"

#include <cstring>

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/Bedrock.h"

bool SendBuffer::Append(const void* data, size_t n) {
  // Written as a subtraction because m_used + n could wrap; m_used never exceeds the capacity.
  if (n > kCapacity - m_used) {
    ModuleLog::Printf(ModuleLog::kColourConversion, "%s", gbk::kLogPackOverflow);
    SysLogSave(gbk::kLogPackOverflow);
    return false;
  }
  if (n == 0) return true;
  if (!data) return false;
  std::memcpy(m_data + m_used, data, n);
  m_used += n;
  return true;
}

bool SendBuffer::AppendU16(uint16_t value) {
  // Low byte first: 515 (0x0203) becomes 03 02.
  const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  return Append(bytes, sizeof bytes);
}
