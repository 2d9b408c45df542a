// The running module as the host drives it: message blocks, host events, the clan window toggle,
// DestroyWindows and Release.
#include <memory>
#include <string>

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Kinhall/clan/IClanModule.h"
#include "SrcClient/Kinhall/dialogs/RecvInvWnd.h"
#include "SrcClient/Kinhall/kit/ClanMainWnd.h"
#include "SrcClient/Kinhall/panel/ClanPanelWnd.h"
#include "SrcClient/Kinhall/panel/NonClanPanel.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/Gbk.h"

namespace coretest {
namespace {

using sandbox::HostService;

// An event 3 block as the host hands back a posted block: [3][posted length][id][length][payload].
std::vector<uint8_t> DeferredEvent(uint16_t id, uint32_t length,
                                   const std::vector<uint8_t>& payload, size_t size = 520) {
  // The header takes 4 + 4 + 2 + 4 = 14 bytes. The posted length covers the id, the length field
  // and the payload, so {7, 8, 9} gives 6 + 3 = 9. length is passed apart from the payload so that
  // a test can state one that does not match.
  Bytes b;
  b.U32(3).U32(static_cast<uint32_t>(6 + payload.size())).U16(id).U32(length).Append(payload);
  std::vector<uint8_t> block = b;
  block.resize(size, 0);
  return block;
}

void FireEvent(sandbox::SandboxHost& host, unsigned id, const std::vector<uint8_t>& data = {}) {
  host.Events().FireEvent(data.empty() ? nullptr : data.data(), static_cast<int>(data.size()), id,
                          kSourceTypeGame, nullptr);
}

using MessageSink = CoreTest;

// The header is a two-byte id and a two-byte code, so three bytes are refused even though the id
// 0x0202 (514) can be read and has a listener.
TEST_F(MessageSink, ABlockShorterThanItsHeaderIsLoggedAndDropped) {
  StartOrFail();
  RecordingWnd window;
  Module().AddListener(514, &window);
  const uint8_t block[] = {0x02, 0x02, 0x00};  // 514 without its code
  EXPECT_EQ(host.Messages().Deliver(block, sizeof block), 0);
  EXPECT_EQ(LogLinesExactly(ConversionLine(301, "Kinhall"), ModuleLog::kColourConversion), 1u);
  EXPECT_TRUE(window.calls.empty());
  // A null block is refused in the same way, although its size of 8 would be enough. The log is
  // not cleared in between, so the count rises to 2.
  EXPECT_EQ(Module().OnMessage(nullptr, 8), 0);
  EXPECT_EQ(LogLinesExactly(ConversionLine(301, "Kinhall"), ModuleLog::kColourConversion), 2u);
}

TEST_F(MessageSink, AFourByteBlockIsDispatchedWithAnEmptyPayload) {
  StartOrFail();
  RecordingWnd window;
  Module().AddListener(514, &window);
  EXPECT_EQ(Deliver(514, 0), 1);
  ASSERT_EQ(window.calls.size(), 1u);
  EXPECT_EQ(window.calls[0].data, nullptr);
  EXPECT_EQ(window.calls[0].extra, 0u);
  EXPECT_EQ(host.Log().Count(), 0u);
}

using HostEvents = CoreTest;

TEST_F(HostEvents, LeavingOrChangingTheWorldDropsTheClanAndClosesEveryWindow) {
  // Each event gets a freshly started module, because the first one already drops the list and the
  // listeners and would leave the second nothing to clear.
  for (unsigned event : {1u, 2u}) {
    StartOrFail();
    host.Player().SetClanId(501);
    LoadMembers({{kPlayer, "me", 1}}, kPlayer);
    Module().ToggleClanWindow();
    ASSERT_TRUE(Windows().GetClanPanelWnd()->IsOpen());
    RecordingWnd window;
    Module().AddListener(1033, &window);

    FireEvent(host, event);
    EXPECT_FALSE(Controller().HasMemberList()) << event;
    EXPECT_EQ(Controller().GetRecord().leaderId, 0u);
    EXPECT_FALSE(Windows().GetClanPanelWnd()->IsOpen());
    // Notify is called on the controller directly, so no message check can be the reason for the
    // silence: the listener itself must be gone.
    Controller().Notify(1033, nullptr, 0);
    EXPECT_TRUE(window.calls.empty()) << "listeners survive event " << event;
    module->Release();
  }
}

TEST_F(HostEvents, EventThreeDeliversTheDeferredMessage) {
  StartOrFail();
  RecordingWnd window;
  window.CopyPayloads();
  Module().AddListener(2097, &window);
  FireEvent(host, 3, DeferredEvent(2097, 3, {7, 8, 9}));
  ASSERT_EQ(window.calls.size(), 1u);
  EXPECT_EQ(window.calls[0].extra, 3u);
  EXPECT_EQ(window.calls[0].bytes, (std::vector<uint8_t>{7, 8, 9}));
}

TEST_F(HostEvents, MalformedDeferredBlocksAreIgnored) {
  StartOrFail();
  RecordingWnd window;
  Module().AddListener(2097, &window);
  FireEvent(host, 3, DeferredEvent(2097, 3, {7, 8, 9}, 519));  // shorter than an event 3 block
  std::vector<uint8_t> wrongKind = DeferredEvent(2097, 3, {7, 8, 9});
  wrongKind[0] = 4;
  FireEvent(host, 3, wrongKind);
  EXPECT_TRUE(window.calls.empty());
  EXPECT_EQ(Controller().GetPendingCount(), 0u);
  EXPECT_EQ(host.Log().Count(), 0u);
}

TEST_F(HostEvents, OnlyTheMessagesTheControllerDefersComeBack) {
  StartOrFail();
  RecordingWnd window;
  // The window listens to all four ids, so the silence for 516 and 1033 comes from the refusal and
  // not from a missing listener.
  for (uint16_t id : {516, 1033, 528, 2108}) Module().AddListener(id, &window);
  FireEvent(host, 3, DeferredEvent(516, 4, {1, 2, 3, 4}));
  FireEvent(host, 3, DeferredEvent(1033, 4, {1, 2, 3, 4}));
  EXPECT_TRUE(window.calls.empty());
  EXPECT_EQ(Controller().GetPendingCount(), 0u);
  FireEvent(host, 3, DeferredEvent(528, 72, std::vector<uint8_t>(72, 1)));
  FireEvent(host, 3, DeferredEvent(2108, 2, {1, 2}));
  EXPECT_EQ(window.calls.size(), 2u);
}

TEST_F(HostEvents, ADeferredLengthReachingPastTheBlockIsRefused) {
  StartOrFail();
  RecordingWnd window;
  Module().AddListener(2097, &window);
  // 520 - 14 = 506 bytes are left for the payload, so 507 is one too many. With 0xFFFFFFFF a check
  // that added the header in 32 bits would wrap to 13 and let it pass, so the length has to be
  // compared with the room left.
  FireEvent(host, 3, DeferredEvent(2097, 520 - 14 + 1, {1}));
  FireEvent(host, 3, DeferredEvent(2097, 0xFFFFFFFFu, {1}));
  EXPECT_TRUE(window.calls.empty());
  EXPECT_EQ(Controller().GetPendingCount(), 0u);
  // Both are logged with the controller's fixed line for this check.
  EXPECT_EQ(LogLinesExactly(ConversionLine(145, "ClanController"), ModuleLog::kColourConversion),
            2u);
  // The longest length that fits is taken.
  FireEvent(host, 3, DeferredEvent(2097, 520 - 14, {1}));
  ASSERT_EQ(window.calls.size(), 1u);
  EXPECT_EQ(window.calls[0].extra, 506u);
}

using Toggle = CoreTest;

TEST_F(Toggle, APlayerWithoutClanGetsTheNonClanPanelInModeZero) {
  StartOrFail();
  host.Player().SetClanId(0);
  NonClanPanel* panel = Windows().GetNonClanPanel();
  // Mode 100 is set first so that the 0 seen afterwards must come from the toggle.
  panel->SetMode(100);
  Module().ToggleClanWindow();
  EXPECT_EQ(panel->GetMode(), 0);
  // The panel asks for the clans being founded with its mode and shows when they come.
  EXPECT_EQ(Sent(516), (std::vector<std::vector<uint8_t>>{{0}}));
  EXPECT_FALSE(panel->IsOpen());
  // Eight zero bytes are a whole answer with key 0 and no clans, which is enough to open the
  // panel.
  Deliver(516, 0, std::vector<uint8_t>(8, 0));
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_FALSE(Windows().GetClanPanelWnd()->IsOpen());
}

TEST_F(Toggle, AClanBeingFoundedGetsTheNonClanPanelInMode100) {
  StartOrFail();
  host.Player().SetClanId(501);
  NonClanPanel* panel = Windows().GetNonClanPanel();
  // The founding answer sets the flag and opens the panel by itself.
  Deliver(1033, 1, {100});
  EXPECT_TRUE(Controller().GetFoundingFlag());
  EXPECT_EQ(panel->GetMode(), 100);
  EXPECT_EQ(Sent(516), (std::vector<std::vector<uint8_t>>{{100}}));
  Deliver(516, 0, std::vector<uint8_t>(8, 0));
  EXPECT_TRUE(panel->IsOpen());
  // The toggle closes it again; closing does not touch the mode.
  Module().ToggleClanWindow();
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_EQ(panel->GetMode(), 100);
  host.Player().SetClanId(0);
  // With clan id 0 the toggle picks mode 0, although no 1031 has come to end the founding. No 516
  // answer is delivered between the two toggles, so the panel stays closed.
  Module().ToggleClanWindow();
  Module().ToggleClanWindow();
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_EQ(panel->GetMode(), 0);
  // A founding byte other than 100 changes nothing.
  Deliver(1033, 1, {99});
  EXPECT_FALSE(panel->IsOpen());
}

TEST_F(Toggle, TheClanPanelOpensAndClosesAndAReceivedInvitationSurvives) {
  StartOrFail();
  host.Player().SetClanId(501);
  LoadMembers({{kPlayer, "me", 1}}, kPlayer);  // the panel shows once its data is there
  ClanPanelWnd* panel = Windows().GetClanPanelWnd();
  RecvInvWnd* invitation = Windows().GetRecvInvWnd();
  NonClanPanel* other = Windows().GetNonClanPanel();
  // Both windows are opened by hand to show that the toggle treats them differently: the non-clan
  // panel makes way for the clan panel, while the invitation stays through opening and closing.
  invitation->Open();
  other->Open();
  Module().ToggleClanWindow();
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_TRUE(invitation->IsOpen());
  EXPECT_FALSE(other->IsOpen());
  Module().ToggleClanWindow();
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_TRUE(invitation->IsOpen());
}

TEST_F(Toggle, WithoutWindowsOrPlayerNothingBreaks) {
  StartOrFail();
  // Losing the player is handled like having no clan, so the panel opens once its answer comes.
  // Without a window manager the toggle has nothing to open and returns 0.
  host.TakeAway(HostService::kPlayer);
  Module().ToggleClanWindow();  // no player: the non-clan panel
  Deliver(516, 0, std::vector<uint8_t>(8, 0));
  EXPECT_TRUE(Windows().GetNonClanPanel()->IsOpen());
  module->DestroyWindows();
  EXPECT_EQ(Module().GetWindowManager(), nullptr);
  EXPECT_EQ(Module().ToggleClanWindow(), 0);
}

using Lifetime = CoreTest;

TEST_F(Lifetime, DestroyWindowsKeepsTheControllerAndForgetsTheListeners) {
  StartOrFail();
  host.Player().SetClanId(501);
  Module().ToggleClanWindow();  // registers whatever the windows listen to
  module->DestroyWindows();
  // Flags 2 and 4 together make a complete list in one message, which would notify listeners of
  // 1033. The windows are destroyed by now, so DestroyWindows must have removed theirs before this
  // runs.
  EXPECT_EQ(Deliver(1033, 0, MemberList(2 | 4, {{kPlayer, "me"}}, 3, "Clan", kPlayer)), 1);
  EXPECT_TRUE(Controller().HasMemberList());
  Deliver(1051, 0);  // would close every window: there are none
  FireEvent(host, 1);
  // 1051 and event 1 each drop the clan data on their own; both run here to show that neither
  // needs the window manager.
  EXPECT_FALSE(Controller().HasMemberList());
}

TEST_F(Lifetime, ReleaseUnsubscribesAndDestroysTheModule) {
  StartOrFail();
  Kinhall* m = &Module();
  EXPECT_EQ(RunningClanModule(), static_cast<IClanModule*>(m));
  module->Release();
  module = nullptr;
  EXPECT_EQ(Kinhall::Current(), nullptr);
  // A window built after this binds to nothing rather than to the module that went.
  EXPECT_EQ(RunningClanModule(), nullptr);
  EXPECT_FALSE(host.Messages().IsSubscribed(m, kMessageClassClan));
  for (unsigned id : {1u, 2u, 3u}) EXPECT_FALSE(host.Events().IsSubscribed(m, id, 13, nullptr));
}

TEST_F(Lifetime, ReleaseWithoutAnEventServiceStillUnsubscribesTheMessageSink) {
  StartOrFail();
  Kinhall* m = &Module();
  // With the event service gone first, the event subscriptions cannot be dropped; the message
  // subscription has to go regardless.
  host.TakeAway(HostService::kEvents);
  module->Release();
  module = nullptr;
  EXPECT_EQ(Kinhall::Current(), nullptr);
  EXPECT_FALSE(host.Messages().IsSubscribed(m, kMessageClassClan));
  // The host still holds the event subscriptions of the gone module; it must not fire them.
  EXPECT_TRUE(host.Events().IsSubscribed(m, 1, 13, nullptr));
  host.GiveBack(HostService::kEvents);
  // The test removes these by hand, with m as a mere key, so that the host is not left with
  // pointers to the destroyed module.
  for (unsigned id : {1u, 2u, 3u}) host.Events().Unsubscribe(m, id, 13, nullptr);
}

TEST_F(Lifetime, TheClanPartsThatOutliveTheModuleStillLogToTheHost) {
  StartOrFail();
  IKinhallPart* part = module->CreatePart();
  ASSERT_EQ(part->Create(&host.Player()), 1);
  host.Player().AdoptPart(kPartKinhall, part);
  module->Release();
  module = nullptr;
  EXPECT_TRUE(ModuleLog::IsLeftOver());

  // A character data block too short for its message id, for the player's clan part.
  const uint8_t shortBlock[] = {0x17};
  host.Events().FireEvent(shortBlock, 1, kEventCharacterData, kSourceTypeActor,
                          static_cast<IActor*>(&host.Player()));
  EXPECT_EQ(LogLinesExactly(ConversionLine(194, "KinhallPate"), ModuleLog::kColourConversion), 1u);
}

TEST_F(Lifetime, AModuleStartedAgainLogsToItsNewHost) {
  StartOrFail();
  module->Release();
  module = nullptr;

  auto second = std::make_unique<sandbox::SandboxHost>();
  second->SetQuiet(true);
  second->TakeAway(HostService::kResources);  // fails at the icons, with a log line
  IKinhall* out = nullptr;
  EXPECT_EQ(getKinhallInstance(1, second.get(), &out), 0);
  // The start fails and returns 0, but the log has already moved to the second host, and the
  // left-over state of the first module is over.
  EXPECT_EQ(second->Log().CountContaining("LoadIcons error"), 1u);
  EXPECT_EQ(host.Log().CountContaining("LoadIcons error"), 0u);
  EXPECT_FALSE(ModuleLog::IsLeftOver());
  // The failed start still leaves a current module, so it is released through Current, while the
  // second host it uses is alive.
  Kinhall::Current()->Release();
}

}  // namespace
}  // namespace coretest
