// The text editor: what OK sends (and when it sends nothing), cancel and Escape, where it shows,
// and which preparation the server's answer opens.
#include <string>
#include <vector>

#include "SrcClient/Kinhall/dialogs/TextEditWnd.h"
#include "host/trellis/XEdit.h"
#include "tests/panel/PanelFixture.h"
#include "tests/support/Gbk.h"
#include "widgets/StaticBox.h"

namespace paneltest {
namespace {

using Payloads = std::vector<std::vector<uint8_t>>;

class TextEditTest : public PanelTest {
 public:
  // The clan page open for a player who may edit; the declaration editor open.
  void OpenDeclarationEditor(const std::string& declaration) {
    Member player{kPlayer, "Me"};
    player.rights = 4;
    LoadClan({player}, kPlayer, declaration, Gbk("每日"));
    Toggle();
    ClickControl(10010);
    ClickControl(10104);
    Deliver(1042, 0, {});
    ASSERT_TRUE(Editor().IsVisible());
  }
  TextEditWnd& Editor() { return *Windows().GetTextEditWnd(); }
  XEdit& Edit() { return *Control<XEdit>(20002); }
  // Types text into the focused window, byte by byte as the keyboard delivers GBK.
  void Type(const std::string& text) {
    for (unsigned char c : text) Desktop().FeedChar(c);
  }
};

TEST_F(TextEditTest, OpensAtItsPlaceWithTheWholeTextSelectedAndTheFocusInIt) {
  OpenDeclarationEditor(Gbk("宣言"));
  EXPECT_EQ(Editor().GetWindowRect().left, 5);
  EXPECT_EQ(Editor().GetWindowRect().top, 100);
  EXPECT_EQ(Edit().GetSelStart(), 0);
  EXPECT_EQ(Edit().GetSelEnd(), static_cast<int>(Gbk("宣言").size()));
  EXPECT_TRUE(Edit().IsGlobalFocus());
}

TEST_F(TextEditTest, UnchangedTextShowsNothingChangedAndSendsNothing) {
  OpenDeclarationEditor(Gbk("宣言"));
  ClickControl(20003);
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("没有修改")});
  EXPECT_TRUE(Sent(1043).empty());
  EXPECT_FALSE(Editor().IsVisible());
  EXPECT_EQ(Editor().GetActionId(), 0);
}

TEST_F(TextEditTest, AStoredTextLongerThanTheLimitIsShownCutAndOkUnchangedSendsNothing) {
  const std::string declaration(500, 'd');
  OpenDeclarationEditor(declaration);
  EXPECT_EQ(std::string(Edit().GetText()), declaration.substr(0, 398));
  ClickControl(20003);
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("没有修改")});
  EXPECT_TRUE(Sent(1043).empty());
  EXPECT_FALSE(Editor().IsVisible());
}

TEST_F(TextEditTest, ATypedTextIsSentFilteredWithItsActionAndWithoutAZeroByte) {
  OpenDeclarationEditor(Gbk("宣言"));
  Type(Gbk("新宣言外挂"));  // replaces the selected text
  ClickControl(20003);
  EXPECT_EQ(Sent(1043), (Payloads{BytesOf(Gbk("新宣言****"))}));
  EXPECT_TRUE(Notices().empty());
  EXPECT_FALSE(Editor().IsVisible());
}

TEST_F(TextEditTest, AnEmptiedTextIsSentAsAnEmptyPayload) {
  OpenDeclarationEditor(Gbk("宣言"));
  Desktop().FeedKeyDown(VK_BACK);
  ClickControl(20003);
  EXPECT_EQ(Sent(1043), (Payloads{{}}));
}

TEST_F(TextEditTest, WithoutTheWordFilterNothingIsSent) {
  OpenDeclarationEditor(Gbk("宣言"));
  Type("changed");
  host.TakeAway(sandbox::HostService::kText);
  ClickControl(20003);
  EXPECT_TRUE(Sent(1043).empty());
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("错误")});
  EXPECT_FALSE(Editor().IsVisible());
}

TEST_F(TextEditTest, CancelAndEscapeCloseWithoutSending) {
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "escape" : "cancel");
    OpenDeclarationEditor("text");
    Type("changed");
    if (escape) {
      PressEscape();
    } else {
      ClickControl(20004);
    }
    EXPECT_FALSE(Editor().IsVisible());
    EXPECT_EQ(Editor().GetActionId(), 0);
    EXPECT_TRUE(Sent(1043).empty());
    // Closed, it no longer waits for the server's answer.
    Deliver(1042, 0, {});
    EXPECT_FALSE(Editor().IsVisible());
    Toggle();
  }
}

TEST_F(TextEditTest, OnlyTheLastPreparationOpensOnTheAnswer) {
  Member player{kPlayer, "Me"};
  player.rights = 4;
  LoadClan({player}, kPlayer, Gbk("宣言"), Gbk("每日"));
  Toggle();
  ClickControl(10010);
  ClickControl(10104);
  ClickControl(10107);
  EXPECT_EQ(Sent(1042), (Payloads{{2}, {2}}));
  Deliver(1042, 0, {});
  EXPECT_TRUE(Editor().IsEditing(1044));
  EXPECT_EQ(std::string(Edit().GetText()), Gbk("每日"));
  Type("x");
  ClickControl(20003);
  EXPECT_EQ(Sent(1044), (Payloads{{'x'}}));
  EXPECT_TRUE(Sent(1043).empty());
}

TEST_F(TextEditTest, ARefusedAnswerLeavesTheEditorClosed) {
  Member player{kPlayer, "Me"};
  player.rights = 4;
  LoadClan({player}, kPlayer, "text");
  Toggle();
  ClickControl(10010);
  ClickControl(10104);
  Deliver(1042, 1, {});
  EXPECT_FALSE(Editor().IsVisible());
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("权限不够")});
  // The refusal ended the wait.
  Deliver(1042, 0, {});
  EXPECT_FALSE(Editor().IsVisible());
}

}  // namespace
}  // namespace paneltest

namespace paneltest {
namespace {

// The preview shows the text as the clan page will, and the bytes still free, as the player types.
TEST_F(TextEditTest, ThePreviewAndTheBytesLeftFollowTheTyping) {
  OpenDeclarationEditor(Gbk("宣言"));
  StaticBox* preview = Control<StaticBox>(20005);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(ViewText(preview), Gbk("宣言"));
  EXPECT_EQ(std::string(Control<XWindow>(20006)->GetWindowTextA()),
            Gbk("还可输入 394 字节"));  // 398 less the four bytes shown

  const std::string typed = Gbk("<text color=255,0,0>红字</text><br><text>外挂</text>");
  Type(typed);                                      // replaces the selected text
  EXPECT_EQ(ViewText(preview), Gbk("红字\n****"));  // markup read, listed words hidden
  EXPECT_EQ(std::string(Control<XWindow>(20006)->GetWindowTextA()),
            Gbk("还可输入 ") + std::to_string(398 - typed.size()) + Gbk(" 字节"));
}

}  // namespace
}  // namespace paneltest
