// What the fuzz targets share: the module started once against a sandbox host, and a window
// that listens to every message the controller notifies and reads all it is handed, so that a
// notification carrying a bad pointer or length shows up under the sanitizers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/kit/IClanWnd.h"
#include "SrcClient/Kinhall/module/Kinhall.h"
#include "sandbox/host/SandboxHost.h"
#include "tests/support/ClanIcons.h"

namespace fuzzing {

// Messages whose data is the payload and whose extra is its length.
inline bool CarriesPayload(unsigned id) {
  switch (id) {
    case 528:
    case 529:
    case 1051:
    case 1057:
    case 1062:
    case 2097:
    case 2108:
      return true;
    default:
      return false;
  }
}

class ReadingWnd final : public IClanWnd {
 public:
  int Create(XWindow*, IResObject*, int) override { return 1; }
  void Show(bool) override {}
  int OnNotify(unsigned id, const void* data, uintptr_t extra) override {
    unsigned sum = 0;
    if (CarriesPayload(id) && data) {
      const uint8_t* p = static_cast<const uint8_t*>(data);
      for (uintptr_t i = 0; i < extra; ++i) sum += p[i];
    }
    if (id == 1033 && data && extra) {
      for (const ClanMember& m : *reinterpret_cast<const MemberList*>(extra)) {
        sum += static_cast<unsigned>(m.name.size() + m.secondText.size()) + m.position;
      }
    }
    if ((id == 1033 || id == 1035) && data) {
      const ClanRecord* r = static_cast<const ClanRecord*>(data);
      sum +=
          static_cast<unsigned>(r->declaration.size() + r->dailyInfo.size() + r->clanName.size());
    }
    if (id == 516 && extra) {
      for (const FoundingClan& c : reinterpret_cast<const FoundingList*>(extra)->clans) {
        sum += static_cast<unsigned>(c.name.size() + c.introduction.size());
      }
    }
    if (id == 1059 && data) {
      for (const BattleEntry& e : *static_cast<const BattleList*>(data)) sum += e.ClanName().size();
    }
    if (id == 1071 && data) {
      for (const UnionEntry& e : *static_cast<const UnionList*>(data)) sum += e.UnionName().size();
    }
    // Windows ask for data from inside their notifications; the cache answers at once.
    if (id == 1035) Request(1033, 0, 0);
    m_sink = sum;
    return 1;
  }
  void Attach(ClanRequestSink* requestSink) { sink = requestSink; }

 private:
  volatile unsigned m_sink = 0;
};

inline constexpr uint16_t kNotifiedIds[] = {514,  516,  520,  528,  529,  1031, 1033, 1035, 1042,
                                            1051, 1057, 1059, 1062, 1071, 2096, 2097, 2108};

// A host as the targets use it: quiet, with the project's clan icons as its resources.
inline void PrepareHost(sandbox::SandboxHost& host) {
  host.SetQuiet(true);
  testsupport::AddClanIcons(host.Resources(), KINHALL_TEST_DATA_DIR);
}

// The project's clan icons loaded once, for targets that make a host per input: each such host
// gets the same bitmaps as its resources (they stay the keeper's, who releases them).
class SharedClanIcons {
 public:
  SharedClanIcons() {
    PrepareHost(m_keeper);
    // Every id of the project's two ranges ("Data\Scp\ClanIcon.res", node 100).
    for (int32_t id = 1; id <= 0xFFFF; ++id) {
      IResource* resource = m_keeper.Resources().Get(kResourceTypeClanIcon, &id, sizeof id);
      if (resource) m_icons.emplace_back(static_cast<uint32_t>(id), resource->GetBitmap());
    }
  }
  void GiveTo(sandbox::SandboxHost& host) const {
    for (const auto& [id, bitmap] : m_icons) host.Resources().AddClanIcon(id, bitmap);
  }
  // By id, ascending.
  const std::vector<std::pair<uint32_t, IBitmap*>>& List() const { return m_icons; }
  IBitmap* Find(int64_t id) const {
    for (const auto& [iconId, bitmap] : m_icons) {
      if (iconId == id) return bitmap;
    }
    return nullptr;
  }

 private:
  sandbox::SandboxHost m_keeper;
  std::vector<std::pair<uint32_t, IBitmap*>> m_icons;
};

struct Harness {
  Harness() {
    PrepareHost(host);
    IKinhall* out = nullptr;
    if (!getKinhallInstance(1, &host, &out)) {
      std::fprintf(stderr, "fuzz: the module did not start\n");
      std::abort();
    }
    module = Kinhall::Current();
    window.Attach(module->GetRequestSink());
    Listen();
  }
  // Every id the controller notifies; a reset empties the table, so this runs after each one.
  void Listen() {
    for (uint16_t id : kNotifiedIds) module->AddListener(id, &window);
  }
  void StopListening() {
    for (uint16_t id : kNotifiedIds) module->RemoveAllListeners(id);
  }
  // Between inputs: posted blocks come back, waiting ones are shown, the clan is dropped.
  void Settle() {
    host.Tick();
    module->GetController()->DeliverPending();
    host.Log().Clear();
    host.Connection().Clear();
    host.Events().ClearFired();
    host.Events().FireEvent(nullptr, 0, kEventLeaveWorld, kSourceTypeGame, nullptr);
    Listen();
  }

  sandbox::SandboxHost host;
  Kinhall* module = nullptr;
  ReadingWnd window;
};

inline Harness& TheHarness() {
  static Harness* harness = new Harness();  // lives to the end of the process
  return *harness;
}

}  // namespace fuzzing
