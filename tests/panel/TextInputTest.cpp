// The text input window: how it opens, what OK sends (and when nothing), the length limit, and a
// second input replacing the first.
#include <string>
#include <vector>

#include "SrcClient/Kinhall/dialogs/TextInputWnd.h"
#include "host/trellis/XEdit.h"
#include "tests/panel/DialogFixture.h"
#include "tests/support/Gbk.h"

namespace paneltest {
namespace {

using Payloads = std::vector<std::vector<uint8_t>>;

// Control identifiers, used both to look the controls up with Control and to press the buttons
// with ClickControl.
enum : int { kCaption = 150001, kEdit = 150002, kOk = 150003, kCancel = 150004 };

// Drives the window directly: a test opens it with BeginInput, types into the focused edit box,
// presses a button and then reads what went out as 1094 and which notices were shown.
class TextInputTest : public DialogTest {
 public:
  TextInputTest() { LoadClan({{kPlayer, "Me"}}, kPlayer); }  // the leader: 1094 goes out
  TextInputWnd& Input() { return *Windows().GetTextInputWnd(); }
  XEdit& Edit() { return *Control<XEdit>(kEdit); }
  // The expected 1094 payload: four bytes of action, then the text in a field of 32 bytes, 36 in
  // all however short the text is.
  static std::vector<uint8_t> RenamePayload(uint32_t action, const std::string& text) {
    return Bytes().U32(action).Text(text, 32);
  }
};

TEST_F(TextInputTest, BeginInputOpensAtItsPlaceWithTheCaptionAndTheWholeTextSelected) {
  Input().BeginInput(4, 16, Gbk("请输入战斗堂新名称").c_str(), "abc");
  EXPECT_TRUE(Input().IsVisible());
  EXPECT_EQ(Input().GetWindowRect().left, 300);
  EXPECT_EQ(Input().GetWindowRect().top, 175);
  EXPECT_EQ(std::string(Control<XWindow>(kCaption)->GetWindowTextA()), Gbk("请输入战斗堂新名称"));
  EXPECT_EQ(Edit().GetSelStart(), 0);
  EXPECT_EQ(Edit().GetSelEnd(), 3);
  EXPECT_TRUE(Edit().IsGlobalFocus());
  EXPECT_EQ(Input().GetActionId(), 4u);
  EXPECT_TRUE(Input().IsOpenRaise());
}

// An empty and a filled initial text take the same path: OK compares the edit box with what it
// showed at the start, so an untouched empty box is no change either.
TEST_F(TextInputTest, OkWithTheTextUnchangedShowsNothingChangedAndCloses) {
  const char* const initial[] = {"", "abc"};
  for (const char* text : initial) {
    SCOPED_TRACE(text);
    // Drops the notices of the round before; the comparison below expects exactly one.
    host.Events().ClearFired();
    Input().BeginInput(4, 16, "caption", text);
    ClickControl(kOk);
    EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("没有修改")});
    EXPECT_FALSE(Input().IsVisible());
    EXPECT_EQ(Input().GetActionId(), 0u);
  }
  EXPECT_TRUE(Sent(1094).empty());
}

TEST_F(TextInputTest, OkSendsTheActionAndTheFilteredTextInThirtySixBytes) {
  Input().BeginInput(4, 16, "caption", "");
  // The four GBK bytes of the listed word become four asterisks and the last character stays, so
  // the text has six bytes and the field fills up the rest.
  Type(Gbk("外挂堂"));
  ClickControl(kOk);
  EXPECT_EQ(Sent(1094), (Payloads{RenamePayload(4, Gbk("****堂"))}));
  EXPECT_EQ(Sent(1094)[0].size(), 36u);
  EXPECT_TRUE(Notices().empty());
  EXPECT_FALSE(Input().IsVisible());
  EXPECT_EQ(Input().GetActionId(), 0u);
}

TEST_F(TextInputTest, TheEditBoxTakesAtMostTheGivenBytesAndThePayloadAtMostThirtyOne) {
  struct Case {
    int maxLength;
    std::string typed;
    std::string kept;
    std::string sent;
  };
  // The limit counts bytes, not characters: with 15, seven characters take 14 and the eighth would
  // need 16. The last case separates the two limits: the box keeps all 40 bytes, the payload
  // carries 31 of them.
  const Case cases[] = {
      {16, std::string(20, 'x'), std::string(16, 'x'), std::string(16, 'x')},
      // Eight characters of two bytes fill 16; a ninth does not fit and is refused whole.
      {16, Gbk("一二三四五六七八九"), Gbk("一二三四五六七八"), Gbk("一二三四五六七八")},
      {15, Gbk("一二三四五六七八"), Gbk("一二三四五六七"), Gbk("一二三四五六七")},
      {40, std::string(40, 'y'), std::string(40, 'y'), std::string(31, 'y')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxLength);
    ClearSent();
    Input().BeginInput(1, c.maxLength, "caption", "");
    Type(c.typed);
    EXPECT_EQ(std::string(Edit().GetText()), c.kept);
    ClickControl(kOk);
    EXPECT_EQ(Sent(1094), (Payloads{RenamePayload(1, c.sent)}));
  }
}

TEST_F(TextInputTest, ASecondInputAbandonsTheFirstWithoutSending) {
  Input().BeginInput(4, 16, "first", "old");
  Type("typed");
  // Begun while the first input is still open with a changed text; action, caption and text must
  // all come from the second call.
  Input().BeginInput(6, 16, "second", "");
  EXPECT_TRUE(Sent(1094).empty());
  EXPECT_EQ(Input().GetActionId(), 6u);
  EXPECT_EQ(std::string(Edit().GetText()), "");
  EXPECT_EQ(std::string(Control<XWindow>(kCaption)->GetWindowTextA()), "second");
  Type("new");
  ClickControl(kOk);
  EXPECT_EQ(Sent(1094), (Payloads{RenamePayload(6, "new")}));
}

TEST_F(TextInputTest, CancelEscapeAndTheWindowManagerCloseWithoutSending) {
  const char* const ways[] = {"cancel", "escape", "close all"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    Input().BeginInput(2, 16, "caption", "");
    // Leaves a changed text in the box, which OK would send, so an empty 1094 list shows that
    // these ways of closing drop it.
    Type("text");
    const std::string w = way;
    if (w == "cancel") ClickControl(kCancel);
    if (w == "escape") PressEscape();
    if (w == "close all") Windows().CloseAll();
    EXPECT_FALSE(Input().IsVisible());
    EXPECT_EQ(Input().GetActionId(), 0u);
    EXPECT_FALSE(Input().IsOpenRaise());
  }
  EXPECT_TRUE(Sent(1094).empty());
}

// OK must compare with the text as cut to the limit. Measured against the full "abcdefgh", the
// untouched "abcd" would count as a change and rename something to a shortened name.
TEST_F(TextInputTest, AnInitialTextLongerThanTheLimitLeftAsShownIsNoChange) {
  Input().BeginInput(3, 4, "caption", "abcdefgh");
  EXPECT_EQ(std::string(Edit().GetText()), "abcd");
  ClickControl(kOk);
  EXPECT_TRUE(Sent(1094).empty());
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("没有修改")});
}

TEST_F(TextInputTest, WithoutTheWordFilterNothingIsSentAndThePlayerIsTold) {
  host.TakeAway(sandbox::HostService::kText);
  Input().BeginInput(4, 16, "caption", "");
  Type("name");
  ClickControl(kOk);
  EXPECT_TRUE(Sent(1094).empty());
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("错误")});
  EXPECT_FALSE(Input().IsVisible());
  host.GiveBack(sandbox::HostService::kText);
}

TEST_F(TextInputTest, TheControllerSendsTheRenameOnlyForTheLeader) {
  // Member 20 leads the clan here, so the player is an ordinary member. The changed text gets as
  // far as OK, nothing is sent, and the window closes all the same.
  LoadClan({{kPlayer, "Me"}, {20, "Leader"}}, 20);
  Input().BeginInput(4, 16, "caption", "");
  Type("name");
  ClickControl(kOk);
  EXPECT_TRUE(Sent(1094).empty());
  EXPECT_FALSE(Input().IsVisible());
}

}  // namespace
}  // namespace paneltest
