/*
 * Builds wire payloads by appending fields to a growing byte vector. The builder calls return the
 * builder itself, so a chain of calls reads in wire order, and a finished builder converts to its
 * vector on return. Member entries go into list payloads, which MemberListBlocks splits and wraps
 * in message headers. Nothing stores offsets: the order and width of the calls are the layout, so
 * moving one shifts all that follows.
 */
#include "tests/support/WireBytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testsupport {

Bytes& Bytes::U8(uint8_t v) {
  m_bytes.push_back(v);
  return *this;
}

Bytes& Bytes::U16(uint16_t v) {
  m_bytes.push_back(static_cast<uint8_t>(v));
  m_bytes.push_back(static_cast<uint8_t>(v >> 8));
  return *this;
}

Bytes& Bytes::U32(uint32_t v) {
  // Lowest byte first: 0x12345678 is written as 78 56 34 12.
  for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return *this;
}

Bytes& Bytes::Text(const std::string& text, size_t size) {
  if (text.size() > size) {
    ADD_FAILURE() << "a text of " << text.size() << " bytes for a field of " << size;
  }
  // An overlong text is cut after the failure is reported, so the field still takes exactly size
  // bytes and later fields keep their offsets.
  const size_t kept = std::min(text.size(), size);
  m_bytes.insert(m_bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(kept));
  m_bytes.insert(m_bytes.end(), size - kept, 0);
  return *this;
}

Bytes& Bytes::Raw(const std::string& bytes) {
  m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  return *this;
}

Bytes& Bytes::Zeros(size_t n) {
  m_bytes.insert(m_bytes.end(), n, 0);
  return *this;
}

Bytes& Bytes::Append(const std::vector<uint8_t>& bytes) {
  m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  return *this;
}

std::vector<uint8_t> MessageBlock(uint16_t id, uint16_t code, const std::vector<uint8_t>& payload) {
  return Bytes().U16(id).U16(code).Append(payload);
}

std::vector<uint8_t> MemberEntry(const WireMember& m) {
  Bytes b;
  // The widths add up to 85: 4 + 32 + 32 + 2 here, then 1 + 4 + 4 + 1, then 4 + 1.
  b.U32(m.id).Text(m.name, 32).Text(m.secondText, 32).U16(static_cast<uint16_t>(m.level));
  b.U8(m.profession).U32(m.rights).U32(m.kept).U8(m.online);
  b.U32(static_cast<uint32_t>(m.activity)).U8(m.position);
  return b;
}

std::vector<uint8_t> MemberListPayload(uint8_t flags, const std::vector<WireMember>& members,
                                       uint16_t icon, const std::string& clanName,
                                       uint32_t leaderId) {
  Bytes b;
  // The count is one byte, so the caller passes at most 255 members; MemberListBlocks splits
  // longer lists to keep to this.
  b.U8(flags).U8(static_cast<uint8_t>(members.size()));
  if (flags & 2) b.U16(icon).Text(clanName, 32).U32(leaderId).Zeros(4);
  for (const WireMember& m : members) b.Append(MemberEntry(m));
  return b;
}

std::vector<std::vector<uint8_t>> MemberListBlocks(const std::vector<WireMember>& members,
                                                   uint16_t icon, const std::string& clanName,
                                                   uint32_t leaderId) {
  constexpr size_t kPerBlock = 255;  // the count is one byte
  std::vector<std::vector<uint8_t>> blocks;
  // The test for no blocks yet lets an empty list through once, giving one block with flags 6. 300
  // members give 255 entries with flag 2, then 45 with flag 4; exactly 255 fit one block with both
  // flags.
  for (size_t first = 0; first < members.size() || blocks.empty(); first += kPerBlock) {
    const size_t count = std::min(members.size() - first, kPerBlock);
    uint8_t flags = 0;
    if (first == 0) flags |= 2;
    if (first + count >= members.size()) flags |= 4;
    const std::vector<WireMember> part(
        members.begin() + static_cast<std::ptrdiff_t>(first),
        members.begin() + static_cast<std::ptrdiff_t>(first + count));
    blocks.push_back(
        MessageBlock(1033, 0, MemberListPayload(flags, part, icon, clanName, leaderId)));
  }
  return blocks;
}

std::vector<uint8_t> ClanRecordPayload(const WireClanRecord& r) {
  Bytes b;
  b.U32(r.leaderId).Text(r.leaderName, 32);
  b.U16(static_cast<uint16_t>(r.memberCount)).U16(static_cast<uint16_t>(r.onlineCount));
  // Raw writes the two texts without a terminator or padding, so these lengths are what tells a
  // reader where one ends and the next begins.
  b.U16(static_cast<uint16_t>(r.declaration.size())).U16(static_cast<uint16_t>(r.daily.size()));
  b.U32(r.clanKey);
  // Six fields are written whatever the number of titles, which keeps the fixed part at 48 + 6 *
  // 32 = 240 bytes. Titles after the sixth are left out.
  for (size_t i = 0; i < 6; ++i) b.Text(i < r.customTitles.size() ? r.customTitles[i] : "", 32);
  b.Raw(r.declaration).Raw(r.daily);
  return b;
}

}  // namespace testsupport
