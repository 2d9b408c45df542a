// Fuzzes the module's message sink: the input is a series of inbound blocks, each preceded by
// its length (one byte), delivered through the host's message service as the server's would be.
#include "fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Harness& h = fuzzing::TheHarness();
  // The player is in a clan for odd first bytes, so the cached requests run too.
  h.host.Player().SetClanId(size && (data[0] & 1) ? 501 : 0);
  size_t pos = 0;
  while (pos < size) {
    const size_t length = data[pos++];
    const size_t take = length < size - pos ? length : size - pos;
    h.host.Messages().Deliver(data + pos, static_cast<int>(take));
    pos += take;
  }
  // A block of the whole input as well: long lists and texts.
  h.host.Messages().Deliver(data, static_cast<int>(size));
  h.module->GetMemberName(sandbox::SandboxHost::kDefaultPlayerId);
  h.module->GetController()->GetPositionTitle(sandbox::SandboxHost::kDefaultPlayerId);
  h.Settle();
  return 0;
}
