// A window script whose lists have fewer columns than the windows fill: the module starts and
// each short list shows the cells it has. And a window or page whose creation does fail says so
// in the log, with its class name.
#include <string>
#include <vector>

#include "SrcClient/Kinhall/dialogs/CClanUnitMembWnd.h"
#include "SrcClient/Kinhall/dialogs/MemberAccWnd.h"
#include "SrcClient/Kinhall/panel/MemberPage.h"
#include "SrcClient/Kinhall/panel/NonClanPanel.h"
#include "SrcClient/Kinhall/panel/WarehousePage.h"
#include "tests/panel/DialogFixture.h"
#include "tests/support/Gbk.h"
#include "widgets/ListCtrl.h"
#include "widgets/MenuCtrl.h"

namespace paneltest {
namespace {

using Payloads = std::vector<std::vector<uint8_t>>;
using Rows = std::vector<std::vector<std::string>>;

// The script with the list of that id cut to its first keep columns.
std::string KeepColumns(std::string script, int listId, int keep) {
  const size_t list = script.find("<listctrl id=\"" + std::to_string(listId) + "\"");
  const size_t end = script.find("</listctrl>", list);
  size_t cut = list;
  for (int k = 0; k <= keep && cut < end; ++k) cut = script.find("<Column", cut + 1);
  if (list == std::string::npos || cut >= end) return script;  // nothing to cut: the test fails
  script.erase(cut, end - cut);
  return script;
}

Member M(uint32_t id, const std::string& name, uint8_t position, uint32_t rights = 0) {
  Member m{id, name};
  m.position = position;
  m.rights = rights;
  return m;
}

class ShortLists : public DialogTest {
 public:
  static constexpr uint32_t kWarehouseRight = 1u << 3;

  void SetUp() override {
    std::string script = ProjectWindowScript();
    for (const auto& [listId, keep] : kKept) script = KeepColumns(script, listId, keep);
    RestartWith(script);
    ASSERT_NE(Control<MemberPage>(10200), nullptr);
    ASSERT_NE(Control<WarehousePage>(10300), nullptr);
    for (const Kept& kept : kKept) ASSERT_EQ(List(kept.listId).GetColumnCount(), kept.columns);
  }
  ListCtrl& List(int id) { return *Control<ListCtrl>(id); }
  // Every row of the list, as many cells as the list has columns.
  Rows RowsOf(int id) {
    Rows rows;
    for (int row = 0; row < List(id).GetItemCount(); ++row) {
      std::vector<std::string> cells;
      for (int col = 0; col < List(id).GetColumnCount(); ++col) {
        cells.push_back(List(id).GetItemText(row, col));
      }
      rows.push_back(cells);
    }
    return rows;
  }

  struct Kept {
    int listId;
    int columns;
  };
  // The rights editor keeps bits 0 and 1, the unit list its name and first level column, the
  // founding list name and founder, the warehouse name, item and amount, the member list name,
  // levels and position (not the online column).
  static constexpr Kept kKept[] = {{80003, 4}, {140002, 2}, {40004, 2}, {10302, 3}, {10205, 4}};
};

TEST_F(ShortLists, TheRightsEditorSavesTheRightsItShowsAndKeepsTheOthersAsReported) {
  // Member 31 holds rights 2 to 4, which have no column here.
  LoadClan({M(kPlayer, "Me", 0), M(31, "Member", 0, 0x1C)}, kPlayer);
  Toggle();
  ClickControl(10206);
  ASSERT_TRUE(Windows().GetMemberAccWnd()->IsVisible());
  const int row = RowOfId(80003, 31);
  ASSERT_NE(row, -1);
  EXPECT_EQ(List(80003).GetItemData(row, 2), MemberAccWnd::kCellUnticked);
  ClickCell(80003, row, 2);  // bit 0
  ClickControl(80004);
  EXPECT_EQ(Sent(1034), (Payloads{Bytes().U32(1).U32(31).U32(0x1D)}));

  // A fresh list that confirms the save leaves nothing to send.
  ClearSent();
  LoadClan({M(kPlayer, "Me", 0), M(31, "Member", 0, 0x1D)}, kPlayer);
  ClickControl(80004);
  EXPECT_TRUE(Sent(1034).empty());
  EXPECT_EQ(Notices(), (std::vector<std::string>{Gbk("没有修改")}));
}

TEST_F(ShortLists, TheUnitListShowsNamesAndLevels) {
  Member low = M(40, "Low", 16);
  low.level = 90;
  LoadClan({M(kPlayer, "Leader", 1), low}, kPlayer);
  Toggle();
  ClickControl(10215);   // the positions chart
  ClickControl(131301);  // the battle hall's first branch: code 16
  ASSERT_TRUE(Windows().GetCClanUnitMembWnd()->IsVisible());
  EXPECT_EQ(RowsOf(140002), (Rows{{"Low", " 90"}}));
}

TEST_F(ShortLists, TheFoundingListShowsNamesAndFoundersAndSupportStillWorks) {
  host.Player().SetClanId(0);
  Toggle();
  Bytes founding;
  founding.U32(0).U32(1).U32(3001).Text(Gbk("逍遥宫"), 32).Text("", 128).Text(Gbk("萧逸尘"), 32);
  founding.U32(30001).Text("2013-05-05 19:42:10", 20).U16(6).U16(5);
  Deliver(516, 0, founding);
  ASSERT_TRUE(Windows().GetNonClanPanel()->IsVisible());
  EXPECT_EQ(RowsOf(40004), (Rows{{Gbk("逍遥宫"), Gbk("萧逸尘")}}));
  List(40004).SetCurSel(0);
  ClickControl(40007);
  EXPECT_EQ(Sent(518), (Payloads{Bytes().U32(3001)}));
}

TEST_F(ShortLists, TheWarehouseListsNameItemAndAmount) {
  Member player = M(kPlayer, "Me", 0, kWarehouseRight);
  LoadClan({player}, kPlayer);
  Toggle();
  Panel().SwitchTo(10030);  // the inert tab: the tests switch as the other tabs do
  Bytes log;
  log.U16(1).Text("Giver", 32).U32(0).U32(12345).Text("note", 20).U8(1);
  Deliver(1057, 0, log);
  EXPECT_EQ(RowsOf(10302), (Rows{{"Giver", Gbk("金钱"), Gbk("1金23银45铜")}}));
}

TEST_F(ShortLists, TheMemberListShowsItsColumnsAndTheMenuStillKnowsWhoIsOnline) {
  Member off = M(20002, "Off", 0);
  off.online = 0;
  LoadClan({M(kPlayer, "Me", 0), M(20001, "On", 0), off}, kPlayer);
  Toggle();
  ASSERT_TRUE(Panel().IsVisible());
  EXPECT_EQ(RowsOf(10205), (Rows{{"Me", " 50", "", Gbk("族长")},
                                 {"On", " 50", "", Gbk("成员")},
                                 {"Off", " 50", "", Gbk("成员")}}));
  const struct {
    uint32_t id;
    int whisper;  // the menu's whisper item: enabled for a member online
  } cases[] = {{20001, 1}, {20002, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ClickRow(RowOf(c.id), kMouseButtonRight);
    ASSERT_TRUE(Menu(10211).IsVisible());
    EXPECT_EQ(Menu(10211).GetItemEnabled(12000), c.whisper);
    PressEscape();
  }
}

// ---- creation failures -------------------------------------------------------------------------

TEST_F(PanelTest, APageThatCannotBeBuiltIsLoggedAndThePanelStartsWithoutIt) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> lines;  // logged, in this order
  };
  std::string noRefresh = ProjectWindowScript();
  noRefresh.replace(noRefresh.find("id=\"10303\""), 10, "id=\"1\"");
  std::string noMenu = ProjectWindowScript();
  noMenu.replace(noMenu.find("id=\"10211\""), 10, "id=\"1\"");
  const Case cases[] = {
      {"warehouse without its refresh button",
       noRefresh,
       {"[Kinhall] WarehousePage: control 10303 missing",
        "[Kinhall] Create WarehousePage Failed!"}},
      {"member page without its member menu",
       noMenu,
       {"[Kinhall] MemberPage: control 10211 missing", "[Kinhall] Create MemberPage Failed!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.Log().Clear();
    RestartWith(c.script);
    std::vector<std::string> logged;
    for (const sandbox::LogLine& line : host.Log().Lines()) logged.push_back(line.text);
    EXPECT_EQ(logged, c.lines);
    EXPECT_EQ(Panel().GetPages().size(), 4u);
  }
}

}  // namespace
}  // namespace paneltest
