// A complete member list (1033) arriving in messages of 255 entries, then one name lookup and one
// vice-leader test per member, for clans of 100, 1,000 and 10,000 members. The counter
// per_member is the time per member; it should not grow with the clan.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/Kinhall.h"
#include "sandbox/SandboxHost.h"
#include "tests/support/ClanIcons.h"

namespace {

void PutU16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutText(std::vector<uint8_t>& b, const std::string& text, size_t size) {
  for (size_t i = 0; i < size; ++i) b.push_back(i < text.size() ? text[i] : 0);
}

constexpr uint32_t kFirstId = 100000;

// The inbound blocks of one complete list: the first starts it, the last completes it.
std::vector<std::vector<uint8_t>> MemberListBlocks(int members) {
  std::vector<std::vector<uint8_t>> blocks;
  for (int first = 0; first < members || blocks.empty(); first += 255) {
    const int count = members - first < 255 ? members - first : 255;
    uint8_t flags = 0;
    if (first == 0) flags |= 2;
    if (first + count >= members) flags |= 4;
    std::vector<uint8_t> b;
    PutU16(b, 1033);
    PutU16(b, 0);
    b.push_back(flags);
    b.push_back(static_cast<uint8_t>(count));
    if (flags & 2) {
      PutU16(b, 1);
      PutText(b, "Bench", 32);
      PutU32(b, kFirstId);
      PutU32(b, 0);
    }
    for (int i = first; i < first + count; ++i) {
      const uint32_t id = kFirstId + static_cast<uint32_t>(i);
      PutU32(b, id);
      PutText(b, "member" + std::to_string(i), 32);
      PutText(b, "", 32);
      PutU16(b, static_cast<uint16_t>(10 + i % 100));
      b.push_back(static_cast<uint8_t>(i % 8));
      PutU32(b, 0x1F);
      PutU32(b, 0);
      b.push_back(static_cast<uint8_t>(i % 3 == 0));
      PutU32(b, static_cast<uint32_t>(i * 7));
      b.push_back(static_cast<uint8_t>(i % 22));
    }
    blocks.push_back(std::move(b));
  }
  return blocks;
}

// One started module for the whole run.
Kinhall* StartedModule() {
  static sandbox::SandboxHost* host = [] {
    auto* h = new sandbox::SandboxHost();
    h->SetQuiet(true);
    testsupport::AddClanIcons(h->Resources(), KINHALL_TEST_DATA_DIR);
    return h;
  }();
  static Kinhall* module = [] {
    IKinhall* out = nullptr;
    if (!getKinhallInstance(1, host, &out)) std::fprintf(stderr, "the module did not start\n");
    return Kinhall::Current();
  }();
  return module;
}

void BM_MemberList(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  Kinhall* module = StartedModule();
  if (!module || !module->IsStarted()) {
    state.SkipWithError("the module did not start");
    return;
  }
  const std::vector<std::vector<uint8_t>> blocks = MemberListBlocks(members);
  IMessageSink* sink = module;
  for (auto _ : state) {
    for (const std::vector<uint8_t>& block : blocks) {
      sink->OnMessage(block.data(), static_cast<int>(block.size()));
    }
    int vice = 0;
    for (int i = 0; i < members; ++i) {
      const uint32_t id = kFirstId + static_cast<uint32_t>(i);
      benchmark::DoNotOptimize(module->GetMemberName(id));
      vice += module->IsViceLeader(id) == 0 ? 1 : 0;
    }
    benchmark::DoNotOptimize(vice);
  }
  state.SetItemsProcessed(state.iterations() * members);
  // Seconds per member (shown with its prefix, e.g. 120n = 120 ns).
  state.counters["per_member"] = benchmark::Counter(
      static_cast<double>(members),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_MemberList)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
