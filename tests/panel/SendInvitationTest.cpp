// Inviting a player: the window the server's permission (1042) shows in place of the clan panel,
// the name typed or picked in the scene, the request (527) byte for byte, the notices that refuse
// an empty name or the player himself, the cursor pick and its end in every case, the picker after
// the window closes or goes, and the 1042 answer shared with the text editor.
#include <string>
#include <vector>

#include "SrcClient/Kinhall/dialogs/SendInvWnd.h"
#include "SrcClient/Kinhall/dialogs/TextEditWnd.h"
#include "host/trellis/XEdit.h"
#include "tests/panel/PanelFixture.h"
#include "tests/support/Gbk.h"

namespace paneltest {
namespace {

using Payloads = std::vector<std::vector<uint8_t>>;

constexpr uint32_t kOtherPlayer = 20001;

// The 36-byte request: target id (0 when typed), the name in a 32-byte field.
std::vector<uint8_t> InvitePayload(uint32_t targetId, const std::string& name) {
  Bytes b;
  b.U32(targetId).Text(name, 32);
  return b;
}

class SendInvitationTest : public PanelTest {
 public:
  SendInvitationTest() {
    host.Actors().AddActor(kOtherPlayer, 0, kOtherPlayer, Gbk("路人甲"), 0);
    sandbox::Actor& npc = host.Actors().AddActor(40001, 0, 40001, Gbk("村口老王"), 0);
    npc.SetKind(kActorKindPlayer + 1);
  }

  SendInvWnd& Window() { return *Windows().GetSendInvWnd(); }
  XEdit& Name() { return *Control<XEdit>(50002); }

  // The leader opens the member page and asks to invite; the server grants it.
  void OpenInvitation() {
    Member player{kPlayer, Gbk("测试玩家")};
    player.rights = 1;
    LoadClan({player}, kPlayer);
    Toggle();
    ClickControl(10209);
    ASSERT_EQ(Sent(1042), (Payloads{{0}}));
    Deliver(1042, 0, {});
    ASSERT_TRUE(Window().IsVisible());
    ClearSent();
  }
  void Type(const std::string& text) {
    Name().SetFocus();
    for (unsigned char c : text) Desktop().FeedChar(c);
  }
  void TypeName(const std::string& text) {
    Name().SetText("");
    Type(text);
  }
  void StartPick() {
    ClickControl(50005);
    ASSERT_TRUE(host.Ui().Picking());
  }
};

TEST_F(SendInvitationTest, ThePermissionShowsTheWindowAtItsPlaceInPlaceOfThePanel) {
  OpenInvitation();
  EXPECT_EQ(Window().GetWindowRect().left, 5);
  EXPECT_EQ(Window().GetWindowRect().top, 95);
  EXPECT_FALSE(Panel().IsVisible()) << "the panel closes while the window is shown";
  EXPECT_TRUE(Name().IsGlobalFocus());
  EXPECT_STREQ(Name().GetText(), "");
  // Closing reopens the panel, which shows again from the controller's data.
  ClickControl(50004);
  EXPECT_FALSE(Window().IsVisible());
  EXPECT_TRUE(Panel().IsVisible());
  EXPECT_EQ(Window().GetReturnWindow(), nullptr);
}

TEST_F(SendInvitationTest, EscapeClosesAndReopensThePanelToo) {
  OpenInvitation();
  PressEscape();
  EXPECT_FALSE(Window().IsVisible());
  EXPECT_TRUE(Panel().IsVisible());
}

TEST_F(SendInvitationTest, ARefusedPermissionShowsNothing) {
  Member player{kPlayer, Gbk("测试玩家")};
  player.rights = 1;
  LoadClan({player}, kPlayer);
  Toggle();
  ClickControl(10209);
  Deliver(1042, 3, {});
  EXPECT_FALSE(Window().IsVisible());
  EXPECT_TRUE(Panel().IsVisible());
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("权限不够")});
  Deliver(1042, 0, {});
  EXPECT_FALSE(Window().IsVisible()) << "the failure dropped the window's listener";
}

TEST_F(SendInvitationTest, ATypedNameIsTrimmedAndSentWithIdZero) {
  const struct {
    std::string typed;
    std::string sent;
  } cases[] = {
      {Gbk("路人甲"), Gbk("路人甲")},
      {" \t" + Gbk("路人甲") + "\t ", Gbk("路人甲")},
      {"a b", "a b"},
      {std::string(31, 'x'), std::string(31, 'x')},
      {std::string(40, 'y'), std::string(31, 'y')},  // the box holds what the field holds
  };
  OpenInvitation();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ClearSent();
    TypeName(c.typed);
    ClickControl(50003);
    EXPECT_EQ(Sent(527), (Payloads{InvitePayload(0, c.sent)}));
    EXPECT_STREQ(Name().GetText(), "") << "sent: the box is emptied";
    EXPECT_TRUE(Window().IsVisible());
  }
  EXPECT_TRUE(Notices().empty());
}

TEST_F(SendInvitationTest, AnEmptyNameOrThePlayerHimselfIsRefusedWithANotice) {
  const struct {
    std::string typed;
    const char* notice;  // UTF-8
  } cases[] = {
      {"", "邀请对象的名字不能为空"},
      {" \t  ", "邀请对象的名字不能为空"},
      {Gbk("测试玩家"), "邀请的对象不能是自己"},
      {"  " + Gbk("测试玩家"), "邀请的对象不能是自己"},
  };
  OpenInvitation();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeName(c.typed);
    ClickControl(50003);
    EXPECT_EQ(Notices().back(), Gbk(c.notice));
  }
  EXPECT_TRUE(Sent(527).empty());
}

TEST_F(SendInvitationTest, WithoutThePlayersObjectATypedNameIsNotTakenForHim) {
  OpenInvitation();
  host.TakeAway(sandbox::HostService::kPlayer);  // the own id is 0 now, as a typed target's
  TypeName(Gbk("路人甲"));
  ClickControl(50003);
  EXPECT_EQ(Sent(527), (Payloads{InvitePayload(0, Gbk("路人甲"))}));
  EXPECT_TRUE(Notices().empty());
}

TEST_F(SendInvitationTest, APickedPlayerIsSentWithHisIdUntilAnotherNameIsTyped) {
  OpenInvitation();
  StartPick();
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("请点击邀请的玩家")});
  EXPECT_NE(host.Ui().PickCursor(), nullptr);
  EXPECT_EQ(host.Ui().Picker()->GetKind(), 5);
  ASSERT_TRUE(host.Ui().Pick(kOtherPlayer, 0));
  EXPECT_FALSE(host.Ui().Picking()) << "a pick ends the mode";
  EXPECT_EQ(host.Ui().EndPickCount(), 1);
  EXPECT_EQ(Name().GetText(), Gbk("路人甲"));
  EXPECT_EQ(Window().GetTargetId(), kOtherPlayer);
  ClickControl(50003);
  EXPECT_EQ(Sent(527), (Payloads{InvitePayload(kOtherPlayer, Gbk("路人甲"))}));

  // Picked again, then another name typed: the id goes.
  StartPick();
  host.Ui().Pick(kOtherPlayer, 0);
  TypeName("typed");
  ClickControl(50003);
  EXPECT_EQ(Sent(527).back(), InvitePayload(0, "typed"));
}

TEST_F(SendInvitationTest, PicksThatFindNoOtherPlayerSetNothingAndEndTheMode) {
  const struct {
    const char* what;
    uint32_t keyA;
    const char* notice;  // UTF-8, or null for none
  } cases[] = {
      {"the player himself", kPlayer, "邀请的对象不能是自己"},
      {"a character that is not a player", 40001, nullptr},
      {"nobody there", 55555, nullptr},
  };
  OpenInvitation();
  TypeName("kept");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t notices = Notices().size();
    StartPick();
    const int ends = host.Ui().EndPickCount();
    host.Ui().Pick(c.keyA, 0);
    EXPECT_FALSE(host.Ui().Picking());
    EXPECT_EQ(host.Ui().EndPickCount(), ends + 1);
    EXPECT_STREQ(Name().GetText(), "kept");
    EXPECT_EQ(Window().GetTargetId(), 0u);
    if (c.notice) {
      ASSERT_EQ(Notices().size(), notices + 2);  // the pick's own notice, then this one
      EXPECT_EQ(Notices().back(), Gbk(c.notice));
    } else {
      EXPECT_EQ(Notices().size(), notices + 1);
    }
  }
}

TEST_F(SendInvitationTest, ACancelledPickEndsTheModeAndChangesNothing) {
  OpenInvitation();
  StartPick();
  ASSERT_TRUE(host.Ui().CancelPick());
  EXPECT_FALSE(host.Ui().Picking());
  EXPECT_EQ(Window().GetPicker(), nullptr) << "the host released it";
  EXPECT_STREQ(Name().GetText(), "");
  ClickControl(50003);
  EXPECT_TRUE(Sent(527).empty());
}

TEST_F(SendInvitationTest, WithoutTheCursorImageThereIsNoPick) {
  OpenInvitation();
  CImageLoader::GetInstance()->SetDataRoot(::testing::TempDir().c_str());
  ClickControl(50005);
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("请点击邀请的玩家")});
  EXPECT_FALSE(host.Ui().Picking());
  EXPECT_EQ(host.Ui().BeginPickCount(), 0);
  EXPECT_EQ(Window().GetPicker(), nullptr);
  CImageLoader::GetInstance()->SetDataRoot(KINHALL_TEST_DATA_DIR);
}

TEST_F(SendInvitationTest, APickerTheHostAnsweredZeroForStaysAliveWhileTheHostMayHoldIt) {
  using ZeroAnswer = sandbox::UiService::ZeroAnswer;
  OpenInvitation();
  // The test's own use of the cursor image: each live picker holds one more.
  CImageLoader& images = *CImageLoader::GetInstance();
  IBitmap* cursor = images.LoadImageA("Cursor\\AddFriend.tga");
  ASSERT_NE(cursor, nullptr);

  // The host answers 0 yet holds the picker, and later hands it a pick.
  host.Ui().SetBeginPickResult(0, ZeroAnswer::kHolds);
  ClickControl(50005);
  ASSERT_TRUE(host.Ui().Picking());
  ASSERT_EQ(Window().GetPicker(), host.Ui().Picker()) << "the window still has what the host holds";
  // Under the sanitizer build, a call into a freed picker fails here.
  host.Ui().Pick(kOtherPlayer, 0);
  EXPECT_EQ(Name().GetText(), Gbk("路人甲"));
  EXPECT_EQ(Window().GetPicker(), nullptr) << "released by the host as the pick ended the mode";
  EXPECT_EQ(images.GetUseCount(cursor), 1) << "the cursor went with it";

  // The host answers 0 and does not hold it: the window keeps it until it goes, then frees it.
  host.Ui().SetBeginPickResult(0, ZeroAnswer::kLetsGo);
  ClickControl(50005);
  EXPECT_FALSE(host.Ui().Picking());
  EXPECT_NE(Window().GetPicker(), nullptr);
  EXPECT_EQ(images.GetUseCount(cursor), 2);
  ClickControl(50005);  // a second pick ends the first one first
  EXPECT_EQ(images.GetUseCount(cursor), 2);
  const int ends = host.Ui().EndPickCount();
  module->DestroyWindows();
  EXPECT_EQ(host.Ui().EndPickCount(), ends + 1) << "the host is told to let go first";
  EXPECT_EQ(images.GetUseCount(cursor), 1) << "freed with its cursor";
  images.FreeImage(cursor);
}

TEST_F(SendInvitationTest, APickAnsweredAfterTheWindowClosedOnlyEndsTheMode) {
  OpenInvitation();
  StartPick();
  ClickControl(50004);
  ASSERT_TRUE(host.Ui().Picking());
  host.Ui().Pick(kOtherPlayer, 0);
  EXPECT_FALSE(host.Ui().Picking());
  EXPECT_EQ(Window().GetTargetId(), 0u);
  EXPECT_STREQ(Name().GetText(), "");
}

TEST_F(SendInvitationTest, WhenTheWindowsGoThePickEndsAndTheCursorIsReleased) {
  OpenInvitation();
  StartPick();
  const IBitmap* cursor = host.Ui().PickCursor();
  ASSERT_EQ(CImageLoader::GetInstance()->GetUseCount(cursor), 1);
  module->DestroyWindows();
  EXPECT_FALSE(host.Ui().Picking());
  EXPECT_EQ(CImageLoader::GetInstance()->GetUseCount(cursor), 0);
  EXPECT_FALSE(host.Ui().Pick(kOtherPlayer, 0));
}

TEST_F(SendInvitationTest, APickTheHostStillHoldsAfterTheWindowsWentCallsNothingThatIsGone) {
  OpenInvitation();
  StartPick();
  host.TakeAway(sandbox::HostService::kUi);  // the window cannot end the mode as it goes
  module->DestroyWindows();
  host.GiveBack(sandbox::HostService::kUi);
  ASSERT_TRUE(host.Ui().Picking());
  // Under the sanitizer build, a call into the destroyed window fails here.
  host.Ui().Pick(kOtherPlayer, 0);
  EXPECT_FALSE(host.Ui().Picking());
  EXPECT_EQ(Notices().size(), 1u) << "only the pick's own notice";
}

TEST_F(SendInvitationTest, OnlyTheWindowPreparedLastOpensOnThePermission) {
  Member player{kPlayer, Gbk("测试玩家")};
  player.rights = 1 | 4;
  LoadClan({player}, kPlayer);
  Toggle();
  TextEditWnd& editor = *Windows().GetTextEditWnd();
  // The invitation first, then the declaration's editor: the editor opens.
  ClickControl(10209);
  ClickControl(10010);
  ClickControl(10104);
  Deliver(1042, 0, {});
  EXPECT_TRUE(editor.IsVisible());
  EXPECT_FALSE(Window().IsVisible());
  editor.Close();

  // The editor first, then the invitation: the invitation opens.
  ClickControl(10104);
  ClickControl(10020);
  ClickControl(10209);
  Deliver(1042, 0, {});
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_FALSE(editor.IsVisible());
}

}  // namespace
}  // namespace paneltest
