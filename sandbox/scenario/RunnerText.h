// Texts the runner writes about windows and frames in its messages.
#pragma once

#include <string>
#include <vector>

#include "sandbox/host/GbkCodec.h"
#include "sandbox/host/NetConnection.h"
#include "sandbox/session/Transcript.h"

namespace sandbox {

// GBK bytes as readable UTF-8 (bytes that are not GBK become ?).
inline std::string Readable(const std::string& gbk) { return GbkToUtf8ForDisplay(gbk); }

inline std::string PathText(const std::vector<int>& path) {
  std::string text;
  for (int id : path) text += (text.empty() ? "" : "/") + std::to_string(id);
  return text;
}

inline std::string FrameText(const Frame& frame) {
  const std::vector<uint8_t> payload = frame.Payload();
  std::string text = std::to_string(frame.MessageClass()) + "/" +
                     std::to_string(frame.MessageId()) + " (" + std::to_string(payload.size()) +
                     " bytes";
  if (!payload.empty()) text += ": " + HexBytes(payload.data(), payload.size(), 16);
  return text + ")";
}

}  // namespace sandbox
