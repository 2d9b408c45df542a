// The characters around the player: they stand in the scene from the start with their names and
// clans from the server's world, get their clan parts when the module starts (and lose them
// before it is released), and take their own character data, as in the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SrcClient/Kinhall/clan/CityName.h"
#include "sandbox/session/SandboxSession.h"
#include "tests/e2e/SandboxRun.h"
#include "tests/support/Gbk.h"

namespace {

using sandbox::Actor;
using sandbox::ClanServer;

IKinhallPart* ClanPartOf(Actor& actor) {
  return static_cast<IKinhallPart*>(actor.GetPart(kPartKinhall));
}

class SceneCharacters : public ::testing::Test {
 protected:
  SceneCharacters() : session(e2e::ModuleSession()) {}

  void Start() {
    std::string error;
    ASSERT_TRUE(session.Start(&error)) << error;
  }
  // Every character of the scene, the player first.
  std::vector<Actor*> Everyone() {
    std::vector<Actor*> all{&session.Host().Player()};
    for (Actor* actor : session.SceneCharacters()) all.push_back(actor);
    return all;
  }
  // The character's data as the server sends it: 1047 clan data, 2092 union data.
  void PushCharacterData(uint32_t playerId, const std::vector<uint16_t>& ids = {1047}) {
    for (uint16_t id : ids) {
      ASSERT_TRUE(
          session.Server().PushCharacterData(id, playerId, ClanServer::ActorKeyOf(playerId)));
    }
    session.Settle();
  }

  sandbox::SandboxSession session;
};

TEST_F(SceneCharacters, StandInTheSceneUnderTheirKeysAsTheWorldKnowsThem) {
  const std::vector<uint32_t>& ids = sandbox::SandboxSession::SceneCharacterIds();
  const std::vector<Actor*> characters = session.SceneCharacters();
  ASSERT_EQ(characters.size(), ids.size());
  ASSERT_GE(ids.size(), 4u);
  std::vector<uint32_t> clans;
  for (size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(ids[i]);
    const sandbox::Player* player = session.Server().World().FindPlayer(ids[i]);
    ASSERT_NE(player, nullptr);
    const sandbox::ActorKey key = ClanServer::ActorKeyOf(ids[i]);
    EXPECT_EQ(session.Host().scene->GetActors()->Find(key.a, key.b), characters[i]);
    EXPECT_EQ(characters[i]->GetId(), ids[i]);
    EXPECT_EQ(characters[i]->Name(), player->name);
    EXPECT_EQ(characters[i]->GetClanId(), player->clanId);
    EXPECT_EQ(session.FindCharacter(ids[i]), characters[i]);
    EXPECT_EQ(session.FindCharacterByName(player->name), characters[i]);
    EXPECT_EQ(characters[i]->GetPart(kPartKinhall), nullptr) << "no module, no clan part";
    EXPECT_EQ(characters[i]->GetPart(kPartClanState), &characters[i]->ClanState());
    EXPECT_NE(characters[i], &session.Host().Player());
    clans.push_back(player->clanId);
  }
  // A clan mate, members of two other clans, and a player without a clan.
  const uint32_t home = session.Host().Player().GetClanId();
  EXPECT_EQ(clans, (std::vector<uint32_t>{home, 1003, 1002, 0}));
  EXPECT_EQ(session.FindCharacter(99999), nullptr);
  EXPECT_EQ(session.FindCharacterByName(Gbk("无人")), nullptr);
}

TEST_F(SceneCharacters, GetTheirClanPartsWhenTheModuleStartsAndLoseThemBeforeItsRelease) {
  Start();
  sandbox::EventService& events = session.Host().Events();
  for (Actor* actor : Everyone()) {
    SCOPED_TRACE(actor->GetId());
    IKinhallPart* part = ClanPartOf(*actor);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetPartId(), kPartKinhall);
    EXPECT_EQ(part->GetOwner(), actor);
    EXPECT_EQ(
        events.SubscriberCount(kEventCharacterData, kSourceTypeActor, static_cast<IActor*>(actor)),
        1u);
  }
  // A character who comes later gets his part at once.
  Actor* later = session.CharacterOf(12002);
  ASSERT_NE(later, nullptr);
  EXPECT_NE(ClanPartOf(*later), nullptr);

  session.Release();
  EXPECT_FALSE(session.IsStarted());
  for (Actor* actor : Everyone()) {
    SCOPED_TRACE(actor->GetId());
    EXPECT_EQ(actor->GetPart(kPartKinhall), nullptr);
    EXPECT_EQ(
        events.SubscriberCount(kEventCharacterData, kSourceTypeActor, static_cast<IActor*>(actor)),
        0u);
  }
  Start();  // a new module gives new parts to everyone again
  for (Actor* actor : Everyone()) EXPECT_NE(ClanPartOf(*actor), nullptr) << actor->GetId();
}

TEST_F(SceneCharacters, TakeTheirOwnCharacterDataAndAnswerTheGamesQuestions) {
  Start();
  for (Actor* actor : Everyone()) PushCharacterData(actor->GetId(), {1047, 2092});
  const sandbox::ClanWorld& world = session.Server().World();
  for (Actor* actor : Everyone()) {
    SCOPED_TRACE(actor->GetId());
    const sandbox::Clan* clan = world.FindClan(world.FindPlayer(actor->GetId())->clanId);
    EXPECT_EQ(actor->Title().Text(kTitleTextClanName), clan ? clan->name : std::string());
    EXPECT_EQ(ClanPartOf(*actor)->HasClan(), clan ? 1 : 0);
    EXPECT_EQ(ClanPartOf(*actor)->GetUnionId(), clan ? clan->unionId : 0u);
  }
  // 苍龙会 holds cities 1 and 4: the head title names city 4 first.
  Actor* alliedLeader = session.FindCharacter(12001);
  ASSERT_NE(alliedLeader, nullptr);
  EXPECT_EQ(alliedLeader->Title().Text(kTitleTextCities),
            std::string(CityName::Name(4)) + " " + CityName::Name(1));

  // The player's part judges the others by the scene: his clan mate is no foe, the others are.
  IKinhallPart* mine = ClanPartOf(session.Host().Player());
  struct Case {
    uint32_t id;
    int hostile;
    int camp;
  };
  const Case cases[] = {
      {10005, 0, 3},  // the home union 0x103 lies below 0x100000
      {12001, 1, 1},  // 龙腾盟 0x200001
      {11002, 1, 3},  // no union
      {20010, 1, 3},  // no clan
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(mine->IsHostileTo(c.id, 0), c.hostile);
    EXPECT_EQ(mine->GetCamp(c.id, 0), c.camp);
  }
}

TEST_F(SceneCharacters, ThePlayerTakingACharactersPlaceLeavesTheOthers) {
  Start();
  ASSERT_TRUE(session.ActAsPlayer(12001));
  EXPECT_EQ(session.FindCharacter(12001), &session.Host().Player());
  const std::vector<Actor*> others = session.SceneCharacters();
  EXPECT_EQ(others.size(), sandbox::SandboxSession::SceneCharacterIds().size() - 1);
  for (Actor* actor : others) EXPECT_NE(actor->GetId(), 12001u);
  PushCharacterData(12001);
  EXPECT_EQ(session.Host().Player().Title().Text(kTitleTextClanName), Gbk("苍龙会"));
  session.Release();
  EXPECT_EQ(session.Host().Player().GetPart(kPartKinhall), nullptr);
}

}  // namespace
