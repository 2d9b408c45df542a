// A host that fails now and then: the ways its services answer null or fail, and the hook each
// failing service asks before it answers (SandboxHost::SetFaults wires one decision into all).
#pragma once

#include <functional>

namespace sandbox {

enum class HostFault {
  kSend,        // NetConnection::Send answers 0 and nothing goes out
  kPost,        // MessageService::Post refuses the block
  kScriptNode,  // a script's GetNode answers null
  kBitmap,      // ResourceManager::Get answers null
  kBeginPick,   // UiService::BeginPick refuses (the picker stays the caller's)
  kMessageBox,  // UiService::ShowMessageBox answers 0 and shows no box
  kTextFilter,  // GetTextService answers null
};
inline constexpr int kHostFaultCount = 7;

inline const char* HostFaultName(HostFault fault) {
  static const char* const kNames[kHostFaultCount] = {
      "send", "post", "script node", "bitmap", "begin pick", "message box", "text filter"};
  return kNames[static_cast<int>(fault)];
}

// What a service asks before it answers: true, and it fails this once.
using FaultHook = std::function<bool()>;

inline bool Fails(const FaultHook& hook) { return hook && hook(); }

}  // namespace sandbox
