// A received invitation (528) and the inviting clan's introduction (529): the window armed from
// the start, the text, the answer (520) by accept, refuse and Escape, the queue of invitations
// that come while one is shown, short payloads, and the introduction window opened from it.
#include <string>
#include <vector>

#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/dialogs/ClanIntroWnd.h"
#include "SrcClient/Kinhall/dialogs/RecvInvWnd.h"
#include "host/trellis/RichText.h"
#include "host/trellis/XCheckBox.h"
#include "tests/panel/PanelFixture.h"
#include "tests/support/Gbk.h"
#include "widgets/StaticBox.h"

namespace paneltest {
namespace {

using Payloads = std::vector<std::vector<uint8_t>>;

// A 528 payload: clan id, echo value, clan name (32), inviter name (32).
std::vector<uint8_t> InvitationPayload(uint32_t clanId, uint32_t echo, const std::string& clanName,
                                       const std::string& inviter) {
  Bytes b;
  b.U32(clanId).U32(echo).Text(clanName, 32).Text(inviter, 32);
  return b;
}

// The 9-byte answer: 1 accept / 0 refuse, clan id, echo value.
std::vector<uint8_t> AnswerPayload(uint8_t answer, uint32_t clanId, uint32_t echo) {
  Bytes b;
  b.U8(answer).U32(clanId).U32(echo);
  return b;
}

// A 529 payload: icon index, clan name (32), the introduction and its zero byte.
std::vector<uint8_t> IntroPayload(uint16_t icon, const std::string& name, const std::string& text) {
  Bytes b;
  b.U16(icon).Text(name, 32).Raw(text).U8(0);
  return b;
}

std::vector<uint8_t> U32Payload(uint32_t value) {
  Bytes b;
  b.U32(value);
  return b;
}

// An event 3 block as the host hands back a posted block.
std::vector<uint8_t> DeferredEvent(uint16_t id, const std::vector<uint8_t>& payload) {
  Bytes b;
  b.U32(3).U32(static_cast<uint32_t>(6 + payload.size())).U16(id);
  b.U32(static_cast<uint32_t>(payload.size())).Append(payload);
  std::vector<uint8_t> block = b;
  block.resize(520, 0);
  return block;
}

std::string ViewText(StaticBox& view) {
  std::string text;
  XItemContainer* lines = view.GetContainer();
  for (int line = 0; line < lines->GetLineCount(); ++line) {
    if (line > 0) text += "\n";
    for (int i = 0; i < lines->GetItemCount(line); ++i) {
      if (const auto* item = dynamic_cast<const XItemText*>(lines->GetItem(line, i))) {
        text += item->GetText();
      }
    }
  }
  return text;
}

// One styled run of a view: its text (GBK) and colour, in order across the lines.
using StyledRun = std::pair<std::string, uint16_t>;
std::vector<StyledRun> Runs(StaticBox& view) {
  std::vector<StyledRun> runs;
  XItemContainer* lines = view.GetContainer();
  for (int line = 0; line < lines->GetLineCount(); ++line) {
    for (int i = 0; i < lines->GetItemCount(line); ++i) {
      if (const auto* item = dynamic_cast<const XItemText*>(lines->GetItem(line, i))) {
        runs.emplace_back(item->GetText(), item->GetColor().color);
      }
    }
  }
  return runs;
}

class InvitationTest : public PanelTest {
 public:
  InvitationTest() { host.Player().SetClanId(0); }

  RecvInvWnd& Window() { return *Windows().GetRecvInvWnd(); }
  ClanController& Controller() { return *Module().GetController(); }
  ClanIntroWnd& IntroWindow() { return *Windows().GetClanIntroWnd(); }
  StaticBox& Text() { return *Control<StaticBox>(60001); }
  StaticBox& IntroView() { return *Control<StaticBox>(70002); }

  // The server invites the player; the controller shows it one host turn later.
  void Invite(uint32_t clanId, uint32_t echo, const std::string& clanName,
              const std::string& inviter) {
    Deliver(528, 0, InvitationPayload(clanId, echo, clanName, inviter));
    host.Tick();
  }
};

TEST_F(InvitationTest, TheFirstInvitationAfterTheStartOpensTheWindowAtItsPlace) {
  // No window has been closed yet: the window listens from its creation on.
  Invite(1002, 77, Gbk("听雨楼"), Gbk("顾长歌"));
  ASSERT_TRUE(Window().IsVisible());
  EXPECT_EQ(Window().GetWindowRect().left, 250);
  EXPECT_EQ(Window().GetWindowRect().top, 190);
  EXPECT_EQ(ViewText(Text()), Gbk("顾长歌邀请您加入听雨楼氏族"));
  // Inviter red, clan name blue, the view disabled.
  XItemContainer* line = Text().GetContainer();
  ASSERT_EQ(line->GetItemCount(0), 4);
  EXPECT_EQ(dynamic_cast<const XItemText*>(line->GetItem(0, 0))->GetColor().color,
            WPixel(255, 0, 0).color);
  EXPECT_EQ(dynamic_cast<const XItemText*>(line->GetItem(0, 2))->GetColor().color,
            WPixel(0, 200, 255).color);
  EXPECT_FALSE(Text().IsEnabled());
  EXPECT_EQ(Controller().GetPendingCount(), 0u);
}

TEST_F(InvitationTest, TheLongestNamesShowWhole) {
  const std::string inviter = Gbk("欧阳长风破浪乘风归去东方不败求");  // 30 bytes
  const std::string clan(31, 'C');
  Invite(1002, 1, clan, inviter);
  // Run by run: markup cut short by its buffer would show the same words as one plain line.
  const uint16_t plain = Text().GetTextColor().color;
  EXPECT_EQ(Runs(Text()), (std::vector<StyledRun>{{inviter, WPixel(255, 0, 0).color},
                                                  {Gbk("邀请您加入"), plain},
                                                  {clan, WPixel(0, 200, 255).color},
                                                  {Gbk("氏族"), plain}}));
}

TEST_F(InvitationTest, NamesThatBreakTheMarkupStillShow) {
  Invite(1002, 1, "</text>", "<text>");
  EXPECT_EQ(ViewText(Text()), "<text>" + Gbk("邀请您加入") + "</text>" + Gbk("氏族"));
}

TEST_F(InvitationTest, AcceptRefuseAndEscapeAnswerWithTheClanAndTheEchoValueAndClose) {
  const struct {
    const char* what;
    int button;  // 0: Escape
    uint8_t answer;
  } cases[] = {{"accept", 60003, 1}, {"refuse", 60004, 0}, {"escape", 0, 0}};
  uint32_t echo = 1000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearSent();
    Invite(0x01020304, ++echo, "C", "I");
    ASSERT_TRUE(Window().IsVisible());
    if (c.button) {
      ClickControl(c.button);
    } else {
      PressEscape();
    }
    EXPECT_EQ(Sent(520), (Payloads{AnswerPayload(c.answer, 0x01020304, echo)}));
    EXPECT_FALSE(Window().IsVisible());
    EXPECT_EQ(ViewText(Text()), "") << "closing clears the text";
  }
}

TEST_F(InvitationTest, AnInvitationThatComesWhileOneIsShownWaitsForTheAnswer) {
  Invite(1002, 1, "A", "a");
  Invite(1003, 2, "B", "b");
  EXPECT_EQ(ViewText(Text()), "a" + Gbk("邀请您加入") + "A" + Gbk("氏族"));
  EXPECT_EQ(Controller().GetPendingCount(), 1u);
  ClickControl(60004);
  // Closed, the window asks for the one that waited and shows it at once.
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_EQ(ViewText(Text()), "b" + Gbk("邀请您加入") + "B" + Gbk("氏族"));
  EXPECT_EQ(Controller().GetPendingCount(), 0u);
  ClickControl(60003);
  EXPECT_EQ(Sent(520), (Payloads{AnswerPayload(0, 1002, 1), AnswerPayload(1, 1003, 2)}));
  EXPECT_FALSE(Window().IsVisible());
}

TEST_F(InvitationTest, ToggleThePanelsAndTheInvitationStays) {
  Invite(1002, 1, "A", "a");
  Toggle();  // the non-clan panel: every other window closes
  EXPECT_TRUE(Window().IsVisible());
  Toggle();
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_EQ(ViewText(Text()), "a" + Gbk("邀请您加入") + "A" + Gbk("氏族"));
}

TEST_F(InvitationTest, AShortInvitationIsLoggedOpensEmptyAndIsNotAnswered) {
  Invite(1002, 5, "A", "a");
  ClickControl(60003);
  ClearSent();
  host.Log().Clear();
  // The controller passes only 72-byte invitations; a deferred block may still carry less.
  const std::vector<uint8_t> shortOne(71, 0x41);
  host.Events().FireEvent(DeferredEvent(528, shortOne).data(), 520, 3, kSourceTypeGame, nullptr);
  ASSERT_TRUE(Window().IsVisible());
  EXPECT_EQ(ViewText(Text()), "");
  EXPECT_TRUE(host.Log().Contains(Gbk("消息转换错误 126,RecvInvWnd")));
  EXPECT_EQ(host.Log().Lines().size(), 1u);
  // Neither button answers the invitation before it again; both only close.
  for (int button : {60003, 60004}) {
    SCOPED_TRACE(button);
    if (button == 60004) {
      host.Events().FireEvent(DeferredEvent(528, shortOne).data(), 520, 3, kSourceTypeGame,
                              nullptr);
      ASSERT_TRUE(Window().IsVisible());
    }
    ClickControl(button);
    EXPECT_FALSE(Window().IsVisible());
    EXPECT_TRUE(Sent(520).empty());
  }
  // The next whole invitation is answered again.
  Invite(1003, 6, "B", "b");
  ClickControl(60003);
  EXPECT_EQ(Sent(520), (Payloads{AnswerPayload(1, 1003, 6)}));
}

TEST_F(InvitationTest, APlayerWhoRefusesInvitationsIsAnsweredForAndSeesNothing) {
  host.Ui().SetRefusesInvitations(1);
  Invite(1002, 9, "A", "a");
  EXPECT_FALSE(Window().IsVisible());
  EXPECT_EQ(Sent(520), (Payloads{AnswerPayload(0, 1002, 9)}));
}

TEST_F(InvitationTest, TheCheckBoxOpensAndClosesTheInvitingClansIntroduction) {
  Invite(1002, 1, Gbk("听雨楼"), Gbk("顾长歌"));
  ClickControl(60002);
  EXPECT_EQ(Sent(529), (Payloads{U32Payload(1002)}));
  EXPECT_EQ(IntroWindow().GetClanId(), 1002u);
  EXPECT_FALSE(IntroWindow().IsVisible()) << "it shows when the answer comes";
  Deliver(529, 0, IntroPayload(7, Gbk("听雨楼"), Gbk("听雨楼中听风雨，坏蛋莫来。")));
  ASSERT_TRUE(IntroWindow().IsVisible());
  EXPECT_EQ(IntroWindow().GetWindowRect().left, 5);
  EXPECT_EQ(IntroWindow().GetWindowRect().top, 95);
  EXPECT_EQ(std::string(IntroWindow().GetWindowTextA()), Gbk("听雨楼"));
  EXPECT_EQ(IntroView().GetTitleText(), Gbk("听雨楼"));
  EXPECT_EQ(IntroView().GetTitleIcon(), Module().GetIcon(7));
  EXPECT_EQ(ViewText(IntroView()), Gbk("听雨楼中听风雨，****莫来。"));

  ClickControl(60002);  // open: closes it and forgets the clan
  EXPECT_FALSE(IntroWindow().IsVisible());
  EXPECT_EQ(IntroWindow().GetClanId(), 0u);
  EXPECT_EQ(ViewText(IntroView()), "");
  EXPECT_EQ(Sent(529).size(), 1u);
}

TEST_F(InvitationTest, TheCheckBoxStaysWithTheOpenIntroductionWhenTheInvitationIsAnswered) {
  XCheckBox& box = *Control<XCheckBox>(60002);
  Invite(1002, 1, "A", "a");
  ClickControl(60002);
  Deliver(529, 0, IntroPayload(1, "A", "intro"));
  ASSERT_TRUE(IntroWindow().IsVisible());
  ASSERT_EQ(box.GetCheck(), 1);

  // Refused while the introduction is open: the introduction stays, and so does the tick.
  ClickControl(60004);
  EXPECT_TRUE(IntroWindow().IsVisible());
  Invite(1003, 2, "B", "b");
  ASSERT_TRUE(Window().IsVisible());
  EXPECT_EQ(box.GetCheck(), 1) << "the box beside the open introduction";

  // The first click closes the introduction and clears the box together.
  ClickControl(60002);
  EXPECT_FALSE(IntroWindow().IsVisible());
  EXPECT_EQ(box.GetCheck(), 0);
}

TEST_F(InvitationTest, OpeningTheIntroductionTwiceAsksTwiceAndShowsTheLastAnswer) {
  Invite(1002, 1, "A", "a");
  ClickControl(60002);
  ClickControl(60002);  // still waiting (not open): asks again
  EXPECT_EQ(Sent(529), (Payloads{U32Payload(1002), U32Payload(1002)}));
  Deliver(529, 0, IntroPayload(1, "first", "one"));
  Deliver(529, 0, IntroPayload(2, "second", "two"));
  EXPECT_EQ(ViewText(IntroView()), "two") << "each answer replaces the one before";
  EXPECT_EQ(IntroView().GetTitleText(), "second");
  EXPECT_EQ(IntroView().GetTitleIcon(), Module().GetIcon(2));

  // A last answer too short to show leaves the view empty, not on the answer before it.
  Deliver(529, 0, std::vector<uint8_t>(33, 'x'));
  EXPECT_TRUE(IntroWindow().IsVisible());
  EXPECT_EQ(ViewText(IntroView()), "");
  EXPECT_EQ(IntroView().GetTitleText(), "");
}

TEST_F(InvitationTest, TheIntroductionsTwoButtonsCloseIt) {
  for (int button : {70001, 70004}) {
    SCOPED_TRACE(button);
    Invite(1002, 1, "A", "a");
    ClickControl(60002);
    Deliver(529, 0, IntroPayload(1, "n", "t"));
    ASSERT_TRUE(IntroWindow().IsVisible());
    ClickControl(button);
    EXPECT_FALSE(IntroWindow().IsVisible());
    EXPECT_EQ(IntroWindow().GetClanId(), 0u);
    ClickControl(60004);
  }
}

TEST_F(InvitationTest, IntroductionPayloadsAreReadWithinTheirFieldsAndShortOnesAreLogged) {
  Invite(1002, 1, "A", "a");
  const struct {
    const char* what;
    std::vector<uint8_t> payload;
    std::string title;  // of the view
    std::string text;
    bool logged;
  } cases[] = {
      {"33 bytes", std::vector<uint8_t>(33, 'x'), "", "", true},
      {"no introduction", Bytes().U16(1).Text("name", 32), "name", "", false},
      // A name of 32 bytes without its zero byte ends with its field; an introduction without
      // its zero byte ends with the payload.
      {"no zero bytes", Bytes().U16(1).Raw(std::string(32, 'N')).Raw("intro"), std::string(32, 'N'),
       "intro", false},
      {"text after the zero byte", Bytes().U16(1).Text("n", 32).Raw("in").U8(0).Raw("out"), "n",
       "in", false},
      // Markup the view cannot lay out still shows, whole and plain, under the clan's name.
      {"broken markup", IntroPayload(1, "n", "<text>a</text><text>open"), "n",
       "<text>a</text><text>open", false},
      {"markup", IntroPayload(1, "n", "<text color=\"1,2,3\">red</text>"), "n", "red", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClickControl(60002);
    host.Log().Clear();
    Deliver(529, 0, c.payload);
    EXPECT_TRUE(IntroWindow().IsVisible()) << "shown also when rejected";
    EXPECT_EQ(IntroView().GetTitleText(), c.title);
    EXPECT_EQ(ViewText(IntroView()), c.text);
    EXPECT_EQ(host.Log().Contains(Gbk("消息转换错误 88,ClanIntroWnd")), c.logged);
    ClickControl(60002);  // closes it
    ASSERT_FALSE(IntroWindow().IsVisible());
  }
}

TEST_F(InvitationTest, AFailedIntroductionKeepsTheWindowHidden) {
  Invite(1002, 1, "A", "a");
  ClickControl(60002);
  Deliver(529, 5, IntroPayload(1, "n", "t"));
  Deliver(529, 0, IntroPayload(1, "n", "t"));
  EXPECT_FALSE(IntroWindow().IsVisible()) << "the failure dropped its listener";
}

}  // namespace
}  // namespace paneltest
