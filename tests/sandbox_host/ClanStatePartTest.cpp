// Part 13 as every sandbox character carries it: its own from the start, recording what it is
// told in order, replaceable, and answering the operations every part has.
#include <gtest/gtest.h>

#include <vector>

#include "sandbox/host/ClanStatePart.h"
#include "sandbox/host/SandboxHost.h"
#include "tests/support/Gbk.h"

namespace {

using sandbox::ClanStateCall;

// The cast is unchecked: it holds only while whatever sits in this slot really is an
// IClanStatePart. An empty slot stays null through it.
IClanStatePart* PartThirteenOf(IActor* actor) {
  return static_cast<IClanStatePart*>(actor->GetPart(kPartClanState));
}

TEST(ClanStatePart, EveryCharacterCarriesItsOwnFromTheStart) {
  sandbox::SandboxHost host;
  sandbox::Actor& other = host.Actors().AddActor(12001, 0, 12001, Gbk("龙啸天"), 1003);
  // This actor is built directly and never added to the host, which shows that the part comes with
  // the actor itself and not with the host's table.
  sandbox::Actor loose(7, Gbk("路人"), 0);
  for (sandbox::Actor* actor : {&host.Player(), &other, &loose}) {
    IActorPart* part = actor->GetPart(kPartClanState);
    ASSERT_NE(part, nullptr);
    // The slot and the accessor must lead to the same object, or calls made through GetPart would
    // not show up in ClanState().Calls().
    EXPECT_EQ(part, &actor->ClanState());
    EXPECT_EQ(part->GetPartId(), kPartClanState);
    EXPECT_EQ(part->GetOwner(), actor);
    EXPECT_TRUE(actor->ClanState().Calls().empty());
  }
  EXPECT_NE(&host.Player().ClanState(), &other.ClanState());
  EXPECT_EQ(host.player->GetPart(kPartKinhall), nullptr) << "part 21 is the module's to give";
}

TEST(ClanStatePart, RecordsEveryCallInOrderForItsCharacterOnly) {
  sandbox::SandboxHost host;
  sandbox::Actor& other = host.Actors().AddActor(11002, 0, 11002, Gbk("纪晓雯"), 1002);
  IClanStatePart* mine = PartThirteenOf(host.player);
  EXPECT_EQ(mine->OnClanState(1, 0x200001), 1);
  EXPECT_EQ(mine->OnClanState(0, 1), 1);
  EXPECT_EQ(mine->OnClanState(1, 0x200001), 1);  // told the same again: recorded again
  // A negative state is passed on and recorded as it is.
  EXPECT_EQ(PartThirteenOf(&other)->OnClanState(-1, 7), 1);
  EXPECT_EQ(host.Player().ClanState().Calls(),
            (std::vector<ClanStateCall>{{1, 0x200001}, {0, 1}, {1, 0x200001}}));
  EXPECT_EQ(other.ClanState().Calls(), (std::vector<ClanStateCall>{{-1, 7}}));
  // Clearing empties one character's record only; the other's single call must still be there
  // afterwards.
  host.Player().ClanState().ClearCalls();
  EXPECT_TRUE(host.Player().ClanState().Calls().empty());
  EXPECT_EQ(other.ClanState().Calls().size(), 1u);
}

TEST(ClanStatePart, ATestMayReplaceOrRemoveItAndPutItBack) {
  sandbox::ClanStatePart lent;  // outlives the host that borrows it
  sandbox::SandboxHost host;
  sandbox::Actor& player = host.Player();
  // SetPart changes what the slot points to, while ClanState() goes on naming the actor's own
  // part. That is why the call below lands in lent and the own record stays empty.
  player.SetPart(kPartClanState, &lent);
  PartThirteenOf(&player)->OnClanState(2, 3);
  EXPECT_EQ(lent.Calls(), (std::vector<ClanStateCall>{{2, 3}}));
  EXPECT_TRUE(player.ClanState().Calls().empty()) << "the actor's own part was not told";

  player.RemovePart(kPartClanState);
  EXPECT_EQ(player.GetPart(kPartClanState), nullptr);
  // Lent, so neither removing nor replacing it released it: it still records.
  EXPECT_EQ(player.ClanState().OnClanState(4, 5), 1);
  EXPECT_EQ(player.ClanState().Calls(), (std::vector<ClanStateCall>{{4, 5}}));

  // Putting it back is the same SetPart with the actor's own part, since removal left the slot
  // null.
  player.SetPart(kPartClanState, &player.ClanState());
  EXPECT_EQ(PartThirteenOf(&player), &player.ClanState());
}

TEST(ClanStatePart, AnswersTheOperationsOfEveryPart) {
  sandbox::Actor owner(1, "a", 0);
  sandbox::Actor other(2, "b", 0);
  IActorPart* part = owner.GetPart(kPartClanState);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->Create(nullptr), 0);
  EXPECT_EQ(part->GetOwner(), &owner) << "a refused Create keeps the owner";
  EXPECT_EQ(part->Create(&other), 1);
  // A non-null Create moves the owner pointer only: the part still sits in the slot of the first
  // actor, as the check after Release shows.
  EXPECT_EQ(part->GetOwner(), &other);

  using Query = int (IActorPart::*)(int, int*);
  // Pointers to members let the same three checks run on each of the queries.
  for (const Query query :
       {&IActorPart::QueryValue6, &IActorPart::QueryValue7, &IActorPart::QueryValue8}) {
    // 77 is neither the expected answer nor a usual default, so a query that returns 1 without
    // writing its result is noticed.
    int out = 77;
    EXPECT_EQ((part->*query)(5, &out), 1);
    EXPECT_EQ(out, 0);
    // The out pointer is optional: null must change neither the answer nor cause a write.
    EXPECT_EQ((part->*query)(5, nullptr), 1);
  }
  EXPECT_EQ(part->OnAttach(1, 2), 1);
  EXPECT_EQ(part->OnRestore(), 1);
  EXPECT_EQ(part->OnCommand(1, 2, 3), 0);
  EXPECT_EQ(part->OnDetach(1, 2), 1);

  // The character owns its part: Release leaves it in place and working.
  static_cast<IClanStatePart*>(part)->OnClanState(1, 1);
  // The call before and the comparison after show that Release neither empties the slot nor loses
  // what was recorded.
  part->Release();
  EXPECT_EQ(owner.GetPart(kPartClanState), part);
  EXPECT_EQ(owner.ClanState().Calls(), (std::vector<ClanStateCall>{{1, 1}}));
}

}  // namespace
