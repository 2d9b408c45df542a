// Clans larger than a signed 16-bit number counts: the member list arrives in messages of 255
// entries, and every count, row and scroll position the windows show must cover all of it.
#include <string>
#include <vector>

#include "SrcClient/Kinhall/dialogs/CClanPosWnd.h"
#include "SrcClient/Kinhall/dialogs/CClanUnitMembWnd.h"
#include "SrcClient/Kinhall/dialogs/MemberAccWnd.h"
#include "SrcClient/Kinhall/panel/MemberPage.h"
#include "tests/panel/DialogFixture.h"
#include "tests/support/Gbk.h"
#include "widgets/ListCtrl.h"

namespace paneltest {
namespace {

using testsupport::WireMember;

enum : int {
  kCountText = 10202,
  kMemberListId = 10205,
  kRightsButton = 10206,
  kPositionsButton = 10215,
  kSearchEdit = 10216,
  kRightsList = 80003,
  kBranchOneCount = 131301,  // the battle hall's first branch: code 16
  kUnitList = 140002,
};

// The player leads; every third member is online, every other one in the first branch (16).
std::vector<WireMember> BigClan(size_t size) {
  std::vector<WireMember> members;
  members.reserve(size);
  WireMember player;
  player.id = PanelTest::kPlayer;
  player.name = "Leader";
  player.position = 1;
  player.online = 1;
  members.push_back(player);
  for (uint32_t i = 1; i < size; ++i) {
    WireMember m;
    m.id = 100000 + i;
    m.name = "M" + std::to_string(i);
    m.level = static_cast<int16_t>(1 + i % 150);
    m.online = i % 3 == 0 ? 1 : 0;
    m.position = i % 2 == 0 ? 16 : 0;
    members.push_back(m);
  }
  return members;
}

size_t OnlineOf(const std::vector<WireMember>& members) {
  size_t online = 0;
  for (const WireMember& m : members) online += m.online ? 1 : 0;
  return online;
}

class BigClanTest : public DialogTest {
 public:
  // The server's 1035 (whose counts are 16-bit, as it sends them) and the member list in blocks
  // of 255 entries, the last one completing it.
  void DeliverClan(const std::vector<WireMember>& members) {
    testsupport::WireClanRecord record;
    record.leaderId = kPlayer;
    record.memberCount = 100;
    record.onlineCount = 10;
    record.clanKey = kClanKey;
    Deliver(1035, 0, testsupport::ClanRecordPayload(record));
    const auto blocks = testsupport::MemberListBlocks(members, 3, "Clan", kPlayer);
    ASSERT_EQ(blocks.size(), (members.size() + 254) / 255);
    for (const auto& block : blocks) {
      host.Messages().Deliver(block.data(), static_cast<int>(block.size()));
    }
  }
  std::string Text(int id) { return Control<XWindow>(id)->GetWindowTextA(); }
  // Focuses the list with a click on its first row, then presses End.
  void PressEndIn(int listId) {
    ClickCell(listId, 0, 0);
    Desktop().FeedKeyDown(VK_END);
  }
};

TEST_F(BigClanTest, TheMemberPageCountsAListPast32767MembersWhole) {
  for (size_t size : {32767u, 32768u, 65535u}) {
    const std::vector<WireMember> members = BigClan(size);
    DeliverClan(members);
    if (!Panel().IsVisible()) Toggle();
    ASSERT_TRUE(Panel().IsVisible()) << size;
    EXPECT_EQ(Text(kCountText), std::to_string(OnlineOf(members)) + "/" + std::to_string(size))
        << size;
    EXPECT_EQ(MemberList().GetItemCount(), static_cast<int>(size)) << size;
  }
}

TEST_F(BigClanTest, EveryListAndCountOfSixtyFiveThousandMembersReachesTheLastOne) {
  const std::vector<WireMember> members = BigClan(65535);
  const int size = static_cast<int>(members.size());
  DeliverClan(members);
  Toggle();
  ASSERT_TRUE(Panel().IsVisible());

  // The member page: End selects the last member and scrolls to him.
  PressEndIn(kMemberListId);
  EXPECT_EQ(Control<MemberPage>(10200)->GetSelectedId(), members.back().id);
  EXPECT_EQ(MemberList().GetScrollPos(), size - MemberList().GetVisibleCount());

  // The search counts online, all and shown members; "M6553" finds M6553 and M65530 to M65534.
  ClickControl(kSearchEdit);
  Type("M6553");
  size_t found = 1;  // the player's own row stays
  for (const WireMember& m : members) {
    if (m.name.find("M6553") != std::string::npos) ++found;
  }
  EXPECT_EQ(MemberList().GetItemCount(), static_cast<int>(found));
  EXPECT_EQ(Text(kCountText), std::to_string(OnlineOf(members)) + "/" + std::to_string(size) +
                                  " (" + Gbk("显示") + std::to_string(found) + ")");

  // The positions chart counts the first branch and lists every one of its members.
  ClickControl(kPositionsButton);
  size_t branch = 0;
  for (const WireMember& m : members) branch += m.position == 16 ? 1 : 0;
  EXPECT_EQ(Text(kBranchOneCount), Gbk("第一分舵成员") + std::to_string(branch) + Gbk("个"));
  ClickControl(kBranchOneCount);
  ASSERT_TRUE(Windows().GetCClanUnitMembWnd()->IsVisible());
  EXPECT_EQ(Control<ListCtrl>(kUnitList)->GetItemCount(), static_cast<int>(branch));

  // The rights editor holds a row for everyone and scrolls to the last.
  Windows().GetCClanUnitMembWnd()->Close();
  Windows().GetCClanPosWnd()->Close();
  ClickControl(kRightsButton);
  ASSERT_TRUE(Windows().GetMemberAccWnd()->IsVisible());
  ListCtrl& rights = *Control<ListCtrl>(kRightsList);
  EXPECT_EQ(rights.GetItemCount(), size);
  PressEndIn(kRightsList);
  EXPECT_EQ(rights.GetScrollPos(), size - rights.GetVisibleCount());
  EXPECT_EQ(static_cast<uint32_t>(rights.GetItemData(size - 1, 0)), members.back().id);
}

}  // namespace
}  // namespace paneltest
