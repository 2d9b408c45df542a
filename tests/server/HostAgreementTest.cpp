// The default world and the sandbox host's defaults describe the same game: the host's player is
// the home clan's leader, and every profession, item and position rule the server uses is one the
// host's game data knows, but for the one warehouse item it is meant not to know.
#include "sandbox/host/SandboxHost.h"
#include "sandbox/server/ServerRules.h"
#include "tests/server/ServerHarness.h"

namespace servertest {
namespace {

TEST(ServerAndHost, DefaultWorldUsesTheHostsPlayerProfessionsItemsAndRules) {
  sandbox::SandboxHost host;
  const sandbox::ClanWorld world = sandbox::MakeDefaultWorld();
  EXPECT_EQ(sandbox::kHomeLeaderId, sandbox::SandboxHost::kDefaultPlayerId);
  EXPECT_EQ(sandbox::kHomeClanId, sandbox::SandboxHost::kDefaultClanId);
  ASSERT_NE(host.gameData, nullptr);
  for (const auto& [id, player] : world.players) {
    EXPECT_NE(host.gameData->GetProfessionName(player.profession), nullptr)
        << "profession " << int{player.profession} << " of player " << id;
  }
  for (const sandbox::Clan& clan : world.clans) {
    EXPECT_EQ(clan.clanKey, sandbox::SandboxHost::kDefaultClanKey);
    for (const sandbox::WarehouseEntry& entry : clan.warehouse) {
      if (entry.itemId == 0) continue;  // money
      if (entry.itemId == sandbox::kUnknownItemId) {
        EXPECT_EQ(host.gameData->GetItem(entry.itemId), nullptr) << "meant to be unknown";
        continue;
      }
      EXPECT_NE(host.gameData->GetItem(entry.itemId), nullptr) << entry.itemId;
    }
  }
  for (int position = -1; position <= 23; ++position) {
    const ::PositionRule* mine = sandbox::FindPositionRule(1, position);
    const ::PositionRule* hosts = host.gameData->GetPositionRule(1, position);
    ASSERT_EQ(mine == nullptr, hosts == nullptr) << "position " << position;
    if (!mine) continue;
    EXPECT_EQ(mine->fundCost, hosts->fundCost) << "position " << position;
    EXPECT_EQ(mine->requiredContribution, hosts->requiredContribution) << "position " << position;
    EXPECT_EQ(mine->takeAwayPercent, hosts->takeAwayPercent) << "position " << position;
  }
}

}  // namespace
}  // namespace servertest
