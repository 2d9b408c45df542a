#include "SrcClient/Kinhall/clan/ClanData.h"

#include <algorithm>
#include <utility>

#include "SrcClient/Kinhall/clan/ByteReader.h"

void ClanRecord::Clear() {
  iconIndex = 0xFFFF;
  clanName.clear();
  memberCount = 0;
  onlineCount = 0;
  declaration.clear();
  dailyInfo.clear();
  leaderId = 0;
  leaderName.clear();
}

void ClanMember::ReadFrom(ByteReader& reader) {
  id = reader.U32();
  reader.TextInto(32, &name);
  reader.TextInto(32, &secondText);
  level = reader.I16();
  profession = reader.I8();
  rights = reader.U32();
  kept = reader.U32();
  online = reader.U8();
  activity = reader.I32();
  position = reader.U8();
}

namespace {

// Fibonacci hashing of a member id onto a table of 2^(32 - shift) slots: the top bits of the
// product (ids often come in runs, which this spreads).
inline uint32_t SlotOf(uint32_t id, uint32_t shift) { return (id * 2654435769u) >> shift; }

}  // namespace

void MemberList::Clear() {
  // A list whose ids repeat, or one whose kept index was not given up nor found whole, starts
  // the next with an empty table.
  m_previousIds.clear();
  if (!m_repeatedIds && !m_indexKept && !m_members.empty()) {
    m_previousIds.reserve(m_members.size());
    for (const ClanMember& m : m_members) m_previousIds.push_back(m.id);
  }
  m_indexKept = !m_previousIds.empty();
  if (!m_indexKept) std::fill(m_slots.begin(), m_slots.end(), 0u);
  m_members.clear();
  m_repeatedIds = false;
  m_onlineCount = 0;
}

void MemberList::IndexFirst(size_t end) {
  for (size_t i = 0; i < end; ++i) {
    uint32_t slot = SlotOf(m_members[i].id, m_shift);
    for (;;) {
      const uint32_t entry = m_slots[slot];
      if (entry == 0) {
        m_slots[slot] = static_cast<uint32_t>(i + 1);
        break;
      }
      if (m_members[entry - 1].id == m_members[i].id) break;  // the first one stays
      slot = (slot + 1) & m_mask;
    }
  }
}

void MemberList::DropKeptIndex(size_t end) {
  m_indexKept = false;
  std::vector<uint32_t>().swap(m_previousIds);  // its room too
  std::fill(m_slots.begin(), m_slots.end(), 0u);
  IndexFirst(end);
}

void MemberList::Rehash(size_t capacity) {
  size_t slots = 16;
  uint32_t shift = 28;
  while (slots < 2 * capacity) {
    slots *= 2;
    --shift;
  }
  if (slots == m_slots.size()) return;
  m_slots.assign(slots, 0u);
  m_mask = static_cast<uint32_t>(slots - 1);
  m_shift = shift;
  m_indexKept = false;
  std::vector<uint32_t>().swap(m_previousIds);  // its room too
  IndexFirst(m_members.size());
}

void MemberList::Reserve(size_t n) {
  // Grows by doubling: a list arriving in many messages must not be moved (and rehashed) anew
  // for each of them.
  const size_t needed = m_members.size() + n;
  if (needed <= m_members.capacity() && 2 * needed <= m_slots.size()) return;
  const size_t capacity = std::max(needed, 2 * m_members.capacity());
  m_members.reserve(capacity);
  Rehash(capacity);
}

void MemberList::ShrinkToFit() {
  // The list is whole: a kept index of a longer last list still holds its tail.
  if (m_indexKept) {
    if (m_members.size() == m_previousIds.size()) {
      m_indexKept = false;
      std::vector<uint32_t>().swap(m_previousIds);  // its room too
    } else {
      DropKeptIndex(m_members.size());
    }
  }
  // A sixteenth more than the list holds is kept: the next list is often a little longer, but
  // the room a doubling left (up to a quarter of a long list, with an index twice the size) is
  // more than a copy costs.
  if (m_members.capacity() <= m_members.size() + m_members.size() / 16) return;
  std::vector<ClanMember> fitted;
  fitted.reserve(m_members.size());
  for (ClanMember& m : m_members) fitted.push_back(std::move(m));
  m_members.swap(fitted);
  std::vector<uint32_t>().swap(m_slots);
  Rehash(m_members.size());
}

void MemberList::Append(ClanMember member) {
  if (2 * (m_members.size() + 1) > m_slots.size())
    Rehash(std::max<size_t>(16, 2 * m_members.size()));
  m_members.push_back(std::move(member));
  IndexLast();
}

void MemberList::AppendFrom(ByteReader& reader) {
  if (2 * (m_members.size() + 1) > m_slots.size())
    Rehash(std::max<size_t>(16, 2 * m_members.size()));
  m_members.emplace_back();
  m_members.back().ReadFrom(reader);
  IndexLast();
}

void MemberList::IndexLast() {
  const uint32_t id = m_members.back().id;
  if (m_members.back().online) ++m_onlineCount;
  if (m_indexKept) {
    const size_t at = m_members.size() - 1;
    if (at < m_previousIds.size() && m_previousIds[at] == id) return;  // its slot is there
    DropKeptIndex(at);
  }
  // Only the first entry of an id is indexed.
  uint32_t slot = SlotOf(id, m_shift);
  for (;;) {
    const uint32_t entry = m_slots[slot];
    if (entry == 0) {
      m_slots[slot] = static_cast<uint32_t>(m_members.size());
      return;
    }
    if (m_members[entry - 1].id == id) {
      m_repeatedIds = true;
      return;
    }
    slot = (slot + 1) & m_mask;
  }
}

const ClanMember* MemberList::Find(uint32_t id) const {
  if (m_slots.empty()) return nullptr;
  uint32_t slot = SlotOf(id, m_shift);
  for (;;) {
    const uint32_t entry = m_slots[slot];
    if (entry == 0) return nullptr;
    // An entry past the list is a kept slot of the last list's, not yet appended again.
    if (entry <= m_members.size() && m_members[entry - 1].id == id) return &m_members[entry - 1];
    slot = (slot + 1) & m_mask;
  }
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
