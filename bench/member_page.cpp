// The member page from the first 1033 block of a clan to the list filled, sorted and drawn: the
// clan panel is open on its member page, sorted by the activity column, and each iteration
// delivers a complete member list (messages of 255 entries) and renders the desktop. Clans of
// 100, 1,000 and 10,000 members; the counter per_member is the time per member, which should
// stay flat as the clan grows (the sort adds its logarithm).
//
// BM_MemberSearchKeystroke: the same page at 10,000 members with the search box focused; each
// iteration types one character and deletes it again, each followed by a frame, so one keystroke
// is half an iteration (counter per_keystroke). A keystroke must fit a 60 fps frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/ClanPanelWnd.h"
#include "SrcClient/Kinhall/ClanWndMgr.h"
#include "SrcClient/Kinhall/Kinhall.h"
#include "bench/BenchCounters.h"
#include "host/trellis/CTrellisHelper.h"
#include "sandbox/host/SandboxHost.h"
#include "tests/support/ClanIcons.h"
#include "tests/support/WireBytes.h"
#include "widgets/ListCtrl.h"

namespace {

constexpr uint32_t kPlayer = sandbox::SandboxHost::kDefaultPlayerId;
constexpr uint32_t kFirstId = 100000;
constexpr int kActivityColumn = 5;

// The inbound blocks of one complete list led by the player: the first block starts the list,
// the last completes it.
std::vector<std::vector<uint8_t>> MemberListBlocks(int members) {
  std::vector<testsupport::WireMember> list;
  for (int i = 0; i < members; ++i) {
    testsupport::WireMember m;
    m.id = i == 0 ? kPlayer : kFirstId + static_cast<uint32_t>(i);
    m.name = "member" + std::to_string(i);
    m.level = static_cast<int16_t>(1 + (i * 37) % 140);
    m.profession = static_cast<uint8_t>(i % 6);
    m.rights = 0x1F;
    m.online = static_cast<uint8_t>(i % 3 == 0);
    m.activity = (i * 7919) % 100000;
    m.position = static_cast<uint8_t>(i % 22);
    list.push_back(m);
  }
  return testsupport::MemberListBlocks(list, 1, "Bench", kPlayer);
}

// One started module with its clan panel open on the member page, for the whole run.
sandbox::SandboxHost* Host() {
  static sandbox::SandboxHost* host = [] {
    auto* h = new sandbox::SandboxHost();
    h->SetQuiet(true);
    h->Connection().SetRecording(false);
    CImageLoader::GetInstance()->SetDataRoot(KINHALL_TEST_DATA_DIR);
    testsupport::AddClanIcons(h->Resources(), KINHALL_TEST_DATA_DIR);
    IKinhall* out = nullptr;
    if (!getKinhallInstance(1, h, &out)) std::fprintf(stderr, "the module did not start\n");
    return h;
  }();
  return host;
}

void BM_MemberPageFill(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  sandbox::SandboxHost* host = Host();
  Kinhall* module = Kinhall::Current();
  if (!module || !module->IsStarted()) {
    state.SkipWithError("the module did not start");
    return;
  }
  const std::vector<std::vector<uint8_t>> blocks = MemberListBlocks(members);
  ClanPanelWnd* panel = module->GetWindowManager()->GetClanPanelWnd();
  if (!panel->IsOpen()) module->ToggleClanWindow();
  for (const std::vector<uint8_t>& block : blocks) {
    host->Messages().Deliver(block.data(), static_cast<int>(block.size()));
  }
  ListCtrl* list = dynamic_cast<ListCtrl*>(panel->FindWindowByID(10205));
  if (!panel->IsVisible() || !list || list->GetItemCount() != members) {
    state.SkipWithError("the member page did not fill");
    return;
  }
  int sortColumn = -1;
  bool ascending = true;
  list->GetSortState(&sortColumn, &ascending);
  if (sortColumn != kActivityColumn) list->SortByHeader(kActivityColumn);
  XDesktop* desktop = CTrellisHelper::GetGameDesktop();
  desktop->RenderAll();

  for (auto _ : state) {
    for (const std::vector<uint8_t>& block : blocks) {
      host->Messages().Deliver(block.data(), static_cast<int>(block.size()));
    }
    benchmark::DoNotOptimize(desktop->Render());
  }
  if (list->GetItemCount() != members) state.SkipWithError("rows went missing");
  state.SetItemsProcessed(state.iterations() * members);
  SetTimePerItem(state, "per_member", members);
}

BENCHMARK(BM_MemberPageFill)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_MemberSearchKeystroke(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  sandbox::SandboxHost* host = Host();
  Kinhall* module = Kinhall::Current();
  if (!module || !module->IsStarted()) {
    state.SkipWithError("the module did not start");
    return;
  }
  ClanPanelWnd* panel = module->GetWindowManager()->GetClanPanelWnd();
  if (!panel->IsOpen()) module->ToggleClanWindow();
  for (const std::vector<uint8_t>& block : MemberListBlocks(members)) {
    host->Messages().Deliver(block.data(), static_cast<int>(block.size()));
  }
  ListCtrl* list = dynamic_cast<ListCtrl*>(panel->FindWindowByID(10205));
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

BENCHMARK(BM_MemberSearchKeystroke)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
