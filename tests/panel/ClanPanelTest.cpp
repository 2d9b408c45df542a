// The clan panel as the player meets it: toggled from the game, shown when its data arrives,
// tabs, the two action buttons, questions that hold it, and pages the script gets wrong.
#include <string>
#include <vector>

#include "SrcClient/Kinhall/clan/ClanData.h"
#include "SrcClient/Kinhall/kit/ClanPageBase.h"
#include "SrcClient/Kinhall/panel/MemberPage.h"
#include "tests/panel/PanelFixture.h"
#include "tests/support/Gbk.h"
#include "widgets/ListCtrl.h"
#include "widgets/TabButton.h"

namespace paneltest {
namespace {

using Payloads = std::vector<std::vector<uint8_t>>;

const int kTabs[] = {10010, 10020, 10030, 10050, 10040};

// The id of the active tab button; 0 when none or several are active.
int ActiveTab(PanelTest& t) {
  int active = 0;
  for (int id : kTabs) {
    if (!t.Control<TabButton>(id)->IsActive()) continue;
    if (active != 0) return 0;
    active = id;
  }
  return active;
}

int VisiblePageId(PanelTest& t) {
  XWindow* page = t.VisiblePage();
  return page ? page->GetID() : 0;
}

const std::vector<Member> kClan = {{PanelTest::kPlayer, "Me"}, {20001, "Other"}};

using PanelOpening = PanelTest;

TEST_F(PanelOpening, StaysHiddenUntilTheMemberListArrivesThenShowsAtItsPlaceWithTheClanName) {
  Toggle();
  EXPECT_FALSE(Panel().IsVisible());
  // Nothing is cached: the member page asks the server for both.
  EXPECT_EQ(Sent(1035), (Payloads{{0}}));
  EXPECT_EQ(Sent(1033), (Payloads{{0}}));
  // The member page waits for the member list, not for the clan record.
  Deliver(1035, 0, ClanRecordPayload(kPlayer, 2, 2, "", "", kClanKey));
  EXPECT_FALSE(Panel().IsVisible());

  Deliver(1033, 0, MemberListPayload(2 | 4, kClan, 3, Gbk("铁血盟"), kPlayer));
  ASSERT_TRUE(Panel().IsVisible());
  EXPECT_EQ(Panel().GetWindowRect().left, 280);
  EXPECT_EQ(Panel().GetWindowRect().top, 120);
  EXPECT_EQ(std::string(Panel().GetWindowTextA()), Gbk("铁血盟"));
  EXPECT_EQ(VisiblePageId(*this), 10200);
  EXPECT_EQ(ActiveTab(*this), 10020);
}

TEST_F(PanelOpening, WithTheClanCachedTheToggleShowsItAtOnceAndTheNextToggleClosesIt) {
  LoadClan(kClan, kPlayer);
  Toggle();
  EXPECT_TRUE(Panel().IsVisible());
  EXPECT_EQ(VisiblePageId(*this), 10200);
  Toggle();
  EXPECT_FALSE(Panel().IsVisible());
  EXPECT_EQ(VisiblePage(), nullptr);
  // Closed, it no longer listens: a new member list does not bring it back.
  Deliver(1033, 0, MemberListPayload(2 | 4, kClan, 3, "Clan", kPlayer));
  EXPECT_FALSE(Panel().IsVisible());
}

TEST_F(PanelOpening, OnTheClanTabItWaitsForTheClanRecordInstead) {
  // The clan tab was the last one shown; the clan has not arrived yet.
  Panel().SwitchTo(10010);
  Panel().Close();
  Toggle();
  Deliver(1033, 0, MemberListPayload(2 | 4, kClan, 3, "Clan", kPlayer));
  EXPECT_FALSE(Panel().IsVisible());
  Deliver(1035, 0, ClanRecordPayload(kPlayer, 2, 2, "", "", kClanKey));
  EXPECT_TRUE(Panel().IsVisible());
  EXPECT_EQ(VisiblePageId(*this), 10100);
}

TEST_F(PanelOpening, TheClanGoingAwayClosesTheOpenPanel) {
  LoadClan(kClan, kPlayer);
  Toggle();
  ASSERT_TRUE(Panel().IsVisible());
  Deliver(1051, 0, {});
  EXPECT_FALSE(Panel().IsVisible());
  EXPECT_EQ(VisiblePage(), nullptr);
}

TEST_F(PanelOpening, OpeningTwiceWhileWaitingStillStopsWaitingOnTheFirstAnswer) {
  Toggle();
  Panel().Open();
  Deliver(1033, 0, MemberListPayload(2 | 4, kClan, 3, "Clan", kPlayer));
  ASSERT_TRUE(Panel().IsVisible());
  Toggle();
  // Registered once, the panel stopped waiting when the list came: the next one leaves it shut.
  Deliver(1033, 0, MemberListPayload(2 | 4, kClan, 3, "Clan", kPlayer));
  EXPECT_FALSE(Panel().IsVisible());
}

TEST_F(PanelOpening, NotificationsWithoutDataShowThePanelAndThePagesAndChangeNothing) {
  LoadClan(kClan, kPlayer);
  Toggle();
  Panel().Close();
  ClanRecord empty;
  Panel().OnNotify(1033, nullptr, 0);
  EXPECT_TRUE(Panel().IsVisible());
  EXPECT_EQ(std::string(Panel().GetWindowTextA()), "Clan");
  MemberPage* members = Control<MemberPage>(10200);
  members->OnNotify(1033, &empty, 0);  // a record without a list
  EXPECT_TRUE(members->IsVisible());
  EXPECT_EQ(MemberList().GetItemCount(), 2);
  ClanPageBase* clan = Control<ClanPageBase>(10100);
  clan->OnNotify(1035, nullptr, 0);
  EXPECT_TRUE(clan->IsVisible());
}

using PanelTabs = PanelTest;

TEST_F(PanelTabs, EachTabShowsItsPageAndOnlyTheClanAndMemberTabsAreReopened) {
  LoadClan(kClan, kPlayer);
  // The battle and union pages show once their lists are there: held, they come at once.
  Deliver(1059, 0, Bytes().Zeros(9));  // no battle
  Deliver(1071, 0, Bytes().U16(0));    // no union
  Toggle();
  struct Case {
    int tab;
    int page;
    int reopenedTab;
  };
  const Case cases[] = {
      {10010, 10100, 10010}, {10050, 10500, 10010}, {10040, 10400, 10010},
      {10020, 10200, 10020}, {10040, 10400, 10020},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    ClickControl(c.tab);
    EXPECT_EQ(VisiblePageId(*this), c.page);
    EXPECT_EQ(ActiveTab(*this), c.tab);
    EXPECT_EQ(Panel().GetCurrentTab(), c.reopenedTab);
  }
  // Closed on the union tab, the panel reopens on the member tab shown last.
  Toggle();
  Toggle();
  EXPECT_TRUE(Panel().IsVisible());
  EXPECT_EQ(VisiblePageId(*this), 10200);
  EXPECT_EQ(ActiveTab(*this), 10020);
}

TEST_F(PanelTabs, TheWarehouseTabChangesNothing) {
  LoadClan(kClan, kPlayer);
  Toggle();
  ClickControl(10010);
  ClickControl(10030);
  EXPECT_EQ(VisiblePageId(*this), 10100);
  EXPECT_EQ(ActiveTab(*this), 10010);
  EXPECT_EQ(Panel().GetCurrentTab(), 10010);
}

TEST_F(PanelTabs, ClosingEveryWindowReturnsTheNextOpenToTheMemberTab) {
  LoadClan(kClan, kPlayer);
  Toggle();
  ClickControl(10010);
  EXPECT_EQ(Panel().GetWaitMsg(), 1035);
  Windows().CloseAll();
  EXPECT_FALSE(Panel().IsVisible());
  EXPECT_EQ(Panel().GetCurrentTab(), 10020);
  EXPECT_EQ(Panel().GetWaitMsg(), 1033);
  Toggle();
  EXPECT_EQ(VisiblePageId(*this), 10200);
}

using PanelActions = PanelTest;

TEST_F(PanelActions, TheActionButtonsOpenTheGameUisUnlessTheCharacterIsDead) {
  LoadClan(kClan, kPlayer);
  Toggle();
  ClickControl(10060);
  ClickControl(10070);
  const std::vector<sandbox::GameUiCall>& calls = host.Ui().GameUiCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].number, 211);
  EXPECT_EQ(calls[0].mode, 5);
  EXPECT_EQ(calls[1].number, 209);
  EXPECT_EQ(calls[1].mode, 5);

  host.Player().SetDead(true);
  ClickControl(10070);
  EXPECT_EQ(host.Ui().GameUiCalls().size(), 2u);
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("角色已经死亡")});
}

TEST_F(PanelActions, TheCloseButtonClosesThePanel) {
  LoadClan(kClan, kPlayer);
  Toggle();
  ClickControl(10001);
  EXPECT_FALSE(Panel().IsVisible());
  EXPECT_EQ(VisiblePage(), nullptr);
}

TEST_F(PanelActions, AnOpenQuestionKeepsThePanelFromMouseAndEscapeUntilAnswered) {
  LoadClan(kClan, 20001);
  Toggle();
  ClickControl(10207);  // quit: a question
  ASSERT_EQ(host.Ui().OpenBoxCount(), 1u);
  EXPECT_EQ(Panel().confirmPending, 1);
  // The frame takes no hits: a press on the title strip reaches what lies below.
  const POINT title{Panel().GetWindowRect().left + 100, Panel().GetWindowRect().top + 10};
  EXPECT_NE(Desktop().GetWindowFromPoint(title), &Panel());
  PressEscape();
  EXPECT_TRUE(Panel().IsVisible());

  Answer(kAnswerNo);
  EXPECT_EQ(Panel().confirmPending, 0);
  EXPECT_EQ(Desktop().GetWindowFromPoint(title), &Panel());
  PressEscape();
  EXPECT_FALSE(Panel().IsVisible());
}

// A host that cannot show the box will never answer it: the panel does not wait for it.
TEST_F(PanelActions, AQuestionTheHostCannotShowLeavesThePanelFree) {
  LoadClan(kClan, 20001);
  Toggle();
  host.Ui().SetMessageBoxFailure([] { return true; });
  ClickControl(10207);  // quit: a question
  ASSERT_EQ(host.Ui().OpenBoxCount(), 0u);
  EXPECT_EQ(Panel().confirmPending, 0);
  const POINT title{Panel().GetWindowRect().left + 100, Panel().GetWindowRect().top + 10};
  EXPECT_EQ(Desktop().GetWindowFromPoint(title), &Panel());
  // The next question the host can show is asked and answered as ever.
  host.Ui().SetMessageBoxFailure(nullptr);
  ClickControl(10207);
  ASSERT_EQ(host.Ui().OpenBoxCount(), 1u);
  EXPECT_EQ(Panel().confirmPending, 1);
  Answer(kAnswerNo);
  EXPECT_EQ(Panel().confirmPending, 0);
  PressEscape();
  EXPECT_FALSE(Panel().IsVisible());
}

// The quit button asked again from the keyboard while its question is open: when the host cannot
// show the second box, the first still answers for its question and frees the panel.
TEST_F(PanelActions, AnOpenQuestionStillAnswersWhenTheHostCannotShowTheNextOne) {
  LoadClan(kClan, 20001);
  Toggle();
  ClickControl(10207);  // quit
  ASSERT_EQ(host.Ui().OpenBoxCount(), 1u);
  const int first = host.Ui().OldestOpenBox()->handle;
  host.Ui().SetMessageBoxFailure([] { return true; });
  Desktop().FeedKeyDown(VK_RETURN);  // the quit button keeps the focus
  host.Ui().SetMessageBoxFailure(nullptr);
  ASSERT_EQ(host.Ui().OpenBoxCount(), 1u);
  host.Ui().AnswerBox(first, kAnswerYes);
  // The answer went on to the next question (taking the activity along), and waits for it.
  ASSERT_EQ(host.Ui().OpenBoxCount(), 1u);
  EXPECT_NE(host.Ui().OldestOpenBox()->handle, first);
  EXPECT_EQ(Panel().confirmPending, 1);
  Answer(kAnswerNo);
  EXPECT_EQ(Panel().confirmPending, 0);
}

using PanelCreation = PanelTest;

TEST_F(PanelCreation, APageThatCannotBeCreatedBecomesAPlainWindowAndThePanelStillOpens) {
  std::string script = ProjectWindowScript();
  const std::string relation = "relationbn=\"10020\"";
  const size_t at = script.find(relation);
  ASSERT_NE(at, std::string::npos);
  script.erase(at, relation.size());
  RestartWith(script);

  ASSERT_EQ(Panel().GetPages().size(), 4u);
  for (ClanPageBase* page : Panel().GetPages()) EXPECT_NE(page->GetID(), 10200);
  XWindow* plain = Control<XWindow>(10200);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(dynamic_cast<MemberPage*>(plain), nullptr);
  EXPECT_EQ(plain->GetChildCount(), 0);

  // Without a member page nothing asks for the member list: the panel shows when it comes.
  Toggle();
  LoadClan(kClan, kPlayer);
  EXPECT_TRUE(Panel().IsVisible());
  ClickControl(10010);
  EXPECT_EQ(VisiblePageId(*this), 10100);
}

}  // namespace
}  // namespace paneltest

namespace paneltest {
namespace {

// The script may leave a tab out; the panel works with the tabs it has.
TEST_F(PanelCreation, APanelWithoutItsInertTabStartsAndSwitchesWithTheOthers) {
  std::string script = ProjectWindowScript();
  const size_t from = script.find("<tabbutton id=\"10030\"");
  ASSERT_NE(from, std::string::npos);
  const std::string end = "</tabbutton>";
  const size_t to = script.find(end, from);
  ASSERT_NE(to, std::string::npos);
  script.erase(from, to + end.size() - from);
  RestartWith(script);

  EXPECT_EQ(Control<XWindow>(10030), nullptr);
  Toggle();
  LoadClan(kClan, kPlayer);
  EXPECT_TRUE(Panel().IsVisible());
  EXPECT_EQ(VisiblePageId(*this), 10200);
  ClickControl(10010);
  EXPECT_EQ(VisiblePageId(*this), 10100);
}

}  // namespace
}  // namespace paneltest
