// The positions chart: what it shows for a member list with every position code, the titles from
// the clan record, what a 1035 alone leaves, renaming through the text input window, and the
// members of a unit.
#include <map>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/dialogs/CClanPosWnd.h"
#include "SrcClient/Kinhall/dialogs/CClanUnitMembWnd.h"
#include "SrcClient/Kinhall/dialogs/TextInputWnd.h"
#include "host/trellis/XButton.h"
#include "host/trellis/XEdit.h"
#include "tests/panel/DialogFixture.h"
#include "tests/support/Gbk.h"
#include "widgets/ListCtrl.h"

namespace paneltest {
namespace {

using Payloads = std::vector<std::vector<uint8_t>>;
using Texts = std::map<int, std::string>;  // field id -> text (GBK)

// The button sits on the member page and opens the chart. The caption belongs to the unit window:
// it repeats the text of the field that was clicked, and a click on it closes that window.
enum : int { kPositionsButton = 10215, kUnitCaption = 140001, kUnitList = 140002 };

// Every field of the chart, in the order of its two tables.
const int kFields[] = {130401, 130402, 130501, 130502, 130601, 130602, 130701, 130702, 130703,
                       130801, 130802, 130803, 130901, 130902, 130903, 131001, 131002, 131301,
                       131601, 131602, 131901, 131201, 131202, 131501, 131801, 131802, 132101,
                       131101, 131102, 131401, 131701, 131702, 132001};

// Sets what these tests vary and leaves the rest at Member's defaults. The default profession
// shows as 战士 in the unit list; a test that needs another one assigns it afterwards. A level of -1
// is an unknown level, shown as "?".
Member M(uint32_t id, const std::string& name, uint8_t position, int16_t level = 50) {
  Member m{id, name};
  m.position = position;
  m.level = level;
  return m;
}

class PositionsTest : public DialogTest {
 public:
  CClanPosWnd& Chart() { return *Windows().GetCClanPosWnd(); }
  CClanUnitMembWnd& Unit() { return *Windows().GetCClanUnitMembWnd(); }
  TextInputWnd& Input() { return *Windows().GetTextInputWnd(); }
  ListCtrl& UnitList() { return *Control<ListCtrl>(kUnitList); }
  std::string Text(int id) { return Control<XWindow>(id)->GetWindowTextA(); }

  // The clan record with custom titles, then the member list; the chart opened from the member
  // page.
  void OpenChart(const std::vector<Member>& members, uint32_t leaderId,
                 const std::vector<std::string>& titles = {}) {
    // The record has to come before the list: a 1035 empties the names and counts, and the 1033
    // that follows fills them again. In the other order an open chart would be left with titles
    // and labels only.
    DeliverRecord(leaderId, titles);
    Deliver(1033, 0, MemberListPayload(2 | 4, members, 3, Gbk("凌云阁"), leaderId));
    // Toggle flips the panel, so it must be closed at this point. A test that calls OpenChart
    // again toggles the panel shut first, otherwise this call would close it and the button could
    // not be clicked.
    Toggle();
    ClickControl(kPositionsButton);
    ASSERT_TRUE(Chart().IsVisible());
  }
  // An empty titles vector leaves the default titles in place. The member count is a fixed 30 that
  // matches none of the lists used here, so a chart count taken from the record instead of the
  // list would show up as a wrong number.
  void DeliverRecord(uint32_t leaderId, const std::vector<std::string>& titles) {
    testsupport::WireClanRecord r;
    r.leaderId = leaderId;
    r.memberCount = 30;
    r.customTitles = titles;
    r.clanKey = kClanKey;
    Deliver(1035, 0, testsupport::ClanRecordPayload(r));
  }
  // The unit list's rows: name, the two level columns and the profession, as shown.
  std::vector<std::vector<std::string>> UnitRows() {
    // Reads the cells as the list displays them, padding included (level 50 is " 50"), so one
    // comparison checks the number of rows, their order and their texts. An empty list gives an
    // empty vector.
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < UnitList().GetItemCount(); ++row) {
      std::vector<std::string> cells;
      for (int col = 0; col < 4; ++col) cells.push_back(UnitList().GetItemText(row, col));
      rows.push_back(cells);
    }
    return rows;
  }

  // A clan with every position code, and codes no position has.
  static std::vector<Member> EveryCode() {
    std::vector<Member> members = {M(kPlayer, "Leader", 1), M(11, "Plain", 0),  M(12, "ViceA", 2),
                                   M(13, "ViceB", 2),       M(14, "Spouse", 3), M(15, "BattleA", 4),
                                   M(16, "BattleB", 4)};  // the later holder is shown
    for (uint8_t code = 5; code <= 15; ++code)
      members.push_back(M(20 + code, "P" + std::to_string(code), code));
    const int perUnit[6] = {3, 1, 0, 2, 4, 1};  // codes 16 to 21
    uint32_t id = 100;
    for (int u = 0; u < 6; ++u) {
      for (int k = 0; k < perUnit[u]; ++k) {
        members.push_back(M(id++, "U" + std::to_string(16 + u) + "_" + std::to_string(k),
                            static_cast<uint8_t>(16 + u)));
      }
    }
    for (uint8_t odd : {22, 23, 100, 255}) members.push_back(M(id++, "Odd", odd));
    return members;
  }
  // What the chart shows for EveryCode with the default titles.
  static Texts EveryCodeTexts() {
    Texts t = {{130401, Gbk("族长")},
               {130402, "Leader"},
               {130501, Gbk("副族长")},
               {130502, Gbk("副族长2个")},
               {130601, Gbk("族长伴侣")},
               {130602, "Spouse"},
               {130701, Gbk("战斗堂")},
               {130702, "BattleB"},
               {130703, "P7"},
               {130801, Gbk("亲卫队")},
               {130802, "P6"},
               {130803, "P9"},
               {130901, Gbk("后勤堂")},
               {130902, "P5"},
               {130903, "P8"},
               {131001, Gbk("第一分舵舵主")},
               {131002, "P10"},
               {131301, Gbk("第一分舵成员3个")},
               {131601, Gbk("第二分舵舵主")},
               {131602, "P11"},
               {131901, Gbk("第二分舵成员1个")},
               {131201, Gbk("第一分舵舵主")},
               {131202, "P12"},
               {131501, Gbk("第一分舵成员0个")},
               {131801, Gbk("第二分舵舵主")},
               {131802, "P13"},
               {132101, Gbk("第二分舵成员2个")},
               {131101, Gbk("第一分队队长")},
               {131102, "P14"},
               {131401, Gbk("第一分队成员4个")},
               {131701, Gbk("第二分队队长")},
               {131702, "P15"},
               {132001, Gbk("第二分队成员1个")}};
    return t;
  }
  // The titles and the units' labels of a chart: what shows without a member list.
  static Texts TitlesAndLabels(const Texts& chart) {
    Texts kept;
    for (const auto& [id, text] : chart) {
      const bool title = id % 100 == 1 && id <= 130901;
      const bool label = id == 131001 || id == 131601 || id == 131201 || id == 131801 ||
                         id == 131101 || id == 131701;
      if (title || label) kept[id] = text;
    }
    return kept;
  }
  void ExpectChart(const Texts& expected) {
    for (int id : kFields) {
      const auto it = expected.find(id);
      EXPECT_EQ(Utf8(Text(id)), Utf8(it == expected.end() ? "" : it->second)) << id;
    }
  }
};

TEST_F(PositionsTest, TheChartShowsEveryHolderAndCountOfAListWithEveryCode) {
  OpenChart(EveryCode(), kPlayer);
  ExpectChart(EveryCodeTexts());
  EXPECT_EQ(std::string(Chart().GetWindowTextA()), Gbk("凌云阁"));
  EXPECT_EQ(Chart().GetViceLeaderCount(), 2);
  // Index u stands for position code 16 + u, the same order in which EveryCode builds the units.
  const int counts[6] = {3, 1, 0, 2, 4, 1};
  for (int u = 0; u < 6; ++u) EXPECT_EQ(Chart().GetUnitCount(u), counts[u]) << u;
}

TEST_F(PositionsTest, OneViceLeaderIsShownByName) {
  OpenChart({M(kPlayer, "Leader", 1), M(12, "ViceA", 2)}, kPlayer);
  EXPECT_EQ(Text(130502), "ViceA");
  // Although the field shows a name and not a count, a click on it still opens the list, here with
  // a single row and the name as its caption.
  ClickControl(130502);
  EXPECT_TRUE(Unit().IsVisible());
  EXPECT_EQ(UnitRows(), (std::vector<std::vector<std::string>>{{"ViceA", " 50", "", Gbk("战士")}}));
  EXPECT_EQ(Text(kUnitCaption), "ViceA");
}

TEST_F(PositionsTest, CustomTitlesReplaceTheDefaultsTheGuardShowingTheSixthAndLogisticsTheFifth) {
  struct Case {
    std::vector<std::string> titles;
    std::string battle, logistics, guard;
  };
  // The titles follow the position codes 1 to 6, so index 3 is the battle hall, index 4 the
  // logistics hall and index 5 the guard. An empty entry keeps the default, as 后勤堂 does in the
  // first case.
  const Case cases[] = {
      {{"", "", "", Gbk("破军堂"), "", Gbk("铁卫营")}, Gbk("破军堂"), Gbk("后勤堂"), Gbk("铁卫营")},
      {{"", "", "", "", Gbk("粮草堂"), ""}, Gbk("战斗堂"), Gbk("粮草堂"), Gbk("亲卫队")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.logistics));
    OpenChart(EveryCode(), kPlayer, c.titles);
    Texts expected = EveryCodeTexts();
    expected[130701] = c.battle;
    expected[130901] = c.logistics;
    expected[130801] = c.guard;
    ExpectChart(expected);  // the units' labels keep their fixed texts
    Toggle();
  }
  // The first three entries go to the leader, the vice leaders and the leader's spouse. The chart
  // has just been toggled away by the loop, so it opens anew with this record.
  OpenChart(EveryCode(), kPlayer, {Gbk("大当家"), Gbk("二当家"), Gbk("压寨夫人"), "", "", ""});
  EXPECT_EQ(Text(130401), Gbk("大当家"));
  EXPECT_EQ(Text(130501), Gbk("二当家"));
  EXPECT_EQ(Text(130601), Gbk("压寨夫人"));
}

TEST_F(PositionsTest, AClanRecordAloneKeepsTheHoldersOfTheMemberListTheClientHolds) {
  OpenChart(EveryCode(), kPlayer);
  // A rename: the server answers with the clan record alone.
  DeliverRecord(kPlayer, {"", "", "", Gbk("破军堂"), "", ""});
  Texts renamed = EveryCodeTexts();
  renamed[130701] = Gbk("破军堂");
  ExpectChart(renamed);
  ClickControl(131301);
  EXPECT_TRUE(Unit().IsVisible());
  EXPECT_EQ(UnitList().GetItemCount(), 3);
  // The next member list is followed as before.
  Deliver(1033, 0, MemberListPayload(2 | 4, {M(kPlayer, "Leader", 1)}, 3, Gbk("凌云阁"), kPlayer));
  Texts leaderOnly = TitlesAndLabels(renamed);
  leaderOnly[130402] = "Leader";
  leaderOnly[131301] = leaderOnly[131501] = Gbk("第一分舵成员0个");
  leaderOnly[131901] = leaderOnly[132101] = Gbk("第二分舵成员0个");
  leaderOnly[131401] = Gbk("第一分队成员0个");
  leaderOnly[132001] = Gbk("第二分队成员0个");
  ExpectChart(leaderOnly);
}

TEST_F(PositionsTest, AClanRecordWithoutAMemberListShowsTheTitlesAndLabelsOnly) {
  DeliverRecord(kPlayer, {});
  Chart().Open();  // the member list is asked for, and not there yet
  ASSERT_TRUE(Chart().IsVisible());
  ExpectChart(TitlesAndLabels(EveryCodeTexts()));
}

TEST_F(PositionsTest, AClosedChartNoLongerFollowsTheClanData) {
  OpenChart(EveryCode(), kPlayer);
  ClickControl(130002);
  EXPECT_FALSE(Chart().IsVisible());
  Deliver(1033, 0, MemberListPayload(2 | 4, {M(kPlayer, "NewName", 1)}, 3, "Clan", kPlayer));
  // The control can still be read while the chart is hidden, and it keeps the text from before the
  // close.
  EXPECT_EQ(Text(130402), "Leader");
}

// ---- the members of a unit ---------------------------------------------------------------------

TEST_F(PositionsTest, ACountListsTheUnitsMembersWithLevelsAndProfessions) {
  // Levels 120 and 125 lie on either side of the split between the two level columns. Up to 120
  // the level stands in the first; above that the first is empty and the second shows the excess,
  // 125 - 120 = 5. "Other" has code 19, so it must not appear among the members of code 18.
  std::vector<Member> members = {M(kPlayer, "Leader", 1), M(40, "Low", 18, 120),
                                 M(41, "Other", 19, 90), M(42, "High", 18, 125),
                                 M(43, "Unknown", 18, -1)};
  members[1].profession = 2;
  members[3].profession = 5;
  members[4].profession = 0;
  OpenChart(members, kPlayer);
  ClickControl(131501);  // the logistics hall's first branch: code 18
  EXPECT_TRUE(Unit().IsVisible());
  EXPECT_EQ(Text(kUnitCaption), Gbk("第一分舵成员3个"));
  // The rows keep the order of the member list; nothing is sorted until a column is.
  EXPECT_EQ(UnitRows(),
            (std::vector<std::vector<std::string>>{{"Low", "120", "", Gbk("法师")},
                                                   {"High", "", "  5", Gbk("刺客")},
                                                   {"Unknown", "?", "?", Gbk("新手")}}));
  // A unit without members opens nothing; another unit replaces the list.
  ClickControl(131901);  // code 17: nobody
  // The click on the empty unit leaves the open window as it was, with the three rows of code 18.
  EXPECT_EQ(UnitList().GetItemCount(), 3);
  ClickControl(132101);
  EXPECT_EQ(UnitRows(), (std::vector<std::vector<std::string>>{{"Other", " 90", "", Gbk("战士")}}));
}

TEST_F(PositionsTest, TheUnitListsLevelColumnsSortByTheLevel) {
  std::vector<Member> members = {M(kPlayer, "Leader", 1),  M(40, "Ninety", 18, 90),
                                 M(41, "Nine", 18, 9),     M(42, "High", 18, 125),
                                 M(43, "Unknown", 18, -1), M(44, "Top", 18, 120)};
  OpenChart(members, kPlayer);
  ClickControl(131501);  // code 18
  ASSERT_EQ(UnitList().GetItemCount(), 5);
  // Either level column sorts by the whole level ("?" first; as texts " 9" and " 90" would
  // come before "120", and the empty texts of a high level first).
  for (int column : {1, 2}) {
    SCOPED_TRACE(column);
    UnitList().SortItems(column, true);
    std::vector<std::string> names;
    for (int row = 0; row < UnitList().GetItemCount(); ++row)
      names.push_back(UnitList().GetItemText(row, 0));
    EXPECT_EQ(names, (std::vector<std::string>{"Unknown", "Nine", "Ninety", "Top", "High"}));
  }
  // The last row is "High". Its first level cell shows no text, but the number behind the cell is
  // the whole level, and the sort relies on it.
  EXPECT_EQ(UnitList().GetItemData(4, 1), 125);
}

TEST_F(PositionsTest, TwoViceLeadersAreCountedAndBothListed) {
  OpenChart(EveryCode(), kPlayer);
  ClickControl(130502);
  EXPECT_EQ(Text(kUnitCaption), Gbk("副族长2个"));
  ASSERT_EQ(UnitList().GetItemCount(), 2);
  EXPECT_EQ(std::string(UnitList().GetItemText(0, 0)), "ViceA");
  EXPECT_EQ(std::string(UnitList().GetItemText(1, 0)), "ViceB");
}

// The unit list's place in the window script itself: the top-left corner of node 140000's rect.
POINT UnitScriptOrigin() {
  const std::string script = PanelTest::ProjectWindowScript();
  const size_t node = script.find("<Wnd id=\"140000\"");
  if (node == std::string::npos) return POINT{-1, -1};
  const size_t rect = script.find("rect=\"", node) + 6;
  return POINT{std::stoi(script.substr(rect)),
               std::stoi(script.substr(script.find(',', rect) + 1))};
}

TEST_F(PositionsTest, TheUnitListIsASnapshotClosedByItsCaptionAndWithTheChart) {
  OpenChart(EveryCode(), kPlayer);
  ClickControl(131301);
  ASSERT_TRUE(Unit().IsVisible());
  // Shown, it stands where its creation put it: 540 right of its script place.
  const POINT script = UnitScriptOrigin();
  ASSERT_GE(script.x, 0);
  EXPECT_EQ(Unit().GetWindowRect().left, script.x + 540);
  EXPECT_EQ(Unit().GetWindowRect().top, script.y);
  Deliver(1033, 0, MemberListPayload(2 | 4, {M(kPlayer, "Leader", 1)}, 3, "Clan", kPlayer));
  EXPECT_EQ(UnitList().GetItemCount(), 3);  // not following the new list
  ClickControl(kUnitCaption);
  EXPECT_FALSE(Unit().IsVisible());
  EXPECT_TRUE(Chart().IsVisible());

  Deliver(1033, 0, MemberListPayload(2 | 4, EveryCode(), 3, "Clan", kPlayer));
  ClickControl(131301);
  ASSERT_TRUE(Unit().IsVisible());
  ClickControl(130001);  // the chart's close button closes the list with it
  EXPECT_FALSE(Chart().IsVisible());
  EXPECT_FALSE(Unit().IsVisible());
}

TEST_F(PositionsTest, TheUnitListStandsBesideTheChart) {
  const POINT script = UnitScriptOrigin();
  ASSERT_GE(script.x, 0) << "node 140000 is in the window script";
  EXPECT_EQ(Unit().GetWindowRect().left, script.x + 540);
  EXPECT_EQ(Unit().GetWindowRect().top, script.y);
  EXPECT_GE(Unit().GetWindowRect().left, Chart().GetWindowRect().right);
}

// Both windows have to be open when the module stops. Closing the chart also closes the unit list,
// and at that point the list has already been released.
TEST_F(PositionsTest, ReleasingTheModuleWithBothWindowsOpenClosesNothingTwice) {
  OpenChart(EveryCode(), kPlayer);
  ClickControl(131301);
  ASSERT_TRUE(Unit().IsVisible());
  Stop();  // the manager releases the unit list before the chart
  EXPECT_EQ(Kinhall::Current(), nullptr);
}

// ---- renaming ----------------------------------------------------------------------------------

TEST_F(PositionsTest, TheLeaderRenamesEachNamedPositionThroughTheTextInput) {
  struct Case {
    int field;
    uint32_t action;
    const char* caption;
  };
  // The action number is the position's code, hence 6 for the guard in 130801 and 5 for the
  // logistics hall in 130901.
  const Case cases[] = {{130401, 1, "请输入族长新名称"},     {130501, 2, "请输入副族长新名称"},
                        {130601, 3, "请输入族长伴侣新名称"}, {130701, 4, "请输入战斗堂新名称"},
                        {130901, 5, "请输入后勤堂新名称"},   {130801, 6, "请输入亲卫队新名称"}};
  OpenChart(EveryCode(), kPlayer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    ClearSent();
    ClickControl(c.field);
    // This also proves that the previous round's confirmation closed the input, since a click on a
    // title while it is open would close it instead.
    ASSERT_TRUE(Input().IsVisible());
    EXPECT_EQ(Input().GetActionId(), c.action);
    EXPECT_EQ(std::string(Control<XWindow>(150001)->GetWindowTextA()), Gbk(c.caption));
    EXPECT_EQ(Control<XEdit>(150002)->GetMaxLen(), 16);
    // The box must open empty although the previous round typed "Title" into it.
    EXPECT_EQ(std::string(Control<XEdit>(150002)->GetText()), "");
    Type("Title");
    ClickControl(150003);
    // The request is the action followed by the text in a field of 32, wider than the 16 the edit
    // box accepts.
    EXPECT_EQ(Sent(1094), (Payloads{Bytes().U32(c.action).Text("Title", 32)}));
  }
}

TEST_F(PositionsTest, AClickOnATitleWhileTheInputIsOpenClosesIt) {
  OpenChart(EveryCode(), kPlayer);
  ClickControl(130701);
  ASSERT_TRUE(Input().IsVisible());
  Type("abc");
  // The input covers part of the chart: the guard's title lies beside it.
  ClickControl(130401);
  EXPECT_FALSE(Input().IsVisible());
  EXPECT_TRUE(Sent(1094).empty());
  ClickControl(130401);
  EXPECT_TRUE(Input().IsVisible());
  // The action is that of the title clicked last, not the 4 left from the first opening.
  EXPECT_EQ(Input().GetActionId(), 1u);
}

TEST_F(PositionsTest, NoOneButTheLeaderCanRename) {
  struct Case {
    const char* what;
    uint32_t leaderId;
    uint8_t playerPosition;
  };
  // The record names member 20 as leader in each case, so the player's own position, even vice
  // leader, must not be enough to rename.
  const Case cases[] = {{"vice leader", 20, 2}, {"hall master", 20, 4}, {"plain member", 20, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenChart({M(20, "Leader", 1), M(kPlayer, "Me", c.playerPosition)}, c.leaderId);
    for (int field : {130401, 130501, 130601, 130701, 130801, 130901}) ClickControl(field);
    EXPECT_FALSE(Input().IsVisible());
    Toggle();
  }
  EXPECT_TRUE(Sent(1094).empty());
}

TEST_F(PositionsTest, WithoutClanDataTheChartStaysEmptyAndNothingOpens) {
  Toggle();  // no clan data: the panel waits, the chart opens empty
  // Opened directly, because without clan data there is no member page to click the button on.
  Chart().Open();
  ASSERT_TRUE(Chart().IsVisible());
  // Even the default titles and the fixed labels are missing until clan data arrives.
  ExpectChart({});
  ClickControl(130401);
  ClickControl(131301);
  EXPECT_FALSE(Input().IsVisible());
  EXPECT_FALSE(Unit().IsVisible());
}

}  // namespace
}  // namespace paneltest
