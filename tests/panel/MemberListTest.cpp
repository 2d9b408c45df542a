// The member page's list: the rows it builds from the member list, the online filter, the sort
// and the scroll position that survive a rebuild, and the buttons that depend on the selection
// and the player's rights.
#include <string>
#include <vector>

#include "SrcClient/Kinhall/clan/ClanRequestSink.h"
#include "SrcClient/Kinhall/panel/MemberPage.h"
#include "host/trellis/XButton.h"
#include "tests/panel/PanelFixture.h"
#include "tests/support/Gbk.h"
#include "widgets/ListCtrl.h"

namespace paneltest {
namespace {

// Plays the player at the open member page: server messages go in, clicks land on the desktop, and
// the controls are read back. Open has to come first in a test, since it loads the clan and brings
// the page up; Refresh then replaces the list under the open page.
class MemberListTest : public PanelTest {
 public:
  // The clan is delivered before Toggle, so the page opens on this list. Toggle flips the panel,
  // which means a test that calls Open twice must close the panel in between.
  void Open(const std::vector<Member>& members, uint32_t leaderId, uint16_t icon = 3) {
    LoadClan(members, leaderId, "", "", icon);
    Toggle();
    ASSERT_TRUE(Panel().IsVisible());
  }
  // A new member list from the server while the page is open.
  void Refresh(const std::vector<Member>& members, uint32_t leaderId, uint16_t icon = 3) {
    // Sends the 1033 alone. The 1035 record that LoadClan delivers first is not repeated, so a
    // record the test has delivered itself stays in force.
    Deliver(1033, 0, MemberListPayload(2 | 4, members, icon, "Clan", leaderId));
  }
  std::string Cell(int row, int col) {
    const char* text = MemberList().GetItemText(row, col);
    return text ? text : "<none>";
  }
  std::vector<uint32_t> RowIds() {
    std::vector<uint32_t> ids;
    for (int row = 0; row < MemberList().GetItemCount(); ++row) {
      // The member's id is the data of the cell in column 0, so reading the rows from top to
      // bottom gives the order left by the filter and the sort.
      ids.push_back(static_cast<uint32_t>(MemberList().GetItemData(row, 0)));
    }
    return ids;
  }
  void ClickHeader(int col) {
    RECT cell{};
    ASSERT_TRUE(MemberList().GetHeaderCellRect(col, &cell)) << "header " << col;
    // Clicks the middle of the header cell. The first click on a column sorts it ascending, the
    // next one on the same column descending.
    Desktop().Click(POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
  }
  XButton& Button(int id) { return *Control<XButton>(id); }
  std::string CountText() { return Control<XWindow>(10202)->GetWindowTextA(); }
};

TEST_F(MemberListTest, ThePlayerComesFirstAndHighlightedThenTheOthersInListOrder) {
  Member other{20001, Gbk("张三")};
  other.level = 88;
  other.position = 4;
  other.activity = 321;
  other.profession = 2;
  Member offline{20002, Gbk("李四")};
  offline.online = 0;
  offline.position = 30;  // no such position: no title
  Member player{kPlayer, Gbk("测试玩家")};
  // The player is third in the delivered list but must come out in row 0; the other three keep
  // their order behind him.
  Open({other, offline, player, {20003, "Third"}}, kPlayer);

  EXPECT_EQ(RowIds(), (std::vector<uint32_t>{kPlayer, 20001, 20002, 20003}));
  EXPECT_TRUE(MemberList().GetItemSpecial(0));
  for (int row = 1; row < 4; ++row) EXPECT_FALSE(MemberList().GetItemSpecial(row)) << row;
  // One whole row: name, the two level columns, title, profession, activity, online.
  const std::vector<std::string> expected = {Gbk("张三"), " 88", "",         Gbk("战斗堂堂主"),
                                             Gbk("法师"), "321", Gbk("在线")};
  // Row 1 is member 20001. His level 88 is padded to three characters in the first level column
  // and leaves the second empty, because it is not above 120.
  for (int col = 0; col < MemberPage::kColumnCount; ++col) {
    EXPECT_EQ(Cell(1, col), expected[col]) << "column " << col;
  }
  EXPECT_EQ(Cell(0, 3), Gbk("族长"));
  EXPECT_EQ(Cell(2, 6), Gbk("不在线"));
  EXPECT_EQ(Cell(2, 3), "");
  // The online column carries the flag as its data beside the text, 1 for online and 0 for
  // offline.
  EXPECT_EQ(MemberList().GetItemData(1, 6), 1);
  EXPECT_EQ(MemberList().GetItemData(2, 6), 0);
  // Online members over all members: of the four only 20002 is offline, hence 3 of 4.
  EXPECT_EQ(CountText(), "3/4");
  EXPECT_EQ(Control<XWindow>(10210)->GetBitmap(), Module().GetIcon(3));
}

TEST_F(MemberListTest, LevelsSplitAtOneHundredTwenty) {
  struct Case {
    int16_t level;
    const char* upTo120;
    const char* above120;
  };
  // Up to 120 the level stands in the first column; above that only the excess stands in the
  // second, so 121 shows 1 and 125 shows 5. A level of -1 puts "?" in both.
  const Case cases[] = {
      {1, "  1", ""}, {120, "120", ""}, {121, "", "  1"}, {125, "", "  5"}, {-1, "?", "?"}};
  std::vector<Member> members = {{kPlayer, "Me"}};
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    Member m{20001u + static_cast<uint32_t>(i), "m"};
    m.level = cases[i].level;
    members.push_back(m);
  }
  Open(members, kPlayer);
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    SCOPED_TRACE(cases[i].level);
    // The ids were given out as 20001 + i, so each case finds its row by id and not by its place.
    const int row = RowOf(20001u + static_cast<uint32_t>(i));
    EXPECT_EQ(Cell(row, 1), cases[i].upTo120);
    EXPECT_EQ(Cell(row, 2), cases[i].above120);
  }
}

TEST_F(MemberListTest, TheOnlineFilterHidesOfflineMembersButNeverThePlayer) {
  Member player{kPlayer, "Me"};
  // The player is offline too, so his staying in row 0 under the filter comes from who he is and
  // not from his state.
  player.online = 0;
  Member away{20002, "Away"};
  away.online = 0;
  Open({{20001, "Here"}, away, player, {20003, "AlsoHere"}}, kPlayer);
  ClickControl(10203);
  EXPECT_EQ(RowIds(), (std::vector<uint32_t>{kPlayer, 20001, 20003}));
  // The same control switches the filter off again, and 20002 returns to his old place.
  ClickControl(10203);
  EXPECT_EQ(RowIds(), (std::vector<uint32_t>{kPlayer, 20001, 20002, 20003}));
}

TEST_F(MemberListTest, SortAndScrollPositionSurviveARebuildButTheSelectionDoesNot) {
  std::vector<Member> members = {{kPlayer, "Me"}};
  for (uint32_t i = 0; i < 30; ++i) {
    Member m{20001 + i, "m" + std::to_string(i)};
    // 7 and 30 have no common factor, so i from 0 to 29 gives every value from 10 to 39 once; 39
    // falls to i = 17, as 119 % 30 is 29. Without ties the sorted order is fixed.
    m.activity = static_cast<int32_t>(10 + (i * 7) % 30);  // 30 different two-digit texts
    members.push_back(m);
  }
  Open(members, kPlayer);
  ClickHeader(5);  // activity, ascending
  ClickHeader(5);  // descending
  ListCtrl& list = MemberList();
  // The wheel is fed at a point inside the list, below its upper edge, so that the list is what
  // scrolls.
  const POINT inList{list.GetWindowRect().left + 50, list.GetWindowRect().top + 60};
  Desktop().FeedMouseWheel(-3, inList);
  // A row just below the first visible one is sure to be in view, which ClickRow demands.
  ClickRow(list.GetScrollPos() + 1);
  const int scrolled = list.GetScrollPos();
  // Without a real scroll offset and a selection before the rebuild, the checks after it would
  // pass without proving anything.
  ASSERT_GT(scrolled, 0);
  ASSERT_NE(list.GetCurSel(), -1);

  Refresh(members, kPlayer);
  // Both start values differ from the expected ones, so an output that GetSortState left untouched
  // would fail.
  int column = -1;
  bool ascending = true;
  list.GetSortState(&column, &ascending);
  EXPECT_EQ(column, 5);
  EXPECT_FALSE(ascending);
  EXPECT_EQ(list.GetScrollPos(), scrolled);
  EXPECT_EQ(list.GetCurSel(), -1);
  EXPECT_EQ(Control<MemberPage>(10200)->GetSelectedId(), 0u);
  // Descending by the activity; the player's 0 puts him last.
  EXPECT_EQ(Cell(0, 5), "39");
  // Once a column is sorted the player has no fixed first place any more; he is ordered like
  // everyone else.
  EXPECT_EQ(static_cast<uint32_t>(list.GetItemData(list.GetItemCount() - 1, 0)), kPlayer);
}

TEST_F(MemberListTest, LevelAndActivityColumnsSortAsNumbersAndShowTheirTexts) {
  struct Row {
    uint32_t id;
    int16_t level;
    int32_t activity;
  };
  // The list order matches none of the expected orders, so each one must come from sorting. The
  // player, with level 50 and activity 1000, falls among these rows.
  const Row rows[] = {{20001, 88, 910}, {20002, 125, 25800}, {20003, -1, 7},
                      {20004, 9, -3},   {20005, 121, 100},   {20006, 120, 0}};
  std::vector<Member> members;
  Member player{kPlayer, "Me"};
  player.level = 50;
  player.activity = 1000;
  members.push_back(player);
  for (const Row& r : rows) {
    Member m{r.id, "m" + std::to_string(r.id)};
    m.level = r.level;
    m.activity = r.activity;
    members.push_back(m);
  }
  Open(members, kPlayer);
  struct Click {
    int column;
    std::vector<uint32_t> ids;
  };
  // The clicks act on one list in turn: the second on column 5 reverses the first, and a click on
  // another column starts ascending again.
  const Click clicks[] = {
      // Activity: 25800 after 910 (as texts it would come first), -3 first.
      {5, {20004, 20006, 20003, 20005, 20001, kPlayer, 20002}},
      {5, {20002, kPlayer, 20001, 20005, 20003, 20006, 20004}},
      // Either level column sorts by the whole level: "?" (-1) first, the levels above 120 after
      // 120 although their first column is empty.
      {1, {20003, 20004, kPlayer, 20001, 20006, 20005, 20002}},
      {2, {20003, 20004, kPlayer, 20001, 20006, 20005, 20002}},
  };
  for (const Click& click : clicks) {
    SCOPED_TRACE(click.column);
    ClickHeader(click.column);
    EXPECT_EQ(RowIds(), click.ids);
  }
  // The texts shown are the ones the page wrote; the numbers are the cells' data.
  const int row = RowOf(20002);
  EXPECT_EQ(Cell(row, 1), "");
  EXPECT_EQ(Cell(row, 2), "  5");
  EXPECT_EQ(Cell(row, 5), "25800");
  // The data is the whole level, 125, although the cell shows only the 5 above 120; that is why
  // both level columns sort alike.
  EXPECT_EQ(MemberList().GetItemData(row, 1), 125);
  EXPECT_EQ(MemberList().GetItemData(row, 5), 25800);
  EXPECT_EQ(Cell(RowOf(20004), 5), "-3");
  EXPECT_EQ(Cell(RowOf(20003), 1), "?");
}

TEST_F(MemberListTest, EachRebuildShowsTheTitlesAndProfessionNamesOfThatMoment) {
  Member hall{20001, "Hall"};
  hall.position = 4;
  hall.profession = 2;
  Member other{20002, "Other"};
  other.position = 4;
  other.profession = 2;
  Open({{kPlayer, "Me"}, hall, other}, kPlayer);
  EXPECT_EQ(Cell(RowOf(20001), 3), Gbk("战斗堂堂主"));
  EXPECT_EQ(Cell(RowOf(20002), 3), Gbk("战斗堂堂主"));
  EXPECT_EQ(Cell(RowOf(20002), 4), Gbk("法师"));

  // The leader names hall 4 and the host renames profession 2; the next list shows both.
  testsupport::WireClanRecord record;
  record.leaderId = kPlayer;
  record.memberCount = 3;
  // The fourth text belongs to position 4, so a title's index is its position less one. The page
  // adds the ending itself: the record holds only the hall's name, the cell shows it with the hall
  // master's title.
  record.customTitles = {"", "", "", Gbk("破军堂")};
  record.clanKey = kClanKey;
  Deliver(1035, 0, testsupport::ClanRecordPayload(record));
  host.Data().SetProfessionName(2, Gbk("术士"));
  // Both changes are made before this list arrives, so its rebuild has to read them afresh.
  Refresh({{kPlayer, "Me"}, hall, other}, kPlayer);
  for (uint32_t id : {20001u, 20002u}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Cell(RowOf(id), 3), Gbk("破军堂堂主"));
    EXPECT_EQ(Cell(RowOf(id), 4), Gbk("术士"));
  }
}

// A title is that of the member's first entry (the leader's is the leader's wherever he stands).
TEST_F(MemberListTest, AnIdListedTwiceShowsTheTitleOfItsFirstEntryInBothRows) {
  Member first{20001, "Twice"};
  first.position = 4;
  Member again{20001, "Twice"};
  again.position = 16;
  Member leaderAgain{kPlayer, "Me"};
  leaderAgain.position = 7;
  // The rows are checked by number below, because RowOf would find the first of the two rows with
  // id 20001 both times.
  Open({{kPlayer, "Me"}, first, {20002, "Plain"}, again, leaderAgain}, kPlayer);
  ASSERT_EQ(MemberList().GetItemCount(), 4);  // the player's second entry is not listed again
  EXPECT_EQ(Cell(1, 3), Gbk("战斗堂堂主"));
  EXPECT_EQ(Cell(2, 3), Gbk("成员"));
  EXPECT_EQ(Cell(3, 3), Gbk("战斗堂堂主"));
  EXPECT_EQ(Cell(0, 3), Gbk("族长"));
}

TEST_F(MemberListTest, WithoutThePlayersOwnEntryTheListStaysEmptyAndTheCountsStay) {
  Open({{kPlayer, "Me"}, {20001, "A"}}, kPlayer, 3);
  ASSERT_EQ(CountText(), "2/2");
  // The new list has three members and icon 5, so a count of 3/3 or the other icon would show that
  // it had been taken over in part.
  Refresh({{20001, "A"}, {20002, "B"}, {20003, "C"}}, 20001, 5);
  EXPECT_EQ(MemberList().GetItemCount(), 0);
  EXPECT_EQ(CountText(), "2/2");
  EXPECT_EQ(Control<XWindow>(10210)->GetBitmap(), Module().GetIcon(3));
}

TEST_F(MemberListTest, WithoutGameDataTheProfessionColumnIsEmpty) {
  // The service goes away before the page is opened, so the rows are built without it; the name
  // still appears.
  host.TakeAway(sandbox::HostService::kGameData);
  Open({{kPlayer, "Me"}, {20001, "A"}}, kPlayer);
  EXPECT_EQ(Cell(1, 4), "");
  EXPECT_EQ(Cell(1, 0), "A");
}

TEST_F(MemberListTest, TheLeaderCanTransferOnlyToASelectedOnlineOtherMember) {
  Member away{20002, "Away"};
  away.online = 0;
  Open({{kPlayer, "Me"}, {20001, "Here"}, away}, kPlayer);
  EXPECT_FALSE(Button(10208).IsEnabled());
  struct Case {
    uint32_t member;
    bool enabled;
  };
  // The enabled case comes first, so the two after it show the button being switched off and not
  // merely left off.
  for (const Case& c : {Case{20001, true}, Case{20002, false}, Case{kPlayer, false}}) {
    SCOPED_TRACE(c.member);
    ClickRow(RowOf(c.member));
    EXPECT_EQ(Control<MemberPage>(10200)->GetSelectedId(), c.member);
    EXPECT_EQ(Button(10208).IsEnabled(), c.enabled);
  }
  ClickRow(RowOf(20001));
  ASSERT_TRUE(Button(10208).IsEnabled());
  // The list is the same, but the rebuild drops the selection, and the button goes with it.
  Refresh({{kPlayer, "Me"}, {20001, "Here"}, away}, kPlayer);
  EXPECT_FALSE(Button(10208).IsEnabled());
}

TEST_F(MemberListTest, AMemberWhoIsNotTheLeaderNeverGetsTheTransferButton) {
  // 20002 is online and is not the player, so the missing leadership is all that keeps the button
  // disabled.
  Open({{kPlayer, "Me"}, {20001, "Leader"}, {20002, "Other"}}, 20001);
  ClickRow(RowOf(20002));
  EXPECT_FALSE(Button(10208).IsEnabled());
  // The leadership passes away from the player: the next list disables the button again.
  Refresh({{kPlayer, "Me"}, {20001, "Leader"}, {20002, "Other"}}, kPlayer);
  ClickRow(RowOf(20002));
  ASSERT_TRUE(Button(10208).IsEnabled());
  Refresh({{kPlayer, "Me"}, {20001, "Leader"}, {20002, "Other"}}, 20001);
  EXPECT_FALSE(Button(10208).IsEnabled());
}

TEST_F(MemberListTest, RightsBitZeroEnablesTheInviteButton) {
  // 0xFFFE sets the fifteen bits above bit 0 and must leave the button disabled; 3 sets another
  // bit beside it and must enable it.
  for (uint32_t rights : {1u, 0u, 0xFFFEu, 3u}) {
    SCOPED_TRACE(rights);
    Member player{kPlayer, "Me"};
    player.rights = rights;
    Open({player}, kPlayer);
    EXPECT_EQ(Button(10209).IsEnabled(), (rights & 1u) != 0);
    // Closes the panel, so that the Toggle inside the next Open shows it again instead of hiding
    // it.
    Toggle();
  }
}

TEST_F(MemberListTest, AMemberListThatFailsItsChecksLeavesTheRowsAndTheCopyAlike) {
  Member player{kPlayer, "Me"};
  player.rights = 1u << 1;  // may expel
  Open({player, {20001, "A"}}, kPlayer);
  ASSERT_EQ(RowIds(), (std::vector<uint32_t>{kPlayer, 20001}));
  // A full list whose last entry is one byte short: rejected whole.
  std::vector<Member> full;
  // The ids run from 30001 to 30255, none of them in the list shown, so a single entry taken over
  // would be noticed.
  for (uint32_t id = 1; id <= 255; ++id) full.push_back({30000 + id, "N"});
  std::vector<uint8_t> payload = MemberListPayload(2 | 4, full, 3, "Clan", 30001);
  payload.pop_back();
  Deliver(1033, 0, payload);
  EXPECT_EQ(RowIds(), (std::vector<uint32_t>{kPlayer, 20001}));
  // The module's own copy is checked as well as the rows: the old name is still known and the new
  // id is not.
  EXPECT_STREQ(Module().GetMemberName(20001), "A");
  EXPECT_EQ(Module().GetMemberName(30001), nullptr);
  EXPECT_EQ(Module().IsClanLeader(kPlayer), 0);
  // The player's entry and rights stay with the rows: expelling A is still sent.
  host.Connection().Clear();
  EXPECT_EQ(Module().GetRequestSink()->Request(1036, 20001, 0), 1);
  EXPECT_EQ(host.Connection().Count(), 1u);
}

}  // namespace
}  // namespace paneltest
