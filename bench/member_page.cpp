// The member page from the first 1033 block of a clan to the list filled, sorted and drawn: the
// clan panel is open on its member page, sorted by the activity column, and each iteration
// delivers a complete member list (messages of 255 entries) and renders the desktop. Clans of
// 100, 1,000, 10,000 and 65,535 members; the counter per_member is the time per member, which
// should stay flat as the clan grows (the sort adds its logarithm).
//
// BM_MemberSearchKeystroke: the same page at 10,000 and 65,535 members with the search box focused;
// each iteration types one character and deletes it again, each followed by a frame, so one
// keystroke is half an iteration (counter per_keystroke). A keystroke must fit a 60 fps frame (16.7
// ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/BenchCounters.h"
#include "bench/BenchMembers.h"

namespace {

using namespace benchmembers;

// The member page filled once with the blocks and sorted by activity, as the streams below find
// it; null (the benchmark skipped with the reason) when the module or the page failed.
ListCtrl* FilledSortedPage(benchmark::State& state, int members,
                           const std::vector<std::vector<uint8_t>>& blocks) {
  ClanPanelWnd* panel = OpenPanel();
  if (!panel) {
    state.SkipWithError("the module did not start");
    return nullptr;
  }
  Deliver(blocks);
  ListCtrl* list = MemberListOf(panel);
  if (!panel->IsVisible() || !list || list->GetItemCount() != members) {
    state.SkipWithError("the member page did not fill");
    return nullptr;
  }
  int sortColumn = -1;
  bool ascending = true;
  list->GetSortState(&sortColumn, &ascending);
  if (sortColumn != kActivityColumn) list->SortByHeader(kActivityColumn);
  return list;
}

void BM_MemberPageFill(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  const std::vector<std::vector<uint8_t>> blocks = MemberListBlocks(members);
  ListCtrl* list = FilledSortedPage(state, members, blocks);
  if (!list) return;
  XDesktop* desktop = CTrellisHelper::GetGameDesktop();
  desktop->RenderAll();

  for (auto _ : state) {
    Deliver(blocks);
    benchmark::DoNotOptimize(desktop->Render());
  }
  if (list->GetItemCount() != members) state.SkipWithError("rows went missing");
  state.SetItemsProcessed(state.iterations() * members);
  SetTimePerItem(state, "per_member", members);
}

BENCHMARK(BM_MemberPageFill)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(65535)
    ->Unit(benchmark::kMicrosecond);

// The longest single message of the stream that fills the page: each block of a complete list is
// delivered and timed alone (the last one recounts, fills, sorts and draws the page). The counter
// longest_message_us is the median over the iterations of each stream's longest block; a message
// must fit a 60 fps frame (16 ms).
void BM_MemberListLongestMessage(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  const std::vector<std::vector<uint8_t>> blocks = MemberListBlocks(members);
  ListCtrl* list = FilledSortedPage(state, members, blocks);
  if (!list) return;
  XDesktop* desktop = CTrellisHelper::GetGameDesktop();
  sandbox::SandboxHost* host = Host();
  std::vector<double> longest;
  for (auto _ : state) {
    double worst = 0;
    for (const std::vector<uint8_t>& block : blocks) {
      const auto start = std::chrono::steady_clock::now();
      host->Messages().Deliver(block.data(), static_cast<int>(block.size()));
      if (&block == &blocks.back()) benchmark::DoNotOptimize(desktop->Render());
      const std::chrono::duration<double, std::micro> took =
          std::chrono::steady_clock::now() - start;
      worst = std::max(worst, took.count());
    }
    longest.push_back(worst);
  }
  if (list->GetItemCount() != members) state.SkipWithError("rows went missing");
  std::sort(longest.begin(), longest.end());
  state.counters["longest_message_us"] = longest.empty() ? 0 : longest[longest.size() / 2];
}

BENCHMARK(BM_MemberListLongestMessage)->Arg(65535)->Unit(benchmark::kMillisecond);

void BM_MemberSearchKeystroke(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  ClanPanelWnd* panel = OpenPanel();
  if (!panel) {
    state.SkipWithError("the module did not start");
    return;
  }
  Deliver(MemberListBlocks(members));
  ListCtrl* list = MemberListOf(panel);
  XWindow* search = panel->FindWindowByID(10216);
  XDesktop* desktop = CTrellisHelper::GetGameDesktop();
  desktop->FeedKeyDown('F', kMouseFlagControl);  // Ctrl+F: the search box takes the keys
  if (!list || !search || !search->IsGlobalFocus() || list->GetItemCount() != members) {
    state.SkipWithError("the member page with its search box did not open");
    return;
  }
  desktop->RenderAll();
  int narrowed = 0;
  for (auto _ : state) {
    desktop->FeedChar('7');  // names "member<i>": about a third of them hold a 7
    narrowed = list->GetItemCount();
    benchmark::DoNotOptimize(desktop->Render());
    desktop->FeedKeyDown(VK_BACK);
    benchmark::DoNotOptimize(desktop->Render());
  }
  if (narrowed <= 1 || narrowed >= members || list->GetItemCount() != members) {
    state.SkipWithError("typing did not narrow the list");
  }
  state.counters["rows_after_keystroke"] = narrowed;
  SetTimePerItem(state, "per_keystroke", 2);
}

BENCHMARK(BM_MemberSearchKeystroke)->Arg(10000)->Arg(65535)->Unit(benchmark::kMillisecond);

}  // namespace
