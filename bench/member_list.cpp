// A complete member list (1033) arriving in messages of 255 entries, then one name lookup and one
// vice-leader test per member, for clans of 100, 1,000 and 10,000 members. The counter
// per_member is the time per member; it should not grow with the clan.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/module/Kinhall.h"
#include "bench/BenchCounters.h"
#include "sandbox/host/SandboxHost.h"
#include "tests/support/ClanIcons.h"
#include "tests/support/WireBytes.h"

namespace {

constexpr uint32_t kFirstId = 100000;

// The inbound blocks of one complete list: the first starts it, the last completes it.
std::vector<std::vector<uint8_t>> MemberListBlocks(int members) {
  std::vector<testsupport::WireMember> list;
  for (int i = 0; i < members; ++i) {
    testsupport::WireMember m;
    m.id = kFirstId + static_cast<uint32_t>(i);
    m.name = "member" + std::to_string(i);
    m.level = static_cast<int16_t>(10 + i % 100);
    m.profession = static_cast<uint8_t>(i % 8);
    m.rights = 0x1F;
    m.online = static_cast<uint8_t>(i % 3 == 0);
    m.activity = i * 7;
    m.position = static_cast<uint8_t>(i % 22);
    list.push_back(m);
  }
  return testsupport::MemberListBlocks(list, 1, "Bench", kFirstId);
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
  SetTimePerItem(state, "per_member", members);
}

BENCHMARK(BM_MemberList)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
