// The member page from the first 1033 block of a clan to the list filled, sorted and drawn: the
// clan panel is open on its member page, sorted by the activity column, and each iteration
// delivers a complete member list (messages of 255 entries) and renders the desktop. Clans of
// 100, 1,000 and 10,000 members; the counter per_member is the time per member, which should
// stay flat as the clan grows (the sort adds its logarithm).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/ClanPanelWnd.h"
#include "SrcClient/Kinhall/ClanWndMgr.h"
#include "SrcClient/Kinhall/Kinhall.h"
#include "host/trellis/CTrellisHelper.h"
#include "sandbox/SandboxHost.h"
#include "tests/support/ClanIcons.h"
#include "widgets/ListCtrl.h"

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

constexpr uint32_t kPlayer = sandbox::SandboxHost::kDefaultPlayerId;
constexpr uint32_t kFirstId = 100000;
constexpr int kActivityColumn = 5;

// The inbound blocks of one complete list led by the player: the first block starts the list,
// the last completes it.
std::vector<std::vector<uint8_t>> MemberListBlocks(int members) {
  std::vector<std::vector<uint8_t>> blocks;
  for (int first = 0; first < members; first += 255) {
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
      PutU32(b, kPlayer);
      PutU32(b, 0);
    }
    for (int i = first; i < first + count; ++i) {
      const uint32_t id = i == 0 ? kPlayer : kFirstId + static_cast<uint32_t>(i);
      PutU32(b, id);
      PutText(b, "member" + std::to_string(i), 32);
      PutText(b, "", 32);
      PutU16(b, static_cast<uint16_t>(1 + (i * 37) % 140));
      b.push_back(static_cast<uint8_t>(i % 6));
      PutU32(b, 0x1F);
      PutU32(b, 0);
      b.push_back(static_cast<uint8_t>(i % 3 == 0));
      PutU32(b, static_cast<uint32_t>((i * 7919) % 100000));
      b.push_back(static_cast<uint8_t>(i % 22));
    }
    blocks.push_back(std::move(b));
  }
  return blocks;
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
  // Seconds per member (shown with its prefix, e.g. 120n = 120 ns).
  state.counters["per_member"] = benchmark::Counter(
      static_cast<double>(members),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_MemberPageFill)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
