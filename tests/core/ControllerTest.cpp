// The controller's listener table under re-entry, the deferred messages that wait for a window,
// the leader tests and the position titles.
#include <string>
#include <vector>

#include "tests/core/CoreFixture.h"
#include "tests/support/Gbk.h"

namespace coretest {
namespace {

class Controller_ : public CoreTest {
 protected:
  void SetUp() override {
    StartOrFail();
    host.Player().SetClanId(501);
  }
};

using Listeners = Controller_;

TEST_F(Listeners, APairIsAddedOnceAndANullWindowNever) {
  RecordingWnd a;
  EXPECT_EQ(Module().AddListener(1, nullptr), 0);
  EXPECT_EQ(Module().AddListener(1, &a), 1);
  EXPECT_EQ(Module().AddListener(1, &a), 1);
  EXPECT_EQ(Controller().Notify(1, nullptr, 0), 1);
  EXPECT_EQ(a.calls.size(), 1u);
  Module().RemoveListener(1, &a);
  EXPECT_EQ(Controller().Notify(1, nullptr, 0), 0);
}

TEST_F(Listeners, ListenersMayRemoveThemselvesAndOthersWhileNotified) {
  RecordingWnd first, second, third;
  for (RecordingWnd* w : {&first, &second, &third}) Module().AddListener(5, w);
  // The first removes itself and the third: the second is still called, the third not.
  first.onNotify = [&](unsigned) {
    Module().RemoveListener(5, &first);
    Module().RemoveListener(5, &third);
  };
  EXPECT_EQ(Controller().Notify(5, nullptr, 0), 1);
  EXPECT_EQ(first.calls.size(), 1u);
  EXPECT_EQ(second.calls.size(), 1u);
  EXPECT_EQ(third.calls.size(), 0u);
  Controller().Notify(5, nullptr, 0);
  EXPECT_EQ(first.calls.size(), 1u);
  EXPECT_EQ(second.calls.size(), 2u);
}

TEST_F(Listeners, AListenerAddedWhileNotifiedWaitsForTheNextNotify) {
  RecordingWnd first, late;
  Module().AddListener(5, &first);
  first.onNotify = [&](unsigned) { Module().AddListener(5, &late); };
  Controller().Notify(5, nullptr, 0);
  EXPECT_TRUE(late.calls.empty());
  Controller().Notify(5, nullptr, 0);
  EXPECT_EQ(late.calls.size(), 1u);
}

TEST_F(Listeners, RemoveAllIsRefusedWhileNotifying) {
  RecordingWnd a, b;
  Module().AddListener(5, &a);
  Module().AddListener(5, &b);
  a.onNotify = [&](unsigned) { Module().RemoveAllListeners(5); };
  Controller().Notify(5, nullptr, 0);
  EXPECT_EQ(b.calls.size(), 1u);
  a.onNotify = nullptr;
  Module().RemoveAllListeners(5);
  EXPECT_EQ(Controller().Notify(5, nullptr, 0), 0);
}

TEST_F(Listeners, AListenerMayRequestFromTheCacheWhileNotified) {
  LoadMembers({{kPlayer, "Me"}}, kPlayer);
  RecordingWnd panel, page;
  page.SetSink(&RequestSink());
  Module().AddListener(1051, &panel);
  Module().AddListener(1033, &page);
  // Notified of one message, the panel asks for the member list, which is notified at once.
  panel.onNotify = [&](unsigned) { page.Request(1033, 0, 0); };
  Controller().Notify(1051, nullptr, 0);
  EXPECT_EQ(page.CountOf(1033), 1u);
  // The outer notification still sweeps and protects its table afterwards.
  page.onNotify = [&](unsigned) { Module().RemoveListener(1033, &page); };
  panel.onNotify = [&](unsigned) { page.Request(1033, 0, 0); };
  Controller().Notify(1051, nullptr, 0);
  EXPECT_EQ(page.CountOf(1033), 2u);
  page.Request(1033, 0, 0);
  EXPECT_EQ(page.CountOf(1033), 2u);
}

TEST_F(Listeners, AResetFromInsideANotificationEndsItSafely) {
  RecordingWnd first, second;
  Module().AddListener(5, &first);
  Module().AddListener(5, &second);
  // The clan goes void while the first window is being told something.
  first.onNotify = [&](unsigned) { Deliver(1051, 0); };
  EXPECT_EQ(Controller().Notify(5, nullptr, 0), 1);
  EXPECT_TRUE(second.calls.empty());  // the table was emptied under the notification
  first.onNotify = nullptr;
  Module().AddListener(5, &second);
  Controller().Notify(5, nullptr, 0);
  Module().RemoveListener(5, &second);  // outside any notification: removed at once
  EXPECT_EQ(Controller().Notify(5, nullptr, 0), 0);
  EXPECT_EQ(second.calls.size(), 1u);
}

TEST_F(Listeners, DestroyingTheWindowsFromInsideANotificationEndsItSafely) {
  RecordingWnd first, second;
  Module().AddListener(5, &first);
  Module().AddListener(5, &second);
  // The host destroys the clan windows while the first window is being told something.
  first.onNotify = [&](unsigned) { module->DestroyWindows(); };
  EXPECT_EQ(Controller().Notify(5, nullptr, 0), 1);
  EXPECT_TRUE(second.calls.empty());  // the table was emptied under the notification
  EXPECT_EQ(Module().GetWindowManager(), nullptr);
  // The table works as before: removals outside a notification take effect at once.
  first.onNotify = nullptr;
  Module().AddListener(5, &second);
  Controller().Notify(5, nullptr, 0);
  Module().RemoveListener(5, &second);
  EXPECT_EQ(Controller().Notify(5, nullptr, 0), 0);
  EXPECT_EQ(second.calls.size(), 1u);
}

TEST_F(Listeners, AWindowWithoutSinkRequestsNothing) {
  RecordingWnd window;
  EXPECT_EQ(window.Request(1035, 0, 0), 0);
  EXPECT_EQ(host.Connection().Count(), 0u);
}

using Pending = Controller_;

std::vector<uint8_t> Alliance(uint8_t n) { return std::vector<uint8_t>(n, n); }

// The alliance dialog listens from its start; a failed message of each id withdraws it, as the
// server's refusal would, until the window manager's next Reset.
void WithdrawAllianceListeners(CoreTest& t) {
  t.Deliver(2097, 1);
  t.Deliver(2108, 1);
}

TEST_F(Pending, ADeferredMessageNoWindowTookWaitsForDeliverPending) {
  WithdrawAllianceListeners(*this);
  Deliver(2097, 0, Alliance(3));
  Deliver(2108, 0, Alliance(4));
  Deliver(2097, 0, Alliance(128));  // too long to wait
  host.Tick();
  EXPECT_EQ(Controller().GetPendingCount(), 2u);

  RecordingWnd window;
  window.CopyPayloads();
  Module().AddListener(2097, &window);
  Module().AddListener(2108, &window);
  Controller().DeliverPending();
  Controller().DeliverPending();
  Controller().DeliverPending();  // nothing left
  ASSERT_EQ(window.calls.size(), 2u);
  EXPECT_EQ(window.calls[0].id, 2097u);
  EXPECT_EQ(window.calls[0].bytes, Alliance(3));
  EXPECT_EQ(window.calls[1].id, 2108u);
  EXPECT_EQ(window.calls[1].bytes, Alliance(4));
}

TEST_F(Pending, AMessageDeliveredWhileNobodyListensIsGone) {
  WithdrawAllianceListeners(*this);
  Deliver(2097, 0, Alliance(3));
  host.Tick();
  Controller().DeliverPending();
  RecordingWnd window;
  Module().AddListener(2097, &window);
  Controller().DeliverPending();
  EXPECT_TRUE(window.calls.empty());
}

TEST_F(Pending, AResetDropsWaitingAndPostedMessages) {
  Deliver(2097, 0, Alliance(3));
  host.Tick();
  Deliver(2108, 0, Alliance(4));  // posted, not yet back
  host.Events().FireEvent(nullptr, 0, 2, kSourceTypeGame, nullptr);
  EXPECT_EQ(Controller().GetPendingCount(), 0u);
  EXPECT_EQ(host.Messages().WaitingCount(kPostKindDeferred), 0u);
}

using Leaders = Controller_;

TEST_F(Leaders, LeaderAndViceLeaderTests) {
  EXPECT_EQ(Controller().IsClanLeader(kPlayer), -1);  // no data: callers take it as "no"
  EXPECT_EQ(Controller().IsViceLeader(kPlayer), -1);
  LoadMembers({{77, "Boss", 1}, {kPlayer, "Me", 2}, {90, "Other", 5}}, 77);
  EXPECT_EQ(Module().IsClanLeader(77), 0);
  EXPECT_EQ(Module().IsClanLeader(0), 1);  // 0: the player
  EXPECT_EQ(Module().IsViceLeader(0), 0);
  EXPECT_EQ(Module().IsViceLeader(90), 1);
  EXPECT_EQ(Module().IsViceLeader(12345), 1);
}

TEST_F(Leaders, GetMemberNameAsksForTheListWhenNoneIsHeld) {
  EXPECT_EQ(module->GetMemberName(kPlayer), nullptr);
  EXPECT_EQ(Sent(1033), std::vector<std::vector<uint8_t>>{{0}});
  LoadMembers({{kPlayer, "Me"}}, kPlayer);
  EXPECT_STREQ(module->GetMemberName(kPlayer), "Me");
  EXPECT_EQ(module->GetMemberName(4), nullptr);
  EXPECT_EQ(Sent(1033).size(), 1u);
}

using Titles = Controller_;

TEST_F(Titles, DefaultTitlesAndTitlesBuiltFromCustomHallNames) {
  struct Case {
    int code;
    const char* plain;   // without custom titles
    const char* custom;  // with titles 1 "大王", 4 "青龙", 6 "金甲"
  };
  const Case cases[] = {
      {0, "成员", "成员"},
      {1, "族长", "大王"},
      {2, "副族长", "副族长"},
      {3, "族长伴侣", "族长伴侣"},
      {4, "战斗堂堂主", "青龙堂主"},
      {5, "后勤堂堂主", "后勤堂堂主"},
      {6, "亲卫队队长", "金甲队长"},
      {7, "战斗堂副堂主", "青龙副堂主"},
      {8, "后勤堂副堂主", "后勤堂副堂主"},
      {9, "亲卫队副队长", "金甲副队长"},
      {10, "战斗堂一分舵舵主", "青龙一分舵舵主"},
      {11, "战斗堂二分舵舵主", "青龙二分舵舵主"},
      {12, "后勤堂一分舵舵主", "后勤堂一分舵舵主"},
      {13, "后勤堂二分舵舵主", "后勤堂二分舵舵主"},
      {14, "亲卫队一分队队长", "金甲一分队队长"},
      {15, "亲卫队二分队队长", "金甲二分队队长"},
      {16, "战斗堂一分舵成员", "青龙一分舵成员"},
      {17, "战斗堂二分舵成员", "青龙二分舵成员"},
      {18, "后勤堂一分舵成员", "后勤堂一分舵成员"},
      {19, "后勤堂二分舵成员", "后勤堂二分舵成员"},
      {20, "亲卫队一分队成员", "金甲一分队成员"},
      {21, "亲卫队二分队成员", "金甲二分队成员"},
      {22, "", ""},
      {-1, "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Controller().Title(c.code), Gbk(c.plain)) << c.code;
  Deliver(1035, 0,
          ClanRecordPayload(77, "Boss", {Gbk("大王"), "", "", Gbk("青龙"), "", Gbk("金甲")}));
  for (const Case& c : cases) EXPECT_EQ(Controller().Title(c.code), Gbk(c.custom)) << c.code;
}

TEST_F(Titles, TheLeaderAndViceLeadersCarryTheirTitlesWhateverTheirEntrySays) {
  LoadMembers({{77, "Boss", 9}, {kPlayer, "Me", 2}, {90, "Other", 12}}, 77);
  EXPECT_EQ(Controller().GetPositionCode(77), 1);
  EXPECT_EQ(Controller().GetPositionCode(90), 12);
  EXPECT_EQ(Controller().GetPositionCode(4), -1);
  EXPECT_EQ(Controller().GetPositionTitle(77), Gbk("族长"));
  EXPECT_EQ(Controller().GetPositionTitle(kPlayer), Gbk("副族长"));
  EXPECT_EQ(Controller().GetPositionTitle(90), Gbk("后勤堂一分舵舵主"));
  EXPECT_STREQ(Controller().GetPositionTitle(4), "");
}

}  // namespace
}  // namespace coretest
