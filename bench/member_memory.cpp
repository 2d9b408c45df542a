// The heap a clan's member list holds: the controller's copy of the members and the member page's
// list rows, after a complete list of 1,000, 10,000 or 65,535 members arrived twice (the cached
// answer and the server's) and was drawn. Measured with the C library's malloc statistics (bytes in
// use, allocator headers included) against the heap of the same module holding the player alone,
// taken once before any larger list came; the list's inbound blocks, which the benchmark makes for
// the host to deliver, are not counted. The counter heap_per_member is the goal's figure; the time
// is that of one delivery and is not what this measures.
#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>

#include "bench/BenchMembers.h"

namespace {

using namespace benchmembers;

long long HeapInUse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  // Blocks the allocator maps on their own (large vectors) are not among the arena's bytes.
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks + info.hblkhd);
#else
  return -1;
#endif
}

// The heap with the player's own list shown, before any larger list arrived.
long long BaseHeap() {
  static const long long base = [] {
    OpenPanel();
    Deliver(MemberListBlocks(1));
    CTrellisHelper::GetGameDesktop()->RenderAll();
    return HeapInUse();
  }();
  return base;
}

void BM_MemberListHeap(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  const long long base = BaseHeap();
  ClanPanelWnd* panel = OpenPanel();
  if (!panel || base < 0) {
    state.SkipWithError(base < 0 ? "no malloc statistics here" : "the module did not start");
    return;
  }
  // The blocks are the host's bytes, made here for the test: not counted.
  const long long beforeBlocks = HeapInUse();
  const std::vector<std::vector<uint8_t>> blocks = MemberListBlocks(members);
  const long long input = HeapInUse() - beforeBlocks;
  XDesktop* desktop = CTrellisHelper::GetGameDesktop();
  long long held = 0;
  for (auto _ : state) {
    Deliver(blocks);
    desktop->Render();
    held = std::max(held, HeapInUse() - base - input);
    Deliver(blocks);
    desktop->Render();
    held = std::max(held, HeapInUse() - base - input);
  }
  ListCtrl* list = MemberListOf(panel);
  if (!list || list->GetItemCount() != members) state.SkipWithError("the member page did not fill");
  state.counters["heap_per_member"] = static_cast<double>(held) / members;
  state.counters["heap_bytes"] = static_cast<double>(held);
}

// One iteration each, smaller clan first: a list never gives back the room a larger one took.
BENCHMARK(BM_MemberListHeap)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(65535)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
