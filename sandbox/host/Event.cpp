/*
 * Builds an event around its own copy of the data block and lends that copy to callers.
 */
#include "sandbox/host/Event.h"

namespace sandbox {

Event::Event(unsigned id, int sourceType, const void* source, const void* data, int length)
    : m_id(id), m_sourceType(sourceType), m_source(source) {
  if (data && length > 0) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_data.assign(bytes, bytes + length);
  }
}

// An empty block answers null with length 0.
const void* Event::GetData(int* length) {
  if (length) *length = static_cast<int>(m_data.size());
  return m_data.empty() ? nullptr : m_data.data();
}

}  // namespace sandbox
