// The clan page: counts, icon and the two texts, who sees the edit buttons, and how the two
// buttons drive the shared text editor.
#include <string>
#include <vector>

#include "SrcClient/Kinhall/dialogs/TextEditWnd.h"
#include "SrcClient/Kinhall/panel/ClanPage.h"
#include "host/trellis/RichText.h"
#include "host/trellis/XButton.h"
#include "host/trellis/XEdit.h"
#include "tests/panel/PanelFixture.h"
#include "tests/support/Gbk.h"
#include "widgets/StaticBox.h"

namespace paneltest {
namespace {

using Payloads = std::vector<std::vector<uint8_t>>;

// A clan of total members of whom the first online are online; the player is the first.
std::vector<Member> Clan(int total, int online, uint32_t playerRights) {
  std::vector<Member> members;
  for (int i = 0; i < total; ++i) {
    Member m{i == 0 ? PanelTest::kPlayer : 20000u + i, "m" + std::to_string(i)};
    m.online = i < online ? 1 : 0;
    if (i == 0) m.rights = playerRights;
    members.push_back(m);
  }
  return members;
}

class ClanPageTest : public PanelTest {
 public:
  // Opens the panel on the clan page with the clan loaded.
  void OpenClanPage(uint32_t playerRights, const std::string& declaration = "",
                    const std::string& daily = "", uint16_t icon = 3) {
    LoadClan(Clan(20, 3, playerRights), kPlayer, declaration, daily, icon);
    Toggle();
    ClickControl(10010);
    ASSERT_NE(VisiblePage(), nullptr);
    ASSERT_EQ(VisiblePage()->GetID(), 10100);
  }
  ClanPage& Page() { return *Control<ClanPage>(10100); }
  TextEditWnd& Editor() { return *Windows().GetTextEditWnd(); }
  XButton* EditButton(int id) { return Control<XButton>(id); }
};

TEST_F(ClanPageTest, ShowsOnlineOfAllTheIconAndTheTextsThroughTheWordFilter) {
  OpenClanPage(0, Gbk("我们不用外挂"), Gbk("今晚集合"));
  EXPECT_EQ(std::string(Control<XWindow>(10102)->GetWindowTextA()), "3/20");
  EXPECT_EQ(Control<XWindow>(10111)->GetBitmap(), Module().GetIcon(3));
  EXPECT_NE(Module().GetIcon(3), nullptr);
  EXPECT_EQ(ViewText(Control<StaticBox>(10105)), Gbk("我们不用****"));
  EXPECT_EQ(ViewText(Control<StaticBox>(10108)), Gbk("今晚集合"));
  // The editor is offered the text as the clan wrote it.
  EXPECT_EQ(Page().GetDeclaration(), Gbk("我们不用外挂"));
}

TEST_F(ClanPageTest, ARefreshedRecordReplacesTheTextsAndAnUnknownIconShowsNone) {
  OpenClanPage(0, "first", "first daily");
  Deliver(1033, 0, MemberListPayload(2 | 4, Clan(5, 5, 0), 999, "Clan", kPlayer));
  Deliver(1035, 0, ClanRecordPayload(kPlayer, 5, 4, "second", "", kClanKey));
  EXPECT_EQ(ViewText(Control<StaticBox>(10105)), "second");
  EXPECT_EQ(ViewText(Control<StaticBox>(10108)), "");
  EXPECT_EQ(std::string(Control<XWindow>(10102)->GetWindowTextA()), "4/5");
  EXPECT_EQ(Control<XWindow>(10111)->GetBitmap(), nullptr);
}

TEST_F(ClanPageTest, ATextWhoseMarkupDoesNotParseShowsOnceAsPlainText) {
  // Markup in the declaration; the daily information's second line names an unknown element.
  const std::string marked = Gbk("<text color=255,0,0>宣言</text>");
  const std::string broken = Gbk("<text>今晚</text><br><font>集合</font>");
  OpenClanPage(0, marked, broken);
  EXPECT_EQ(ViewText(Control<StaticBox>(10105)), Gbk("宣言"));
  // Not the first line parsed and then the whole text again: the whole text, once, plainly.
  EXPECT_EQ(ViewText(Control<StaticBox>(10108)), broken);
  EXPECT_EQ(Control<StaticBox>(10108)->GetContainer()->GetLineCount(), 1);
}

TEST_F(ClanPageTest, TextsLongerThan511BytesAreCutForDisplay) {
  OpenClanPage(0, std::string(600, 'a'));
  EXPECT_EQ(ViewText(Control<StaticBox>(10105)), std::string(511, 'a'));
  EXPECT_EQ(Page().GetDeclaration().size(), 600u);
}

TEST_F(ClanPageTest, OnlyRightsBitTwoShowsTheEditButtonsAlsoAfterTheRecordChanges) {
  struct Case {
    uint32_t rights;
    bool shown;
  };
  for (const Case& c : {Case{4, true}, Case{0xFB, false}, Case{0, false}, Case{7, true}}) {
    SCOPED_TRACE(c.rights);
    OpenClanPage(c.rights);
    EXPECT_EQ(EditButton(10104)->IsVisible(), c.shown);
    EXPECT_EQ(EditButton(10107)->IsVisible(), c.shown);
    Deliver(1035, 0, ClanRecordPayload(kPlayer, 20, 3, "changed", "", kClanKey));
    EXPECT_EQ(EditButton(10104)->IsVisible(), c.shown);
    EXPECT_EQ(EditButton(10107)->IsVisible(), c.shown);
    Toggle();
  }
}

TEST_F(ClanPageTest, AnEditButtonPreparesTheEditorWhichOpensWhenTheServerAgrees) {
  OpenClanPage(4, Gbk("旧宣言"), Gbk("旧信息"));
  ClickControl(10104);
  EXPECT_EQ(Sent(1042), (Payloads{{2}}));
  EXPECT_FALSE(Editor().IsVisible());
  EXPECT_EQ(Editor().GetActionId(), 1043);

  Deliver(1042, 0, {});
  ASSERT_TRUE(Editor().IsVisible());
  EXPECT_EQ(std::string(Control<XWindow>(20001)->GetWindowTextA()), Gbk("请输入氏族宣言"));
  EXPECT_EQ(std::string(Control<XEdit>(20002)->GetText()), Gbk("旧宣言"));
  EXPECT_EQ(Control<XEdit>(20002)->GetMaxLen(), 398);

  // The same button again closes the editor, without asking the server.
  ClickControl(10104);
  EXPECT_FALSE(Editor().IsVisible());
  EXPECT_EQ(Editor().GetActionId(), 0);
  EXPECT_EQ(Sent(1042).size(), 1u);
}

TEST_F(ClanPageTest, ASecondClickBeforeTheAnswerPreparesTheEditorAgain) {
  OpenClanPage(4, "text");
  ClickControl(10104);
  ClickControl(10104);
  EXPECT_EQ(Sent(1042), (Payloads{{2}, {2}}));
  EXPECT_FALSE(Editor().IsVisible());
  Deliver(1042, 0, {});
  EXPECT_TRUE(Editor().IsVisible());
  EXPECT_EQ(Editor().GetActionId(), 1043);
}

TEST_F(ClanPageTest, TheOtherButtonWhileEditingSwitchesTheEditorToItsText) {
  OpenClanPage(4, Gbk("宣言"), Gbk("每日"));
  ClickControl(10107);
  Deliver(1042, 0, {});
  ASSERT_TRUE(Editor().IsEditing(1044));
  EXPECT_EQ(Control<XEdit>(20002)->GetMaxLen(), 198);
  EXPECT_EQ(std::string(Control<XWindow>(20001)->GetWindowTextA()), Gbk("请输入每日信息"));

  ClickControl(10104);
  EXPECT_FALSE(Editor().IsVisible());
  EXPECT_EQ(Editor().GetActionId(), 1043);
  EXPECT_EQ(Sent(1042).size(), 2u);
  Deliver(1042, 0, {});
  EXPECT_TRUE(Editor().IsEditing(1043));
  EXPECT_EQ(std::string(Control<XEdit>(20002)->GetText()), Gbk("宣言"));
}

}  // namespace
}  // namespace paneltest
