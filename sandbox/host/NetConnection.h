// The host's connection to the game server: keeps every frame the module sends and hands it to
// an optional frame handler (the simulated clan server plugs in here).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "host/HostMessages.h"
#include "sandbox/host/HostFaults.h"

namespace sandbox {

// One outbound frame: [message class: u16][message id: u16][payload].
struct Frame {
  std::vector<uint8_t> bytes;

  // 0 when the frame is too short to hold the field.
  uint16_t MessageClass() const;
  uint16_t MessageId() const;
  std::vector<uint8_t> Payload() const;
};

class NetConnection final : public INetConnection {
 public:
  // Called with every frame Send accepts, after it is recorded. It may deliver answers at once.
  using FrameHandler = std::function<void(const Frame& frame)>;

  NetConnection() = default;
  NetConnection(const NetConnection&) = delete;
  NetConnection& operator=(const NetConnection&) = delete;
  ~NetConnection() = default;

  // INetConnection: answers the set result, by default the length. A negative length or a null
  // block with a positive length is not sent and answers 0.
  int Send(const void* data, int length) override;

  void SetFrameHandler(FrameHandler handler) { m_handler = std::move(handler); }
  // From now on Send answers result (e.g. 0 or -1 for a lost connection) ...
  void SetSendResult(int result) { m_result = result; }
  // ... or the length again.
  void AnswerLength() { m_result.reset(); }
  // A failing host: when the hook says so, Send answers 0 and the frame is neither recorded nor
  // handed on.
  void SetFailure(FaultHook fails) { m_fails = std::move(fails); }

  const std::vector<Frame>& Frames() const { return m_frames; }
  size_t Count() const { return m_frames.size(); }
  const Frame* Last() const { return m_frames.empty() ? nullptr : &m_frames.back(); }
  // The frames of one message class and id, oldest first.
  std::vector<const Frame*> FramesWith(uint16_t messageClass, uint16_t messageId) const;
  void Clear() { m_frames.clear(); }
  // Whether frames are recorded (on by default; the handler gets them either way).
  void SetRecording(bool recording) { m_recording = recording; }

 private:
  std::vector<Frame> m_frames;
  std::optional<int> m_result;
  bool m_recording = true;
  FrameHandler m_handler;
  FaultHook m_fails;
};

}  // namespace sandbox
