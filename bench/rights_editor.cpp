// The rights editor of a clan's leader: a refresh (a complete member list arriving while a tenth
// of the rows carry the player's unsaved ticks, which the rebuild keeps) and a save (half of the
// rows changed, packed into 1034 requests of at most 511 entries and sent). Clans of 1,000 and
// 10,000 members (and 65,535 for the refresh); per_member, the time per member, should stay flat as
// the clan grows (the ordered maps add their logarithm).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/dialogs/MemberAccWnd.h"
#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "SrcClient/Kinhall/module/Kinhall.h"
#include "bench/BenchCounters.h"
#include "bench/BenchMembers.h"
#include "host/trellis/CTrellisHelper.h"
#include "host/trellis/XButton.h"
#include "sandbox/host/SandboxHost.h"
#include "tests/support/WireBytes.h"
#include "widgets/ListCtrl.h"

namespace {

constexpr uint32_t kPlayer = sandbox::SandboxHost::kDefaultPlayerId;
constexpr uint32_t kFirstId = 100000;
constexpr int kSaveButton = 80004;
constexpr int kRightsList = 80003;
constexpr int kFirstRightColumn = 2;

std::vector<std::vector<uint8_t>> MemberListBlocks(int members) {
  std::vector<testsupport::WireMember> list;
  for (int i = 0; i < members; ++i) {
    testsupport::WireMember m;
    m.id = i == 0 ? kPlayer : kFirstId + static_cast<uint32_t>(i);
    m.name = "member" + std::to_string(i);
    m.secondText = "2013-05-01";
    m.rights = static_cast<uint32_t>(i % 32);
    m.online = 1;
    list.push_back(m);
  }
  return testsupport::MemberListBlocks(list, 1, "Bench", kPlayer);
}

using benchmembers::Host;

void Deliver(sandbox::SandboxHost* host, const std::vector<std::vector<uint8_t>>& blocks) {
  for (const std::vector<uint8_t>& block : blocks) {
    host->Messages().Deliver(block.data(), static_cast<int>(block.size()));
  }
}

// The editor open on a clan of that many members, every step-th row ticked by the player (as his
// clicks do: the row made current, its first rights cell flipped). Null when it did not open.
ListCtrl* OpenEditor(benchmark::State& state, const std::vector<std::vector<uint8_t>>& blocks,
                     int members, int step) {
  sandbox::SandboxHost* host = Host();
  Kinhall* module = Kinhall::Current();
  if (!module || !module->IsStarted()) {
    state.SkipWithError("the module did not start");
    return nullptr;
  }
  MemberAccWnd* editor = module->GetWindowManager()->GetMemberAccWnd();
  editor->Close();
  Deliver(host, blocks);
  editor->Open();
  ListCtrl* list = dynamic_cast<ListCtrl*>(editor->FindWindowByID(kRightsList));
  if (!editor->IsVisible() || !list || list->GetItemCount() != members) {
    state.SkipWithError("the editor did not fill");
    return nullptr;
  }
  for (int row = 1; row < members; row += step) {
    list->SetCurSel(row);
    list->ToggleCheck(kFirstRightColumn);
  }
  return list;
}

void BM_RightsEditorRefresh(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  const std::vector<std::vector<uint8_t>> blocks = MemberListBlocks(members);
  ListCtrl* list = OpenEditor(state, blocks, members, 10);
  if (!list) return;
  for (auto _ : state) Deliver(Host(), blocks);
  if (list->GetItemCount() != members) state.SkipWithError("rows went missing");
  state.SetItemsProcessed(state.iterations() * members);
  SetTimePerItem(state, "per_member", members);
}

void BM_RightsEditorSave(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  const std::vector<std::vector<uint8_t>> blocks = MemberListBlocks(members);
  ListCtrl* list = OpenEditor(state, blocks, members, 2);
  if (!list) return;
  XButton* save = dynamic_cast<XButton*>(list->GetParent()->FindWindowByID(kSaveButton));
  if (!save) {
    state.SkipWithError("no save button");
    return;
  }
  for (auto _ : state) save->Click();  // nothing answers: the same changes go out each time
  state.SetItemsProcessed(state.iterations() * members);
  SetTimePerItem(state, "per_member", members);
}

BENCHMARK(BM_RightsEditorRefresh)->Arg(1000)->Arg(10000)->Arg(65535)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RightsEditorSave)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
