/*
 * Each encoder writes one payload into a WireWriter and moves the bytes out; the id and code
 * header is not part of it, MakeBlock puts that in front. The order and width of the writer calls
 * are the wire layout, so adding, dropping or swapping one shifts every field after it. Ids that
 * do not resolve become empty text or substitute numbers of the same width, which keeps the
 * offsets fixed. Counts sent in 16 bits or fewer are capped before the cast, and the loops that
 * follow run to the capped count.
 */
#include "sandbox/server/ServerMessages.h"

#include <algorithm>

#include "sandbox/server/ServerRules.h"

namespace sandbox {

namespace {
// Text keeps one byte for the closing zero, so 31 bytes of a name survive and a longer name is
// cut.
constexpr size_t kName = 32;

// Without the cap a size of 40000 would arrive as -25536; it is sent as 32767 instead.
int16_t Clamp16(size_t n) { return static_cast<int16_t>(std::min<size_t>(n, 32767)); }

// An entry is 85 bytes whatever the names hold, so a receiver can step through the list by a fixed
// stride.
void WriteMember(WireWriter& w, const Player& p) {
  w.U32(p.id);
  w.Text(p.name, kName);
  w.Text(p.secondText, kName);
  w.I16(p.level);
  w.U8(static_cast<uint8_t>(p.profession));
  w.U32(p.rights);
  w.U32(p.kept);
  w.U8(p.online ? 1 : 0);
  w.I32(p.activity);
  w.U8(p.position);
}

// Null covers both an unknown clan and a union that is not found, so callers test a single
// pointer.
const Union* UnionOfClan(const ClanWorld& world, uint32_t clanId) {
  const Clan* clan = world.FindClan(clanId);
  return clan ? world.FindUnion(clan->unionId) : nullptr;
}

std::string ClanName(const ClanWorld& world, uint32_t clanId) {
  const Clan* clan = world.FindClan(clanId);
  return clan ? clan->name : std::string();
}

std::string PlayerName(const ClanWorld& world, uint32_t playerId) {
  const Player* p = world.FindPlayer(playerId);
  return p ? p->name : std::string();
}
}  // namespace

std::vector<Block> EncodeMemberList(const ClanWorld& world, const Clan& clan, size_t perMessage) {
  // A zero here would keep count at 0 and the loop below would never advance; more than 255 would
  // not fit the count byte.
  perMessage = std::clamp<size_t>(perMessage, 1, kMemberEntriesPerMessage);
  // Ids without a player are dropped before any message is cut, so the counts and the last flag
  // rest on entries that can really be written.
  std::vector<const Player*> members;
  members.reserve(clan.memberIds.size());
  for (uint32_t id : clan.memberIds) {
    if (const Player* p = world.FindPlayer(id)) members.push_back(p);
  }
  std::vector<Block> messages;
  size_t next = 0;
  // The body must run once even for an empty list: count is then 0, first and last both hold, and
  // the flags are 6. With 600 members and 255 per message the counts are 255, 255 and 90, and the
  // flags 2, 0 and 4.
  do {
    const size_t count = std::min(perMessage, members.size() - next);
    const bool first = next == 0;
    const bool last = next + count == members.size();
    WireWriter w;
    w.U8(static_cast<uint8_t>((first ? 2 : 0) | (last ? 4 : 0)));
    w.U8(static_cast<uint8_t>(count));
    // The header takes 42 bytes, so entries start at offset 44 in the first message and at offset
    // 2 in the later ones.
    if (first) {
      w.U16(clan.iconIndex);
      w.Text(clan.name, kName);
      w.U32(clan.leaderId);
      w.Zeros(4);
    }
    for (size_t i = 0; i < count; ++i) WriteMember(w, *members[next + i]);
    next += count;
    messages.push_back(w.Take());
  } while (next < members.size());
  return messages;
}

Block EncodeClanRecord(const ClanWorld& world, const Clan& clan) {
  WireWriter w;
  w.U32(clan.leaderId);
  w.Text(PlayerName(world, clan.leaderId), kName);
  w.I16(Clamp16(clan.memberIds.size()));
  w.I16(Clamp16(static_cast<size_t>(world.OnlineCount(clan))));
  // The two lengths are what separates the texts at the end of the record, which carry no zero
  // byte. Clamp16 and the substr calls below must therefore share the limit 32767.
  w.I16(Clamp16(clan.declaration.size()));
  w.I16(Clamp16(clan.dailyInfo.size()));
  w.U32(clan.clanKey);
  for (const std::string& title : clan.customTitles) w.Text(title, kName);
  w.Bytes(clan.declaration.substr(0, 32767));
  w.Bytes(clan.dailyInfo.substr(0, 32767));
  return w.Take();
}

Block EncodeFoundingList(const ClanWorld& world, uint32_t key) {
  WireWriter w;
  w.U32(key);
  w.U32(static_cast<uint32_t>(world.founding.size()));
  for (const FoundingClan& f : world.founding) {
    w.U32(f.id);
    w.Text(f.name, kName);
    w.Text(f.introduction, 128);
    w.Text(PlayerName(world, f.founderId), kName);
    w.U32(f.founderId);
    w.Text(f.foundedAt, 20);
    w.U16(static_cast<uint16_t>(std::min<size_t>(f.supporterIds.size(), 0xFFFF)));
    w.U16(f.iconIndex);
  }
  return w.Take();
}

Block EncodeInvitation(const ClanWorld& world, const Invitation& invitation) {
  WireWriter w;
  w.U32(invitation.clanId);
  w.U32(invitation.echo);
  w.Text(ClanName(world, invitation.clanId), kName);
  w.Text(PlayerName(world, invitation.inviterId), kName);
  return w.Take();
}

Block EncodeIntroduction(uint16_t iconIndex, const std::string& name,
                         const std::string& introduction) {
  WireWriter w;
  w.U16(iconIndex);
  w.Text(name, kName);
  // The introduction goes out at full length without a length field; the zero byte after it marks
  // its end.
  w.Bytes(introduction);
  w.U8(0);
  return w.Take();
}

Block EncodeWarehouseLog(const Clan& clan) {
  WireWriter w;
  // A longer log is cut at its end: the entries at the front of the vector are the ones sent.
  const size_t count = std::min<size_t>(clan.warehouse.size(), 32767);
  w.I16(static_cast<int16_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const WarehouseEntry& e = clan.warehouse[i];
    w.Text(e.name, kName);
    w.U32(e.itemId);
    w.I32(e.amount);
    w.Text(e.note, 20);
    w.U8(e.operation);
  }
  return w.Take();
}

// Without a battle the nine header bytes are all zero and no entry follows.
Block EncodeBattleList(const ClanWorld& world, const Battle* battle, uint32_t ownClanId) {
  WireWriter w;
  const size_t count = battle ? std::min<size_t>(battle->clans.size(), 32767) : 0;
  w.U32(battle ? battle->id : 0);
  w.U16(battle ? battle->round : 0);
  w.I16(static_cast<int16_t>(count));
  w.U8(battle && world.FindClan(ownClanId) ? 1 : 0);
  for (size_t i = 0; i < count; ++i) {
    const BattleClan& entry = battle->clans[i];
    // A clan that is not found still gets its entry, with icon 0 and an empty name, because the
    // count has already been written.
    const Clan* clan = world.FindClan(entry.clanId);
    w.U32(entry.clanId);
    w.U16(clan ? clan->iconIndex : 0);
    w.Text(clan ? clan->name : std::string(), kName);
    w.U8(entry.state);
  }
  return w.Take();
}

Block EncodeBattleNotice(uint32_t token, const std::string& text) {
  WireWriter w;
  const size_t length = std::min<size_t>(text.size(), 32767);
  w.U32(token);
  w.I16(static_cast<int16_t>(length));
  w.Bytes(text.substr(0, length));
  return w.Take();
}

Block EncodeUnionList(const ClanWorld& world) {
  WireWriter w;
  const size_t count = std::min<size_t>(world.unions.size(), 32767);
  w.I16(static_cast<int16_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const Union& u = world.unions[i];
    w.I16(u.city);
    w.U32(u.id);
    w.Text(u.name, kName);
    w.U16(u.iconIndex);
  }
  return w.Take();
}

// Unsigned multiplication wraps modulo 2^32, so serial 2 gives 1013904226. The value depends on
// the serial alone, which lets the answer handlers compute it again instead of storing it.
uint32_t AllianceCheck(uint32_t serial) { return serial * 2654435761u; }

Block EncodeAlliance(const ClanWorld& world, const AllianceMessage& m) {
  const Union* u = world.FindUnion(m.unionId);
  WireWriter w;
  w.I16(u ? u->city : 0);
  w.U32(m.serial);
  w.Text(u ? u->name : std::string(), kName);
  w.U32(m.unionId);
  w.U32(m.clanId);
  // Both layouts share the first 46 bytes and come to 118 in total, but they order the rest
  // differently. 2097 names the clan in clanId, the applicant; any other id takes the second
  // branch and names the sender's clan.
  if (m.messageId == 2097) {
    w.U32(m.senderId);
    w.Text(ClanName(world, m.clanId), kName);
    w.U32(AllianceCheck(m.serial));
    w.Text(PlayerName(world, m.senderId), kName);
  } else {
    w.Text(ClanName(world, m.senderClanId), kName);
    w.Text(PlayerName(world, m.senderId), kName);
    w.U32(m.senderClanId);
    w.U32(AllianceCheck(m.serial));
  }
  return w.Take();
}

Block EncodeUnionInfo(const ClanWorld& world, const Union& u) {
  WireWriter w;
  w.U32(u.id);
  w.I16(u.city);
  w.Text(u.name, kName);
  w.Text(ClanName(world, u.leaderClanId), kName);
  w.U16(static_cast<uint16_t>(std::min<size_t>(u.clanIds.size(), 0xFFFF)));
  return w.Take();
}

Block EncodeCharacterClan(const ClanWorld& world, const Player& player) {
  const Clan* clan = world.FindClan(player.clanId);
  const Union* u = clan ? world.FindUnion(clan->unionId) : nullptr;
  WireWriter w;
  w.U8(clan ? 1 : 0);
  w.Text(clan ? PositionTitle(*clan, player.position) : std::string(), kName);  // 1 to 32
  w.Text(clan ? clan->name : std::string(), kName);                             // 33 to 64
  // Having no clan is sent as 0xFFFF here, not as the icon 0 that the battle list uses for a clan
  // it cannot find.
  w.U16(clan ? clan->iconIndex : 0xFFFF);
  w.U8(player.position);  // the clan byte
  w.U8(0);
  w.U8(u ? 1 : 0);
  w.U32(u ? u->id : 0);
  // Up to 127 the count byte reads the same whether it is taken as signed or unsigned.
  const size_t cities = clan ? std::min<size_t>(clan->cities.size(), 127) : 0;
  w.U8(static_cast<uint8_t>(cities));
  for (size_t i = 0; i < cities; ++i) w.U8(clan->cities[i]);
  return w.Take();
}

Block EncodeCharacterUnion(const ClanWorld& world, const Player& player) {
  const Union* u = UnionOfClan(world, player.clanId);
  WireWriter w;
  w.U32(u ? u->id : 0);
  w.U8(u ? 1 : 0);
  w.U32(u ? u->id : 0);
  return w.Take();
}

Block EncodeCharacterUnionByte(const ClanWorld& world, const Player& player) {
  const Union* u = UnionOfClan(world, player.clanId);
  WireWriter w;
  // The byte tells whether the player's clan leads its union; the player's own rank plays no part.
  w.U8(u && u->leaderClanId == player.clanId ? 1 : 0);
  return w.Take();
}

}  // namespace sandbox
