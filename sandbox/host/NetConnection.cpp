/*
 * Turns an accepted send into a frame that is recorded, if recording is on, and then given to the
 * handler before the caller gets its answer. Bad arguments or a failure from the hook end the send
 * before either step. Lookups read the class and id back out of the recorded bytes.
 */
#include "sandbox/host/NetConnection.h"

namespace sandbox {

namespace {

uint16_t U16At(const std::vector<uint8_t>& bytes, size_t offset) {
  if (bytes.size() < offset + 2) return 0;
  // Low byte first: the bytes 0x34 0x12 read as 0x1234.
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

}  // namespace

uint16_t Frame::MessageClass() const { return U16At(bytes, 0); }

uint16_t Frame::MessageId() const { return U16At(bytes, 2); }

std::vector<uint8_t> Frame::Payload() const {
  if (bytes.size() <= 4) return {};
  return std::vector<uint8_t>(bytes.begin() + 4, bytes.end());
}

int NetConnection::Send(const void* data, int length) {
  if (length < 0 || (!data && length > 0)) return 0;
  if (Fails(m_fails)) return 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  Frame frame{std::vector<uint8_t>(bytes, bytes + length)};
  if (m_recording) m_frames.push_back(frame);
  // Fixed before the handler runs, so a handler that changes the result affects later sends only.
  const int result = m_result.value_or(length);
  // The handler gets its own copy: answers it delivers may make the module send again, which
  // grows the record.
  if (m_handler) m_handler(frame);
  return result;
}

std::vector<const Frame*> NetConnection::FramesWith(uint16_t messageClass,
                                                    uint16_t messageId) const {
  std::vector<const Frame*> found;
  for (const Frame& frame : m_frames) {
    if (frame.MessageClass() == messageClass && frame.MessageId() == messageId) {
      // Points into m_frames, so a later recorded send or Clear can leave it dangling.
      found.push_back(&frame);
    }
  }
  return found;
}

}  // namespace sandbox
