// The assembled host: its defaults, services taken away and given back, the scene and the
// connection as the module and the simulated server use them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sandbox/host/SandboxHost.h"
#include "tests/support/Gbk.h"
#include "tests/support/PartStubs.h"

namespace {

using sandbox::HostService;

TEST(SandboxHost, OffersEveryServiceWithUsableDefaults) {
  sandbox::SandboxHost host;
  IHost* face = &host;
  EXPECT_NE(face->GetMessageService(), nullptr);
  EXPECT_NE(face->GetPartyModule(), nullptr);
  EXPECT_NE(face->GetTextService(), nullptr);
  EXPECT_NE(face->logSink, nullptr);
  EXPECT_NE(face->scriptLoader, nullptr);
  EXPECT_NE(face->resources, nullptr);
  EXPECT_NE(face->events, nullptr);
  EXPECT_NE(face->connection, nullptr);
  EXPECT_NE(face->scene, nullptr);
  EXPECT_NE(face->ui, nullptr);
  EXPECT_NE(face->gameData, nullptr);
  ASSERT_NE(face->player, nullptr);

  EXPECT_EQ(face->player->GetId(), sandbox::SandboxHost::kDefaultPlayerId);
  EXPECT_EQ(face->player->GetClanId(), sandbox::SandboxHost::kDefaultClanId);
  EXPECT_EQ(std::string(face->player->GetName()), Gbk("测试玩家"));
  EXPECT_EQ(face->player->IsDead(), 0);
  ASSERT_NE(face->player->GetType(), nullptr);
  EXPECT_EQ(face->player->GetType()->GetKind(), kActorKindPlayer);
  // The default player is also an actor of the scene: its two keys must lead to the very object
  // that the player pointer holds, not to a copy.
  EXPECT_EQ(face->scene->GetActors()->Find(sandbox::SandboxHost::kDefaultPlayerId,
                                           sandbox::SandboxHost::kPlayerKeyB),
            face->player);

  EXPECT_EQ(std::string(face->gameData->GetProfessionName(1)), Gbk("战士"));
  EXPECT_EQ(std::string(face->gameData->GetProfessionName(2)), Gbk("法师"));
  EXPECT_EQ(face->gameData->GetProfessionName(99), nullptr);
  const PositionRule* rule =
      face->gameData->GetPositionRule(sandbox::SandboxHost::kDefaultClanKey, 5);
  ASSERT_NE(rule, nullptr);
  EXPECT_GT(rule->fundCost, 0);
  EXPECT_NE(face->gameData->GetPositionRule(sandbox::SandboxHost::kDefaultClanKey, 0), nullptr);
  EXPECT_EQ(face->gameData->GetPositionRule(sandbox::SandboxHost::kDefaultClanKey, 22), nullptr);
  EXPECT_EQ(face->gameData->GetPositionRule(999, 5), nullptr);
  EXPECT_NE(face->GetTextService()->FilterText(Gbk("外挂").c_str(), nullptr, 0, 0), 0);
}

// Taking a service away only hides it from the module's side, while Events(), Messages() and
// Player() keep reaching the object. The last checks compare addresses because giving back must
// restore that same object, not build another.
TEST(SandboxHost, AServiceTakenAwayIsMissingUntilGivenBack) {
  sandbox::SandboxHost host;
  host.TakeAway(HostService::kEvents);
  host.TakeAway(HostService::kMessages);
  host.TakeAway(HostService::kPlayer);
  EXPECT_EQ(host.events, nullptr);
  EXPECT_EQ(host.GetMessageService(), nullptr);
  EXPECT_EQ(host.player, nullptr);
  EXPECT_NE(host.ui, nullptr);
  EXPECT_FALSE(host.Offers(HostService::kEvents));
  host.GiveBack(HostService::kEvents);
  host.GiveBack(HostService::kMessages);
  host.GiveBack(HostService::kPlayer);
  EXPECT_EQ(host.events, &host.Events());
  EXPECT_EQ(host.GetMessageService(), &host.Messages());
  EXPECT_EQ(host.player, &host.Player());
}

// Its Release does nothing because the test keeps the picker on its stack and begins a pick with
// it again and again; a picker that deletes itself on release could not be used like that.
class NoPicker final : public IPicker {
 public:
  int GetKind() override { return 5; }
  void OnPick(uint32_t, uint32_t) override {}
  void Cancel() override {}
  void Release() override {}
};

// A failing host: each fault makes its own service fail, once per time it is decided, and
// counts; the other services and the same call under no fault work as ever.
TEST(SandboxHost, EachFaultFailsItsOwnServiceWhenDecided) {
  using sandbox::HostFault;
  sandbox::SandboxHost host;
  host.SetQuiet(true);
  host.Scripts().SetScriptText("Data\\Scp\\T.res", "<s><n id=\"7\"/></s>");
  const uint32_t iconId = 5;
  host.Resources().AddClanIcon(iconId, reinterpret_cast<IBitmap*>(0x1000));
  NoPicker picker;
  // Both header fields are little-endian: 10, 0 is class 10, and 0x09, 0x04 is 0x0409, message id
  // 1033. One payload byte follows.
  const uint8_t frame[] = {10, 0, 0x09, 0x04, 0};
  struct Case {
    HostFault fault;
    std::function<bool()> works;  // the call, true when it did what it does without a fault
  };
  // Each call runs eight times: once under its own fault, six times under the faults of the others
  // and once with no faults. It must therefore leave the host fit for the next run.
  const std::vector<Case> cases = {
      {HostFault::kSend, [&] { return host.connection->Send(frame, 5) == 5; }},
      {HostFault::kPost,
       [&] { return host.GetMessageService()->Post(kPostKindDeferred, frame, 5) != 0; }},
      {HostFault::kScriptNode,
       [&] {
         IScript* script =
             host.scriptLoader->Open("Data\\Scp\\T.res", 0, sandbox::ScriptLoader::kDefaultPassKey);
         return script && script->GetNode(7) != nullptr;
       }},
      {HostFault::kBitmap,
       [&] { return host.resources->Get(kResourceTypeClanIcon, &iconId, 4) != nullptr; }},
      {HostFault::kBeginPick,
       [&] {
         // The answer alone is not enough, since the UI service can be set to answer zero and hold
         // the picker all the same. A pick that began is ended here, so that the next run does not
         // start with one held.
         const bool held = host.ui->BeginPick(nullptr, &picker) != 0 && host.Ui().Picking();
         if (held) host.ui->EndPick();
         return held;
       }},
      {HostFault::kMessageBox,
       [&] {
         // No box is answered in this test, so the open ones pile up from run to run and only the
         // growth by one can be checked.
         const size_t open = host.Ui().OpenBoxCount();
         const bool shown = host.ui->ShowMessageBox("?", 1, 2, 0, nullptr, 0, 0, 0, 0) != 0;
         return shown && host.Ui().OpenBoxCount() == open + 1;
       }},
      {HostFault::kTextFilter, [&] { return host.GetTextService() != nullptr; }},
  };
  HostFault failing = HostFault::kSend;
  host.SetFaults([&failing](HostFault fault) { return fault == failing; });
  for (const Case& c : cases) {
    SCOPED_TRACE(sandbox::HostFaultName(c.fault));
    failing = c.fault;
    const size_t frames = host.Connection().Count();
    EXPECT_FALSE(c.works());
    // Exactly one: the earlier successful runs of this call did not count, and the script case
    // counts once although it makes two calls, Open and GetNode.
    EXPECT_EQ(host.FaultCount(c.fault), 1);
    EXPECT_EQ(host.Connection().Count(), frames);  // a failed send is not on the wire
    for (const Case& other : cases) {
      if (other.fault == c.fault) continue;
      EXPECT_TRUE(other.works()) << HostFaultName(other.fault);
    }
  }
  host.SetFaults(nullptr);
  for (const Case& c : cases) EXPECT_TRUE(c.works()) << HostFaultName(c.fault);
}

TEST(SandboxHost, LogKeepsLinesWithTheirValues) {
  sandbox::SandboxHost host;
  host.SetQuiet(true);
  host.logSink->Write("[Kinhall] first\n", 0xFF0000, 9, 0, 1, 1);
  // A null text is kept as an empty line, not dropped. The last four values all differ, so flags
  // == 2 below proves that the field takes the fourth argument and not a neighbour.
  host.logSink->Write(nullptr, 0x7B0092, 1, 2, 3, 4);
  ASSERT_EQ(host.Log().Count(), 2u);
  EXPECT_TRUE(host.Log().Contains("[Kinhall]"));
  EXPECT_FALSE(host.Log().Contains("second"));
  const sandbox::LogLine& first = host.Log().Lines()[0];
  EXPECT_EQ(first.text, "[Kinhall] first\n");
  EXPECT_EQ(first.colour, 0xFF0000u);
  EXPECT_EQ(first.channel, 9);
  EXPECT_EQ(first.keep, 1);
  ASSERT_NE(host.Log().Last(), nullptr);
  EXPECT_EQ(host.Log().Last()->text, "");
  EXPECT_EQ(host.Log().Last()->flags, 2);
}

// A part that records its release; the actor adopting it calls Release as it goes.
class ProbePart final : public testsupport::PartStub<> {
 public:
  ProbePart(int id, std::vector<int>* released) : m_id(id), m_released(released) {}
  void Release() override {
    // The id is noted before the part deletes itself, as no member may be touched afterwards. An
    // adopted probe must come from new, and the list must outlive the host, whose destruction
    // releases the last parts.
    m_released->push_back(m_id);
    delete this;
  }
  int GetPartId() override { return m_id; }

 private:
  int m_id;
  std::vector<int>* m_released;
};

TEST(SandboxHost, SceneFindsActorsByTheirKeysAndActorsReleaseAdoptedParts) {
  std::vector<int> released;
  {
    sandbox::SandboxHost host;
    sandbox::Actor& other = host.Actors().AddActor(7, 8, 20002, Gbk("对手"), 502);
    IActorTable* table = host.scene->GetActors();
    EXPECT_EQ(table->Find(7, 8), &other);
    EXPECT_EQ(table->Find(8, 7), nullptr);
    EXPECT_EQ(table->Find(0, 0), nullptr);

    // The slot comes from the first argument, not from the probe's own id: the replacement below
    // reports 121 and still takes over the kPartKinhall slot.
    other.AdoptPart(kPartKinhall, new ProbePart(21, &released));
    other.AdoptPart(kPartClanState, new ProbePart(13, &released));
    EXPECT_EQ(other.GetPart(kPartKinhall)->GetPartId(), 21);
    EXPECT_EQ(other.GetPart(5), nullptr);
    other.AdoptPart(kPartKinhall, new ProbePart(121, &released));  // replacing releases
    EXPECT_EQ(released, (std::vector<int>{21}));

    // SetPart lends without handing over ownership, so a probe on the stack will do. It is
    // declared after the host and dies before it, which is why it has to be removed from the
    // player before the scope ends.
    ProbePart lent(99, &released);
    host.Player().SetPart(kPartKinhall, &lent);
    EXPECT_EQ(host.player->GetPart(kPartKinhall), &lent);
    host.Player().RemovePart(kPartKinhall);  // lent: not released
    EXPECT_EQ(host.player->GetPart(kPartKinhall), nullptr);

    // One text is set through the actor's own title and one through the interface; both must land
    // in the same title. Null counts as a text that was set: HasText is true and the text is
    // empty.
    other.Title().SetText(kTitleTextClanName, "x", 0);
    EXPECT_EQ(other.GetTitleElement()->SetText(kTitleTextCities, nullptr, 0), 1);
    EXPECT_EQ(other.Title().Text(kTitleTextClanName), "x");
    EXPECT_TRUE(other.Title().HasText(kTitleTextCities));
    EXPECT_EQ(other.Title().Text(kTitleTextCities), "");
    other.SetHasTitle(false);
    EXPECT_EQ(other.GetTitleElement(), nullptr);

    other.PostEvent(kEventCharacterData, "abc", 2);
    ASSERT_EQ(other.PostedEvents().size(), 1u);
    EXPECT_EQ(other.PostedEvents()[0].id, kEventCharacterData);
    EXPECT_EQ(other.PostedEvents()[0].mode, 2);
    released.clear();
  }
  // The replacement 121 was adopted after 13, so it goes first although its slot was the first one
  // filled.
  EXPECT_EQ(released, (std::vector<int>{121, 13}));  // last adopted first
}

TEST(SandboxHost, ConnectionRecordsFramesAndHandsThemToTheServer) {
  sandbox::SandboxHost host;
  std::vector<uint16_t> seen;
  // The server answers from inside Send, and the answer makes the sender send again.
  host.Connection().SetFrameHandler([&](const sandbox::Frame& frame) {
    seen.push_back(frame.MessageId());
    // Only 1033 is answered, which ends the recursion: the nested Send of 1034 enters this handler
    // again, is noted and goes no further.
    if (frame.MessageId() == 1033) {
      const uint8_t again[] = {10, 0, 0x0A, 0x04};  // class 10, id 1034
      host.connection->Send(again, 4);
    }
  });
  const uint8_t request[] = {10, 0, 0x09, 0x04, 0xAA};  // class 10, id 1033, one payload byte
  EXPECT_EQ(host.connection->Send(request, 5), 5);
  ASSERT_EQ(host.Connection().Count(), 2u);
  EXPECT_EQ(seen, (std::vector<uint16_t>{1033, 1034}));
  // 1033 stands first, so a frame is recorded before its handler runs; recorded afterwards, the
  // nested 1034 would have come before it.
  const sandbox::Frame& first = host.Connection().Frames()[0];
  EXPECT_EQ(first.MessageClass(), 10);
  EXPECT_EQ(first.MessageId(), 1033);
  EXPECT_EQ(first.Payload(), (std::vector<uint8_t>{0xAA}));
  EXPECT_EQ(host.Connection().FramesWith(10, 1034).size(), 1u);

  // With the handler gone the next 1033 brings no nested frame, so the count below goes from 2 to
  // 3 and not to 4.
  host.Connection().SetFrameHandler(nullptr);
  // The forced result changes what Send answers, not what is recorded: this frame is the third
  // one.
  host.Connection().SetSendResult(0);
  EXPECT_EQ(host.connection->Send(request, 5), 0);
  host.Connection().AnswerLength();
  EXPECT_EQ(host.connection->Send(nullptr, 3), 0);
  EXPECT_EQ(host.Connection().Count(), 3u);  // the refused frame is not recorded
}

TEST(SandboxHost, ResourcesAreFoundByTypeAndKeyBytes) {
  sandbox::SandboxHost host;
  IBitmap* const bitmap = reinterpret_cast<IBitmap*>(0x1000);  // stored, never looked into
  int releases = 0;
  host.Resources().AddClanIcon(5, bitmap, [&](IBitmap* b) { releases += b == bitmap; });
  const uint32_t id = 5;
  const uint32_t otherId = 6;
  // The key is the bytes behind the pointer and their count. Together with the type it must match
  // in full: another id, the next type or 2 of the 4 bytes finds nothing.
  IResource* resource = host.resources->Get(kResourceTypeClanIcon, &id, 4);
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->GetBitmap(), bitmap);
  EXPECT_EQ(host.resources->Get(kResourceTypeClanIcon, &otherId, 4), nullptr);
  EXPECT_EQ(host.resources->Get(kResourceTypeClanIcon + 1, &id, 4), nullptr);
  EXPECT_EQ(host.resources->Get(kResourceTypeClanIcon, &id, 2), nullptr);  // other key bytes
  EXPECT_EQ(host.resources->Get(kResourceTypeClanIcon, nullptr, 4), nullptr);
  EXPECT_TRUE(host.Resources().RemoveClanIcon(5));
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(host.resources->Get(kResourceTypeClanIcon, &id, 4), nullptr);
}

TEST(SandboxHost, GameDataItemsAreCutToTheirField) {
  sandbox::SandboxHost host;
  const ItemEntry* item = host.gameData->GetItem(1001);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(std::string(item->name), Gbk("金创药"));
  EXPECT_EQ(host.gameData->GetItem(4242), nullptr);
  // 16 double-byte characters do not fit 31 bytes: 15 do, and no half of the 16th.
  host.Data().SetItem(7, Gbk("一二三四五六七八九十一二三四五六"));
  item = host.gameData->GetItem(7);
  ASSERT_NE(item, nullptr);
  // 15 characters of 2 bytes make 30; a length of 31 would mean that the first byte of the 16th
  // was kept.
  EXPECT_EQ(std::strlen(item->name), 30u);
  EXPECT_EQ(item->id, 7u);
}

TEST(SandboxHost, TickRunsItsHandlersAfterReturningPostedBlocks) {
  sandbox::SandboxHost host;
  std::vector<std::string> order;
  class Sink final : public IEventSink {
   public:
    explicit Sink(std::vector<std::string>* order) : m_order(order) {}
    void OnEvent(IEvent*) override { m_order->push_back("event 3"); }

   private:
    std::vector<std::string>* m_order;
  } sink(&order);
  host.events->Subscribe(&sink, kEventDeferred, kSourceTypeGame, nullptr, "test");
  // This handler runs on every tick and so leaves one block waiting each time; that is where the
  // second tick's count comes from.
  host.AddTickHandler([&] {
    order.push_back("server");
    host.Messages().Post(kPostKindDeferred, "x", 1);  // posted during the tick: the next one
  });
  host.Messages().Post(kPostKindDeferred, "y", 1);
  // Tick answers the number of posted blocks it returned: the handler that also ran is not
  // counted, and neither is the block it posted.
  EXPECT_EQ(host.Tick(), 1);
  EXPECT_EQ(order, (std::vector<std::string>{"event 3", "server"}));
  EXPECT_EQ(host.Tick(), 1);
}

}  // namespace
