/*
 * Decodes members and founding clans field by field from a byte reader, and picks single fields
 * out of raw battle and union entries. Members are kept in arrival order beside a map from id to
 * position, and the two must change together for lookups to hold.
 */
#include "SrcClient/Kinhall/ClanData.h"

#include <algorithm>
#include <utility>

#include "SrcClient/Kinhall/ByteReader.h"

void ClanRecord::Clear() {
  // The pages cast this to int16_t for GetIcon, where 0xFFFF becomes -1, so a cleared record does
  // not ask for icon 0.
  iconIndex = 0xFFFF;
  clanName.clear();
  memberCount = 0;
  onlineCount = 0;
  declaration.clear();
  dailyInfo.clear();
  leaderId = 0;
  leaderName.clear();
}

ClanMember ClanMember::Read(ByteReader& reader) {
  ClanMember m;
  // Each read continues where the last one stopped, so the order is the message layout.
  m.id = reader.U32();
  m.name = reader.Text(32);
  m.secondText = reader.Text(32);
  m.level = reader.I16();
  m.profession = reader.I8();
  m.rights = reader.U32();
  m.kept = reader.U32();
  m.online = reader.U8();
  m.activity = reader.I32();
  m.position = reader.U8();
  return m;
}

void MemberList::Clear() {
  // The map holds positions in the vector; left behind, they would point at members that are gone.
  m_members.clear();
  m_firstIndexOfId.clear();
}

void MemberList::Reserve(size_t n) {
  // Grows by doubling: a list arriving in many messages must not be moved (and rehashed) anew
  // for each of them.
  const size_t needed = m_members.size() + n;
  if (needed <= m_members.capacity()) return;
  // With 90 members, capacity 100 and 20 more coming, needed is 110 and 200 are reserved.
  const size_t capacity = std::max(needed, 2 * m_members.capacity());
  m_members.reserve(capacity);
  m_firstIndexOfId.reserve(capacity);
}

// The map entry is made before the push, while size() is still the position the new member will
// take. A member with a repeated id is stored too, but only iteration reaches it.
void MemberList::Append(ClanMember member) {
  // emplace keeps an existing entry: the first member with an id stays the one found.
  m_firstIndexOfId.emplace(member.id, m_members.size());
  m_members.push_back(std::move(member));
}

// The pointer goes into the vector, so Clear or an Append that reallocates leaves it dangling.
const ClanMember* MemberList::Find(uint32_t id) const {
  const auto it = m_firstIndexOfId.find(id);
  return it == m_firstIndexOfId.end() ? nullptr : &m_members[it->second];
}

FoundingClan FoundingClan::Read(ByteReader& reader) {
  FoundingClan c;
  c.clanId = reader.U32();
  c.name = reader.Text(32);
  c.introduction = reader.Text(128);
  c.founderName = reader.Text(32);
  c.founderId = reader.U32();
  c.foundingTime = reader.Text(20);
  c.supporterCount = reader.U16();
  c.iconIndex = reader.U16();
  return c;
}

const FoundingClan* FoundingList::Find(uint32_t clanId) const {
  for (const FoundingClan& c : clans) {
    if (c.clanId == clanId) return &c;
  }
  return nullptr;
}

uint16_t BattleEntry::IconIndex() const {
  ByteReader r(bytes + 4, 2);
  return r.U16();
}

std::string BattleEntry::ClanName() const {
  ByteReader r(bytes + 6, 32);
  return r.Text(32);
}

// The city index takes bytes 0 and 1, the name bytes 6 to 37 and the icon index bytes 38 and 39.
int16_t UnionEntry::CityIndex() const {
  ByteReader r(bytes, 2);
  return r.I16();
}

std::string UnionEntry::UnionName() const {
  ByteReader r(bytes + 6, 32);
  return r.Text(32);
}

uint16_t UnionEntry::IconIndex() const {
  ByteReader r(bytes + 38, 2);
  return r.U16();
}
