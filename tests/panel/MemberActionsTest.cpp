// The member page's actions: the member menu and its sub-menus, the questions each action asks
// and the request a yes sends (checked on the wire), and the windows its buttons open.
#include <map>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/dialogs/CClanPosWnd.h"
#include "SrcClient/Kinhall/dialogs/MemberAccWnd.h"
#include "SrcClient/Kinhall/dialogs/PersonAccWnd.h"
#include "SrcClient/Kinhall/dialogs/SendInvWnd.h"
#include "SrcClient/Kinhall/panel/MemberPage.h"
#include "tests/panel/PanelFixture.h"
#include "tests/support/Gbk.h"
#include "widgets/ListCtrl.h"
#include "widgets/MenuCtrl.h"

namespace paneltest {
namespace {

using Payloads = std::vector<std::vector<uint8_t>>;

// Apart from being the usual target, this id starts the run of twenty member ids that fills the
// list in the menu position test.
constexpr uint32_t kTarget = 20001;
// Open puts this member in each clan it builds, so passing the id as the leader makes the player
// an ordinary member without changing the list.
constexpr uint32_t kOtherLeader = 20009;

// The 13-byte payload of request 1087.
std::vector<uint8_t> Appointment(uint32_t member, uint32_t code) {
  Bytes b;
  // Two four-byte numbers and five zero bytes make the 4 + 4 + 5 = 13. A code of 0 takes a
  // position away instead of giving one.
  b.U32(member).U32(code).Zeros(5);
  return b;
}

// Expelling (1036) and handing over the leadership (1038) both send just the member's id, so their
// tests share this payload.
std::vector<uint8_t> MemberIdPayload(uint32_t member) {
  Bytes b;
  b.U32(member);
  return b;
}

// Open builds the clan and shows the panel, and the other helpers work on what it left behind. It
// toggles the panel instead of showing it outright, so a test that calls Open in a loop must hide
// the panel at the end of each round, or the next Open would close it.
class MemberActionsTest : public PanelTest {
 public:
  // Opens the member page with the player (rights, position, activity), a target member and
  // the clan led by leaderId.
  void Open(uint32_t leaderId, uint32_t rights = 0, Member target = {kTarget, "Target"},
            uint8_t playerPosition = 0, int32_t playerActivity = 0) {
    Member player{kPlayer, Gbk("测试玩家")};
    player.rights = rights;
    player.position = playerPosition;
    player.activity = playerActivity;
    // The list is kept in a member so that RefreshList can send the same clan again later.
    m_members = {player, target, {kOtherLeader, "Boss"}};
    m_leader = leaderId;
    LoadClan(m_members, leaderId);
    Toggle();
    // A failed ASSERT returns from this helper but does not stop the calling test. It catches a
    // panel that was still open before the toggle.
    ASSERT_TRUE(Panel().IsVisible());
  }
  // Delivers the clan unchanged, which makes the page rebuild its rows. That closes the member
  // menu and clears the selection, so tests use it to disturb a menu or question that is still
  // open. Open must have run first.
  void RefreshList() { Deliver(1033, 0, MemberListPayload(2 | 4, m_members, 3, "Clan", m_leader)); }
  MemberPage& Page() { return *Control<MemberPage>(10200); }
  MenuCtrl& MemberMenu() { return Menu(10211); }
  // The right click also selects the row, and the menu's actions then apply to that selection.
  void RightClickTarget() { ClickRow(RowOf(kTarget), kMouseButtonRight); }
  // Right-clicks the target and chooses an item of the member menu.
  void ChooseForTarget(int itemId) {
    RightClickTarget();
    ClickMenuItem(10211, itemId);
  }
  // Calling back() on an empty vector is undefined, so a missing question becomes a text that
  // fails the comparison readably.
  std::string LastQuestion() {
    const std::vector<std::string> questions = Questions();
    return questions.empty() ? "<none>" : questions.back();
  }

  std::vector<Member> m_members;
  uint32_t m_leader = 0;
};

// ---- the member menu ---------------------------------------------------------------------------

TEST_F(MemberActionsTest, RightClickingTheOwnRowShowsNoMenu) {
  // The player leads the clan and has every right bit set, so neither standing nor rights can be
  // the reason why the menu stays away. The click still selects the row.
  Open(kPlayer, 0xFF);
  ClickRow(RowOf(kPlayer), kMouseButtonRight);
  EXPECT_FALSE(MemberMenu().IsVisible());
  EXPECT_EQ(Page().GetSelectedId(), kPlayer);
}

// The map goes from menu item id to the expected enabled value. The order matters in each round:
// the clan is opened, the menu is raised for the target, the items are compared, then menu and
// panel are put away again.
TEST_F(MemberActionsTest, TheMenuItemsFollowTheTargetAndThePlayersStanding) {
  struct Case {
    const char* what;
    uint32_t leader;
    uint32_t rights;
    uint8_t playerPosition;
    uint8_t targetOnline;
    uint8_t targetPosition;
    uint32_t targetId;
    std::map<int, int> enabled;
  };
  // Rights bit 2 is the one for expelling, and 0xFD is every bit except that one (1111 1101), so
  // the second case loses just item 12002 although the player leads. A target who holds a position
  // can only be dismissed (12009). A target who leads gets only the whisper and the party
  // invitation. Being offline rules out those two but not expulsion, as the last case shows.
  const Case cases[] = {
      {"leader, online plain member",
       kPlayer,
       2,
       0,
       1,
       0,
       kTarget,
       {{12000, 1}, {12001, 1}, {12002, 1}, {12003, 1}, {12004, 1}, {12005, 1}, {12009, 0}}},
      {"leader without the expel right, online plain member",
       kPlayer,
       0xFD,
       0,
       1,
       0,
       kTarget,
       {{12000, 1}, {12001, 1}, {12002, 0}, {12003, 1}, {12004, 1}, {12005, 1}, {12009, 0}}},
      {"leader, offline vice leader",
       kPlayer,
       2,
       0,
       0,
       2,
       kTarget,
       {{12000, 0}, {12001, 0}, {12002, 0}, {12003, 0}, {12004, 0}, {12005, 0}, {12009, 1}}},
      {"member with rights, the leader",
       kTarget,
       2,
       0,
       1,
       0,
       kTarget,
       {{12000, 1}, {12001, 1}, {12002, 0}, {12003, 0}, {12004, 0}, {12005, 0}, {12009, 0}}},
      {"vice leader, offline plain member",
       kOtherLeader,
       2,
       2,
       0,
       0,
       kTarget,
       {{12000, 0}, {12001, 0}, {12002, 1}, {12003, 0}, {12004, 0}, {12005, 0}, {12009, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Member target{c.targetId, "Target"};
    target.online = c.targetOnline;
    target.position = c.targetPosition;
    Open(c.leader, c.rights, target, c.playerPosition);
    RightClickTarget();
    ASSERT_TRUE(MemberMenu().IsVisible());
    for (const auto& [item, enabled] : c.enabled) {
      EXPECT_EQ(MemberMenu().GetItemEnabled(item), enabled) << "item " << item;
    }
    // The harmless last item is highlighted.
    EXPECT_EQ(MemberMenu().GetItem(MemberMenu().GetHoverIndex())->id, 12010);
    // The click outside the menu dismisses it, and the toggle hides the panel so that the next
    // round's Open shows it.
    Desktop().Click(POINT{5, 5});
    Toggle();
  }
}

// The player fills row 0 and twenty members follow, which gives enough rows to click low in the
// page. Positions are worked out from the list's own row height and top, so they follow the
// layout.
TEST_F(MemberActionsTest, TheMenuIsKeptInsideThePageNearItsRightAndBottomEdges) {
  std::vector<Member> members = {{kPlayer, "Me"}};
  for (uint32_t i = 0; i < 20; ++i) members.push_back({kTarget + i, "m"});
  LoadClan(members, kPlayer);
  Toggle();
  ListCtrl& list = MemberList();
  const RECT& page = Page().GetWindowRect();
  const int rowHeight = list.GetItemHeight();
  const int top = list.GetRowsTop();
  struct Case {
    POINT click;
    POINT menuAt;
  };
  const LONG x = list.GetWindowRect().left + 20;
  const LONG nearRight = list.GetWindowRect().right - 30;
  // The menu normally opens 30 to the right of the click, at the click's height. In row 10 its top
  // is held at 250 above the page's bottom. Near the right edge its left is held at page.right -
  // 150 before the 30 is added, which is 120 short of the edge.
  const Case cases[] = {
      {{x, top + rowHeight + 9}, {x + 30, top + rowHeight + 9}},
      {{x, top + 10 * rowHeight + 9}, {x + 30, page.bottom - 250}},
      {{nearRight, top + rowHeight + 9}, {page.right - 150 + 30, top + rowHeight + 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click.y);
    Desktop().Click(c.click, kMouseButtonRight);
    ASSERT_TRUE(MemberMenu().IsVisible());
    EXPECT_EQ(MemberMenu().GetWindowRect().left, c.menuAt.x);
    EXPECT_EQ(MemberMenu().GetWindowRect().top, c.menuAt.y);
    // The menu has to be gone before the next case, or its visibility check would pass on the old
    // menu.
    Desktop().Click(POINT{5, 5});
    EXPECT_FALSE(MemberMenu().IsVisible());
  }
}

TEST_F(MemberActionsTest, WhisperAndPartyInviteGoToTheHost) {
  Open(kPlayer, 0, {kTarget, Gbk("张三")});
  ChooseForTarget(12000);
  const std::vector<const sandbox::UiCommandCall*> whispers = host.Ui().CommandsWith(70, 70);
  ASSERT_EQ(whispers.size(), 1u);
  EXPECT_EQ(whispers[0]->extra, 0);
  // The host receives the GBK name with its closing zero: two characters of two bytes each and the
  // terminator, five bytes in all.
  EXPECT_EQ(whispers[0]->copied, BytesOf(Gbk("张三") + std::string(1, '\0')));

  ChooseForTarget(12001);
  EXPECT_EQ(host.Party().Invitations(), std::vector<uint32_t>{kTarget});
  // With the party service gone, the same item gives a notice, and the recorded invitations stay
  // at the one from before.
  host.TakeAway(sandbox::HostService::kParty);
  ChooseForTarget(12001);
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("获取组队模块失败")});
  EXPECT_EQ(host.Party().Invitations().size(), 1u);
}

// ---- questions and requests --------------------------------------------------------------------

TEST_F(MemberActionsTest, ExpelAsksFirstAndSendsTheMemberOnYes) {
  // The 2 is the expel right. Without it item 12002 is disabled even for the leader.
  Open(kPlayer, 2, {kTarget, Gbk("张三")});
  ChooseForTarget(12002);
  EXPECT_EQ(LastQuestion(), Gbk("确认要将 张三 逐出氏族吗?"));
  // The panel keeps this flag at 1 while its question waits for an answer.
  EXPECT_EQ(Panel().confirmPending, 1);
  Answer(kAnswerNo);
  EXPECT_TRUE(Sent(1036).empty());
  ChooseForTarget(12002);
  Answer(kAnswerYes);
  EXPECT_EQ(Sent(1036), (Payloads{MemberIdPayload(kTarget)}));
}

TEST_F(MemberActionsTest, AppointmentQuestionsShowTheFundCostOnlyWhenThereIsOne) {
  Open(kPlayer, 0, {kTarget, Gbk("张三")});
  // The first number of a rule is the fund cost and the second the contribution the member needs.
  // Position 2 costs 0, so its question leaves the fund clause out, while position 3 names its
  // 1000.
  host.Data().SetPositionRule(kClanKey, 2, PositionRule{0, 150, 10});
  host.Data().SetPositionRule(kClanKey, 3, PositionRule{1000, 200, 10});
  ChooseForTarget(12004);
  EXPECT_EQ(LastQuestion(), Gbk("将[张三]任命为[副族长],需要对方贡献度不少于150, 您确认吗?"));
  Answer(kAnswerYes);
  ChooseForTarget(12005);
  EXPECT_EQ(LastQuestion(),
            Gbk("将[张三]任命为[族长伴侣]所需氏族资金为 1000, 需要对方贡献度不少于200, 您确认吗?"));
  Answer(kAnswerYes);
  // Sent collects requests over the whole test, so both appointments are compared at once, in the
  // order they were confirmed.
  EXPECT_EQ(Sent(1087), (Payloads{Appointment(kTarget, 2), Appointment(kTarget, 3)}));
}

TEST_F(MemberActionsTest, DismissingAsksWithTheDismissalTextAndSendsPositionZero) {
  Member holder{kTarget, Gbk("张三")};
  // Any position other than 0 would do here. It is what enables the dismiss item 12009.
  holder.position = 4;
  Open(kPlayer, 0, holder);
  ChooseForTarget(12009);
  EXPECT_EQ(LastQuestion(), Gbk("您确认免去 [张三] 的职位吗?"));
  Answer(kAnswerYes);
  EXPECT_EQ(Sent(1087), (Payloads{Appointment(kTarget, 0)}));
}

// The first round removes the rule of position 3 and chooses its item 12005. The second takes the
// whole game data service away and chooses 12004, whose own rule was not removed, so only the
// missing service can stop it.
TEST_F(MemberActionsTest, AnAppointmentWithoutARuleIsDroppedWithoutAWord) {
  for (bool withoutGameData : {false, true}) {
    SCOPED_TRACE(withoutGameData);
    Open(kPlayer);
    host.Data().RemovePositionRule(kClanKey, 3);
    if (withoutGameData) host.TakeAway(sandbox::HostService::kGameData);
    ChooseForTarget(withoutGameData ? 12004 : 12005);
    EXPECT_TRUE(Questions().empty());
    EXPECT_TRUE(Notices().empty());
    // The service has to be back before the next Open, and giving it back is also done in the
    // round that never took it.
    host.GiveBack(sandbox::HostService::kGameData);
    Toggle();
  }
}

TEST_F(MemberActionsTest, ARebuildPutsTheMenuAway) {
  Open(kPlayer);
  RightClickTarget();
  ASSERT_TRUE(MemberMenu().IsVisible());
  RefreshList();
  EXPECT_FALSE(MemberMenu().IsVisible());
}

// A question of some other window of the game.
struct OtherQuestion : IMessageBoxCallback {
  // The answer is of no interest. The object only gives the foreign message box a callback.
  int OnAnswer(int, int, int, int) override { return 0; }
};

TEST_F(MemberActionsTest, AppointingNeedsATargetAndAppointingOrTransferringNoOtherOpenQuestion) {
  Open(kPlayer);
  // Called directly because the menu cannot be reached without a right click, which would select a
  // member.
  Page().AppointOrDismiss(2);  // nothing selected yet
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("请选择对象")});
  RightClickTarget();
  OtherQuestion other;
  host.Ui().ShowMessageBox("other", 1, 2, 0, &other, 0, 0, 0, 0);
  ClickMenuItem(10211, 12004);
  EXPECT_EQ(Notices().back(), Gbk("请先完成当前的确认"));
  // So does handing over the leadership.
  ClickControl(10208);
  // The three are the missing target, the refused appointment and the refused transfer. The single
  // question counted below is the foreign box itself.
  EXPECT_EQ(Notices().size(), 3u);
  EXPECT_EQ(Notices().back(), Gbk("请先完成当前的确认"));
  EXPECT_EQ(Questions().size(), 1u);
}

TEST_F(MemberActionsTest, TheSubMenusOfferTheirSixPositionsBesideTheMemberMenu) {
  struct Case {
    int item;
    int subMenu;
    int subItem;
    uint32_t code;
    const char* title;
  };
  // The order counts, because the index plus one becomes the mode used for the sub-menu's height.
  // The chosen items are the first, fourth and sixth of their menus, so different places in a
  // sub-menu are mapped to codes.
  const Case cases[] = {
      {12006, 10212, 12100, 4, "战斗堂堂主"},
      {12007, 10213, 12203, 13, "后勤堂二分舵舵主"},
      {12008, 10214, 12305, 21, "亲卫队二分队成员"},
  };
  Open(kPlayer, 0, {kTarget, Gbk("张三")});
  Payloads expected;
  for (int mode = 1; mode <= 3; ++mode) {
    const Case& c = cases[mode - 1];
    SCOPED_TRACE(c.item);
    ChooseForTarget(c.item);
    MenuCtrl& sub = Menu(c.subMenu);
    ASSERT_TRUE(sub.IsVisible());
    EXPECT_TRUE(MemberMenu().IsVisible());
    // Integer division drops the last two digits, so 12203 gives 12200 and the loop checks 12200
    // to 12205.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(sub.GetItemEnabled(c.subItem / 100 * 100 + i), 1) << i;
    // The member menu lies in the page's left half: the sub-menu opens to its right.
    const RECT& menu = MemberMenu().GetWindowRect();
    EXPECT_EQ(sub.GetWindowRect().left, menu.left + 88 + 30);
    // Each sub-menu sits 2 lower than the one before: 128, 126 and 124 above the member menu's
    // bottom for modes 1, 2 and 3.
    EXPECT_EQ(sub.GetWindowRect().top, menu.bottom - 130 + 2 * mode);

    ClickMenuItem(c.subMenu, c.subItem);
    EXPECT_FALSE(sub.IsVisible());
    EXPECT_FALSE(MemberMenu().IsVisible());
    // Only the bracketed title is looked for, since the costs and conditions in the question have
    // their own test.
    EXPECT_NE(LastQuestion().find(Gbk(std::string("[") + c.title + "]")), std::string::npos);
    Answer(kAnswerYes);
    expected.push_back(Appointment(kTarget, c.code));
  }
  EXPECT_EQ(Sent(1087), expected);
}

// The sub-menu still opens for such a member, but its items are disabled: he must be dismissed
// before he can be given another position.
TEST_F(MemberActionsTest, ASubMenuOffersNothingForAMemberWhoHoldsAPosition) {
  Member holder{kTarget, "Holder"};
  holder.position = 5;
  Open(kPlayer, 0, holder);
  ChooseForTarget(12006);
  ASSERT_TRUE(Menu(10212).IsVisible());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Menu(10212).GetItemEnabled(12100 + i), 0) << i;
}

// Counterpart of the test above. The only difference that matters is position 0, so the position
// alone decides whether the items are enabled.
TEST_F(MemberActionsTest, TheSameSubMenuOffersItsItemsForAMemberWithoutAPosition) {
  Member plain{kTarget, "Plain"};
  plain.position = 0;
  Open(kPlayer, 0, plain);
  ChooseForTarget(12006);
  ASSERT_TRUE(Menu(10212).IsVisible());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Menu(10212).GetItemEnabled(12100 + i), 1) << i;
}

// Two questions follow each other. Yes to the first leads to the offer of the activity share, and
// the second answer picks the request's single byte: 1 takes the share along, 2 leaves it. An
// answer that is neither yes nor no cancels the quitting.
TEST_F(MemberActionsTest, QuittingOffersTheActivityShareAndSendsTheAnswer) {
  struct Case {
    int answer;
    Payloads sent;
  };
  for (const Case& c : {Case{kAnswerYes, {{1}}}, Case{kAnswerNo, {{2}}}, Case{2, {}}}) {
    SCOPED_TRACE(c.answer);
    ClearSent();
    // The third number is the percentage of activity a leaving member may take. The rule belongs
    // to position 0, the one the player holds here.
    host.Data().SetPositionRule(kClanKey, 0, PositionRule{0, 0, 25});
    Open(kOtherLeader, 0, {kTarget, "Target"}, 0, 250);
    ClickControl(10207);
    EXPECT_EQ(LastQuestion(), Gbk("    确认要退出氏族吗？退出后对该氏族的贡献度将清零。"));
    Answer(kAnswerYes);
    // 250 x 25% = 62.5, truncated.
    EXPECT_EQ(LastQuestion(),
              Gbk("    您是否确认带走您为氏族捐献的活跃度,您能带走的氏族活跃度为62?"));
    Answer(c.answer);
    EXPECT_EQ(Sent(1037), c.sent);
    Toggle();
  }
}

TEST_F(MemberActionsTest, QuittingStopsWithoutTheRuleOrTheGameData) {
  for (bool withoutGameData : {false, true}) {
    SCOPED_TRACE(withoutGameData);
    Open(kOtherLeader);
    host.Data().RemovePositionRule(kClanKey, 0);
    if (withoutGameData) host.TakeAway(sandbox::HostService::kGameData);
    // Questions from the earlier round are still recorded, so the check counts from here. One more
    // means that only the first question was asked and the share was never offered.
    const size_t before = Questions().size();
    ClickControl(10207);
    Answer(kAnswerYes);
    EXPECT_EQ(Questions().size(), before + 1);
    EXPECT_TRUE(Sent(1037).empty());
    host.GiveBack(sandbox::HostService::kGameData);
    Toggle();
  }
}

TEST_F(MemberActionsTest, TheLeadershipPassesAfterTwoYeses) {
  Open(kPlayer, 0, {kTarget, Gbk("张三")});
  ClickRow(RowOf(kTarget));
  ClickControl(10208);
  EXPECT_EQ(LastQuestion(),
            Gbk("您将失去族长的一切权力成为普通的成员。真的确认要将族长让给 [张三] 吗?"));
  Answer(kAnswerYes);
  EXPECT_EQ(LastQuestion(), Gbk("您真的确认要将族长让给  [张三] 吗?"));
  // The first yes must not send anything yet. It only brings up the second question.
  EXPECT_TRUE(Sent(1038).empty());
  Answer(kAnswerYes);
  EXPECT_EQ(Sent(1038), (Payloads{MemberIdPayload(kTarget)}));

  // A no at either question sends nothing; the menu item asks the same questions.
  ChooseForTarget(12003);
  Answer(kAnswerNo);
  ChooseForTarget(12003);
  Answer(kAnswerYes);
  Answer(kAnswerNo);
  EXPECT_EQ(Sent(1038).size(), 1u);
  // Two questions from the completed transfer, one from the round refused at once and two from the
  // round refused at the second question make five.
  EXPECT_EQ(Questions().size(), 5u);
}

TEST_F(MemberActionsTest, OnlyTheLeaderMayStartATransfer) {
  Open(kOtherLeader, 0xFF);
  // The handler is called directly to show that it checks the leadership itself. Having every
  // right bit does not replace being leader.
  Page().OnMenuItem(12003);
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("您不是氏族长")});
  EXPECT_TRUE(Questions().empty());
}

// The target is read from the selection when the answer arrives, so a rebuild between question and
// answer leaves nobody to act on. The request must then be dropped, not sent with an empty id.
TEST_F(MemberActionsTest, AnAnswerAfterTheSelectionWasClearedSendsNothing) {
  struct Case {
    int item;
    uint16_t request;
  };
  for (const Case& c : {Case{12002, 1036}, Case{12004, 1087}, Case{12003, 1038}}) {
    SCOPED_TRACE(c.item);
    ClearSent();
    Open(kPlayer, 2);
    ChooseForTarget(c.item);
    // Without an open question the checks below would pass for no reason.
    ASSERT_EQ(host.Ui().OpenBoxCount(), 1u);
    RefreshList();  // a rebuild clears the selection
    const size_t asked = Questions().size();
    Answer(kAnswerYes);
    EXPECT_TRUE(Sent(c.request).empty());
    EXPECT_EQ(Questions().size(), asked);  // no second transfer question either
    Toggle();
  }
}

// ---- the buttons' windows
// ------------------------------------------------------------------------

TEST_F(MemberActionsTest, AMemberWithoutAHeadPositionSeesHisOwnRights) {
  // The player neither leads nor holds a position, so the button toggles the view of his own
  // rights instead of the editor.
  Open(kOtherLeader);
  PersonAccWnd* own = Windows().GetPersonAccWnd();
  ClickControl(10206);
  EXPECT_TRUE(own->IsOpen());
  EXPECT_FALSE(Windows().GetMemberAccWnd()->IsOpen());
  ClickControl(10206);
  EXPECT_FALSE(own->IsOpen());
}

TEST_F(MemberActionsTest, TheLeaderAndTheViceLeadersEditRightsStartingWithTheSelectedMember) {
  struct Case {
    const char* what;
    uint32_t leader;
    uint8_t position;
    bool select;
    uint32_t firstMember;
  };
  // Nothing selected comes first: the page leaves the first member as it is then, and the
  // editor's first fill lists the player first.
  const Case cases[] = {{"nothing selected", kPlayer, 0, false, kPlayer},
                        {"leader", kPlayer, 0, true, kTarget},
                        {"vice leader", kOtherLeader, 2, true, kTarget}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.leader, 0, {kTarget, "Target"}, c.position);
    if (c.select) ClickRow(RowOf(kTarget));
    MemberAccWnd* editor = Windows().GetMemberAccWnd();
    ClickControl(10206);
    EXPECT_EQ(editor->GetFirstMember(), c.firstMember);
    // The editor remembers the panel as the window to go back to.
    EXPECT_EQ(editor->GetReturnWindow(), &Panel());
    EXPECT_FALSE(Windows().GetPersonAccWnd()->IsOpen());
    // Closes the editor along with the panel, so the next round's Open starts with everything
    // hidden.
    Windows().CloseAll();
  }
}

TEST_F(MemberActionsTest, AnOpenRightsEditorIsClosedByTheButton) {
  Open(kPlayer);
  MemberAccWnd* editor = Windows().GetMemberAccWnd();
  editor->Show(true);
  // The panel is shown again because its button must be clickable while the editor is open.
  Panel().Show(true);
  ClickControl(10206);
  EXPECT_FALSE(editor->IsOpen());
}

TEST_F(MemberActionsTest, TheInviteButtonPreparesTheInvitationAndAsksTheServer) {
  Member player{kPlayer, "Me"};
  // Bit 1 is the right to invite.
  player.rights = 1;
  LoadClan({player}, kPlayer);
  Toggle();
  ClickControl(10209);
  EXPECT_EQ(Windows().GetSendInvWnd()->GetReturnWindow(), &Panel());
  // The request carries a single zero byte.
  EXPECT_EQ(Sent(1042), (Payloads{{0}}));
}

TEST_F(MemberActionsTest, AnOpenInvitationIsClosedByTheInviteButton) {
  Member player{kPlayer, "Me"};
  player.rights = 1;
  LoadClan({player}, kPlayer);
  Toggle();
  SendInvWnd* invite = Windows().GetSendInvWnd();
  invite->Show(true);
  Panel().Show(true);
  ClickControl(10209);
  EXPECT_FALSE(invite->IsOpen());
  // Closing the window must not ask the server again.
  EXPECT_TRUE(Sent(1042).empty());
}

TEST_F(MemberActionsTest, ThePositionsButtonOpensAndClosesThePositionsWindow) {
  Open(kPlayer);
  CClanPosWnd* positions = Windows().GetCClanPosWnd();
  ClickControl(10215);
  EXPECT_TRUE(positions->IsVisible());
  // The button sits on the panel, so the panel is brought back before the second click.
  Panel().Show(true);
  ClickControl(10215);
  EXPECT_FALSE(positions->IsVisible());
}

}  // namespace
}  // namespace paneltest
