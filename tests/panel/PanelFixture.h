// What the clan panel tests share: the module started through its export against a sandbox host
// with the project's window script and images, server answers delivered as class-10 blocks,
// clicks through the desktop's hit testing, and readers of what went out (frames, notices,
// message boxes).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "SrcClient/Kinhall/kit/ControlBinding.h"
#include "SrcClient/Kinhall/module/Kinhall.h"
#include "SrcClient/Kinhall/panel/ClanPanelWnd.h"
#include "host/trellis/CTrellisHelper.h"
#include "sandbox/host/SandboxHost.h"
#include "tests/support/ModuleTest.h"
#include "tests/support/WireBytes.h"

class ListCtrl;
class MenuCtrl;
class StaticBox;

namespace paneltest {

using testsupport::Bytes;

struct Member {
  uint32_t id;
  std::string name;  // GBK
  uint8_t online = 1;
  int16_t level = 50;
  uint8_t position = 0;
  uint32_t rights = 0;
  int32_t activity = 0;
  int8_t profession = 1;
};

// A 1033 payload; flags 2 adds the clan header, 4 completes the list.
std::vector<uint8_t> MemberListPayload(uint8_t flags, const std::vector<Member>& members,
                                       uint16_t icon, const std::string& clanName,
                                       uint32_t leaderId);
// A 1035 payload with its 240-byte fixed part and the two texts.
std::vector<uint8_t> ClanRecordPayload(uint32_t leaderId, int16_t members, int16_t online,
                                       const std::string& declaration, const std::string& daily,
                                       uint32_t clanKey);
// The bytes of a text, for comparing with frame payloads.
std::vector<uint8_t> BytesOf(const std::string& text);

// The text a rich text view shows, its lines joined with "\n".
std::string ViewText(StaticBox* view);

class PanelTest : public testsupport::ModuleTest {
 public:
  static constexpr uint32_t kClanKey = sandbox::SandboxHost::kDefaultClanKey;

  PanelTest();
  ~PanelTest() override;

  ClanPanelWnd& Panel() { return *Windows().GetClanPanelWnd(); }
  XDesktop& Desktop() { return *CTrellisHelper::GetGameDesktop(); }

  // A control of the panel (its pages included), or of any top-level window, of kind T.
  template <class T>
  T* Control(int id) {
    return FindControl<T>(&Desktop(), id);
  }
  ListCtrl& MemberList();
  MenuCtrl& Menu(int id);

  // The server: 1035 and a complete 1033 of one block, for a clan named "Clan".
  void LoadClan(const std::vector<Member>& members, uint32_t leaderId,
                const std::string& declaration = "", const std::string& daily = "",
                uint16_t icon = 3);

  // The player: toggling the clan window, clicks and keys through the desktop.
  void Toggle() { Module().ToggleClanWindow(); }
  void Click(XWindow* window, int button = kMouseButtonLeft);
  void ClickControl(int id, int button = kMouseButtonLeft);
  // A click on the middle of a row's name cell (the row must be scrolled into view).
  void ClickRow(int row, int button = kMouseButtonLeft);
  // Right-clicks a row, then clicks the item of the menu that popped up.
  void ClickMenuItem(int menuId, int itemId);
  void PressEscape() { Desktop().FeedKeyDown(VK_ESCAPE); }

  // What went out, besides Sent and Notices: forgetting the frames sent so far.
  void ClearSent() { host.Connection().Clear(); }
  // The texts of the message boxes shown, oldest first.
  std::vector<std::string> Questions();
  // Answers the oldest open box.
  void Answer(int answer) { ASSERT_TRUE(host.Ui().Answer(answer)); }

  // Row index of a member in the list, -1 when not listed.
  int RowOf(uint32_t memberId);
  // The visible page among the panel's pages, null when none is.
  XWindow* VisiblePage();

  // Starts the module again with another window script (the project's, changed by the test).
  void RestartWith(const std::string& windowScript);
  static std::string ProjectWindowScript();
};

}  // namespace paneltest
