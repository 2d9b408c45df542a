// The member list the member-page benchmarks share: a clan of n members led by the sandbox's
// player, as the server sends it (1033 blocks of at most 255 entries), and one started module with
// its clan panel open on the member page.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "SrcClient/Kinhall/module/Kinhall.h"
#include "SrcClient/Kinhall/panel/ClanPanelWnd.h"
#include "host/trellis/CTrellisHelper.h"
#include "sandbox/host/SandboxHost.h"
#include "tests/support/ClanIcons.h"
#include "tests/support/WireBytes.h"
#include "widgets/ListCtrl.h"

namespace benchmembers {

constexpr uint32_t kPlayer = sandbox::SandboxHost::kDefaultPlayerId;
constexpr uint32_t kFirstId = 100000;
constexpr int kMemberListId = 10205;
constexpr int kActivityColumn = 5;

// The inbound blocks of one complete list led by the player: the first block starts the list,
// the last completes it. Levels 1 to 140 (some above 120), activity 0 to 99,999.
inline std::vector<std::vector<uint8_t>> MemberListBlocks(int members) {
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

// One started module for the whole run.
inline sandbox::SandboxHost* Host() {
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

inline void Deliver(const std::vector<std::vector<uint8_t>>& blocks) {
  sandbox::SandboxHost* host = Host();
  for (const std::vector<uint8_t>& block : blocks) {
    host->Messages().Deliver(block.data(), static_cast<int>(block.size()));
  }
}

// The clan panel open on its member page; null when the module did not start.
inline ClanPanelWnd* OpenPanel() {
  Host();
  Kinhall* module = Kinhall::Current();
  if (!module || !module->IsStarted()) return nullptr;
  ClanPanelWnd* panel = module->GetWindowManager()->GetClanPanelWnd();
  if (!panel->IsOpen()) module->ToggleClanWindow();
  return panel;
}

inline ListCtrl* MemberListOf(ClanPanelWnd* panel) {
  return panel ? dynamic_cast<ListCtrl*>(panel->FindWindowByID(kMemberListId)) : nullptr;
}

}  // namespace benchmembers
