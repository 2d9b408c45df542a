// Fuzzes host event 3, the deferred blocks: the input as the whole event block, and the input
// as the posted block inside a well-formed event block of 520 bytes.
#include <vector>

#include "fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Harness& h = fuzzing::TheHarness();
  // For odd first bytes nobody listens, so the messages wait in the pending queue.
  const bool nobodyListens = size && (data[0] & 1);
  if (nobodyListens) h.StopListening();

  h.host.Events().FireEvent(size ? data : nullptr, static_cast<int>(size), kEventDeferred,
                            kSourceTypeGame, nullptr);
  std::vector<uint8_t> block(kDeferredEventSize, 0);
  block[0] = kPostKindDeferred;
  const size_t room = block.size() - kDeferredEventHeader;
  const size_t take = size < room ? size : room;
  block[4] = static_cast<uint8_t>(take);
  block[5] = static_cast<uint8_t>(take >> 8);
  if (take) std::memcpy(block.data() + kDeferredEventHeader, data, take);
  h.host.Events().FireEvent(block.data(), static_cast<int>(block.size()), kEventDeferred,
                            kSourceTypeGame, nullptr);

  h.Listen();
  h.module->GetController()->DeliverPending();
  h.Settle();
  return 0;
}
