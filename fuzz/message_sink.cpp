// Fuzzes the module's message sink and the controller behind it: the input is a session of
// inbound blocks, delivered through the host's message service as the server's would be, mixed
// with the windows' requests, turns of the host loop (deferred blocks come back, held-back ones
// are shown) and the host events that drop the clan (format: fuzz/support/FuzzInputs.h).
#include <algorithm>

#include "fuzz/FuzzHarness.h"
#include "fuzz/support/FuzzInputs.h"

namespace {

using fuzzinput::MessageSinkRecord;

// The requests the windows make, by the low bits of a request record's id.
constexpr uint16_t kRequests[] = {1035, 1033, 1059, 1071, 1042, 1043, 1044, 515,  527,
                                  516,  518,  536,  1037, 1038, 1036, 1057, 1087, 1094};

void Request(fuzzing::Harness& h, const uint8_t* bytes, size_t length) {
  if (length < 10) return;
  const uint16_t id = fuzzinput::GetU16(bytes);
  uint32_t a = fuzzinput::GetU32(bytes + 2);
  uint32_t b = fuzzinput::GetU32(bytes + 6);
  // A registered id as it is; any other picks one.
  const bool known =
      std::find(std::begin(kRequests), std::end(kRequests), id) != std::end(kRequests);
  const uint16_t request = known ? id : kRequests[id % std::size(kRequests)];
  uintptr_t first = a;
  uintptr_t second = b;
  if (fuzzinput::RequestTakesPayload(request)) {
    first = reinterpret_cast<uintptr_t>(bytes + 10);
    second = length - 10;
  }
  h.module->GetRequestSink()->Request(request, first, second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Harness& h = fuzzing::TheHarness();
  if (size == 0) return 0;
  const uint8_t setup = data[0];
  h.host.Player().SetClanId(setup & 1 ? sandbox::SandboxHost::kDefaultClanId : 0);
  h.host.Player().SetId(fuzzinput::kMessageSinkPlayers[(setup >> 1) & 3]);
  size_t pos = 1;
  while (pos + 3 <= size) {
    const auto kind = static_cast<MessageSinkRecord>(data[pos] % 4);
    const size_t claimed = fuzzinput::GetU16(data + pos + 1);
    pos += 3;
    const size_t length = std::min(claimed, size - pos);
    const uint8_t* bytes = data + pos;
    pos += length;
    switch (kind) {
      case MessageSinkRecord::kBlock:
        h.host.Messages().Deliver(length ? bytes : nullptr, static_cast<int>(length));
        break;
      case MessageSinkRecord::kRequest:
        Request(h, bytes, length);
        break;
      case MessageSinkRecord::kTick:
        h.host.Tick();
        h.module->GetController()->DeliverPending();
        break;
      case MessageSinkRecord::kHostEvent:
        h.host.Events().FireEvent(nullptr, 0,
                                  length && (bytes[0] & 1) ? kEventChangeWorld : kEventLeaveWorld,
                                  kSourceTypeGame, nullptr);
        h.Listen();
        break;
    }
  }
  h.module->GetMemberName(h.host.Player().GetId());
  h.module->GetController()->GetPositionTitle(h.host.Player().GetId());
  h.Settle();
  return 0;
}
