// The world the simulated clan server keeps: players, clans and their members, clans being
// founded, invitations, warehouse logs, clan battles, unions and alliance messages.
//
// Every text is GBK, as it goes on the wire. Players are one table (a member of a clan is a player
// whose clanId is set); a clan keeps the order of its members. Lookups walk small tables or the
// player map: nothing here grows worse than linear in the clan.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sandbox {

// Rights bits of a member's mask.
enum : uint32_t {
  kRightInvite = 1u << 0,
  kRightExpel = 1u << 1,
  kRightEditTexts = 1u << 2,
  kRightWarehouseA = 1u << 3,  // either warehouse bit lets a member read the warehouse log
  kRightWarehouseB = 1u << 4,
  kRightsAll = 0x1F,
};

enum : uint8_t {
  kPositionNone = 0,
  kPositionLeader = 1,
  kPositionVice = 2,
  kPositionSpouse = 3,
  kPositionLast = 21,
};

struct Player {
  uint32_t id = 0;
  std::string name;
  std::string secondText;  // shown in the rights editor only; the server keeps the join date here
  int16_t level = 1;
  int8_t profession = 1;
  uint32_t kept = 0;  // opaque value of the member entry
  bool online = false;
  // Membership; all zero while the player has no clan.
  uint32_t clanId = 0;
  uint32_t rights = 0;
  int32_t activity = 0;  // what the member has given the clan; cleared when he leaves it
  uint8_t position = kPositionNone;
  int32_t carriedActivity = 0;  // activity taken along when he last quit a clan
};

struct WarehouseEntry {
  std::string name;       // who moved it
  uint32_t itemId = 0;    // 0: money
  int32_t amount = 0;     // copper for money, else a number of items
  std::string note;       // shown as received (the server writes the date)
  uint8_t operation = 1;  // 1 deposit, 2 withdrawal, anything else a client shows as an error
};

struct Clan {
  uint32_t id = 0;
  std::string name;
  uint16_t iconIndex = 0;
  uint32_t leaderId = 0;
  std::string declaration;
  std::string dailyInfo;
  std::string introduction;                 // answered to 529
  std::array<std::string, 6> customTitles;  // positions 1 to 6; empty = default title
  uint32_t clanKey = 1;                     // key of the position rules
  int32_t funds = 0;                        // what appointments cost is taken from here
  std::vector<uint32_t> memberIds;          // list order
  std::vector<uint8_t> cities;              // city indexes 1 to 5 the clan holds
  uint32_t unionId = 0;
  std::vector<WarehouseEntry> warehouse;
};

struct FoundingClan {
  uint32_t id = 0;
  std::string name;
  std::string introduction;
  uint32_t founderId = 0;
  std::string foundedAt;  // "YYYY-MM-DD HH:MM:SS"
  uint16_t iconIndex = 0;
  std::vector<uint32_t> supporterIds;
};

struct Invitation {
  uint32_t clanId = 0;
  uint32_t echo = 0;  // the server's serial; the answer must bring it back
  uint32_t inviteeId = 0;
  uint32_t inviterId = 0;
};

struct BattleClan {
  uint32_t clanId = 0;
  uint8_t state = 0;  // 0 not started, other started
};

struct Battle {
  uint32_t id = 0;
  uint16_t round = 1;
  std::vector<BattleClan> clans;
};

struct BattleNotice {
  uint32_t battleId = 0;
  std::string text;  // rich text markup
};

struct Union {
  uint32_t id = 0;  // the camp follows from its range (character part)
  int16_t city = 0;
  std::string name;
  uint16_t iconIndex = 0;
  uint32_t leaderClanId = 0;
  std::vector<uint32_t> clanIds;  // the leading clan first
};

// An alliance message the server has sent and waits to be answered: an application of a clan to
// join a union (2097) or an invitation of a clan into a union (2108).
struct AllianceMessage {
  uint16_t messageId = 0;  // 2097 or 2108
  uint32_t serial = 0;
  uint32_t unionId = 0;
  uint32_t clanId = 0;        // the applying clan (2097) or the invited clan (2108)
  uint32_t senderClanId = 0;  // 2108: the inviting clan
  uint32_t senderId = 0;      // the applying or inviting player
};

struct ClanWorld {
  std::map<uint32_t, Player> players;
  std::vector<Clan> clans;
  std::vector<FoundingClan> founding;
  std::vector<Invitation> invitations;
  std::vector<Battle> battles;
  std::vector<BattleNotice> battleNotices;
  std::vector<Union> unions;
  int64_t clock = 1367915400;  // server time in seconds (2013-05-07 08:30:00 UTC); never the wall
  uint32_t nextId = 5000;      // for new clans, unions, invitations and alliance messages

  Player* FindPlayer(uint32_t id);
  const Player* FindPlayer(uint32_t id) const;
  Player* FindPlayerByName(const std::string& name);
  Clan* FindClan(uint32_t id);
  const Clan* FindClan(uint32_t id) const;
  Clan* FindClanByName(const std::string& name);
  FoundingClan* FindFounding(uint32_t id);
  FoundingClan* FoundingByFounder(uint32_t playerId);
  Union* FindUnion(uint32_t id);
  const Union* FindUnion(uint32_t id) const;
  Battle* BattleOf(uint32_t clanId);

  // The clan's members that are online.
  int OnlineCount(const Clan& clan) const;
  // Makes the player the newest member of the clan (no position, no rights).
  void Join(Clan& clan, Player& player);
  // Takes the player out of his clan and clears what belonged to the membership.
  void Leave(Player& player);
  // The server's clock as "YYYY-MM-DD HH:MM:SS"; advances it by a minute.
  std::string StampTime();
};

// The sandbox's default world: the clan the tour shows (about sixty members in every hall), a few
// other clans, clans being founded with their supporters, a warehouse log, a clan battle and a
// union in each of the five cities. Deterministic.
ClanWorld MakeDefaultWorld();

// Ids of the default world that the roles and the tests refer to.
enum : uint32_t {
  kHomeClanId = 501,    // the clan of the roles below
  kRivalClanId = 1002,  // a clan without a union (its leader: the "other leader" role)
  kHomeLeaderId = 10001,
  kHomeViceId = 10002,
  kHomePlainMemberId = 10035,  // position 0, no rights, online
  kRivalLeaderId = 11001,
  kNoClanPlayerId = 20001,
  kFounderId = 30001,  // founder of a clan with enough supporters
  kFoundingClanId = 3001,
  kUnknownItemId = 9901,  // an item of the warehouse log that the host's game data does not know
};

}  // namespace sandbox
