// Payloads as the clan server writes them, for tests, benchmarks and fuzz targets: a little-endian
// byte builder, the inbound block around a payload, and the member list (1033) and clan record
// (1035) the module reads. Written here field by field, independent of the module's reader and of
// the simulated server's writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A growable little-endian payload.
class Bytes {
 public:
  Bytes& U8(uint8_t v);
  Bytes& U16(uint16_t v);
  Bytes& U32(uint32_t v);
  // A fixed text field: the text's bytes, then zeros up to size. A text longer than its field
  // fails the current test (the field would cut it).
  Bytes& Text(const std::string& text, size_t size);
  Bytes& Raw(const std::string& bytes);
  Bytes& Zeros(size_t n);
  Bytes& Append(const std::vector<uint8_t>& bytes);

  const std::vector<uint8_t>& vec() const { return m_bytes; }
  size_t size() const { return m_bytes.size(); }
  operator const std::vector<uint8_t>&() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

// An inbound block of the clan message class: [id: u16][code: u16][payload].
std::vector<uint8_t> MessageBlock(uint16_t id, uint16_t code,
                                  const std::vector<uint8_t>& payload = {});

// The fields of one 85-byte member entry, in the order they stand on the wire.
struct WireMember {
  uint32_t id = 0;
  std::string name;        // GBK, a 32-byte field
  std::string secondText;  // a 32-byte field
  int16_t level = 0;
  uint8_t profession = 0;
  uint32_t rights = 0;
  uint32_t kept = 0;  // read and kept by the module, never used
  uint8_t online = 0;
  int32_t activity = 0;
  uint8_t position = 0;
};

std::vector<uint8_t> MemberEntry(const WireMember& m);

// A 1033 payload: [flags: u8][count: u8]; flag 2 adds the clan header [icon: u16][clan name: 32]
// [leader id: u32][4 unused bytes], flag 4 marks the list complete; then the entries.
std::vector<uint8_t> MemberListPayload(uint8_t flags, const std::vector<WireMember>& members,
                                       uint16_t icon, const std::string& clanName,
                                       uint32_t leaderId);

// A complete member list as the server sends a long one: 1033 blocks (MessageBlock, code 0) of at
// most 255 entries, the first with the clan header, the last marked complete. An empty list is
// one block that is both.
std::vector<std::vector<uint8_t>> MemberListBlocks(const std::vector<WireMember>& members,
                                                   uint16_t icon, const std::string& clanName,
                                                   uint32_t leaderId);

// The fields of a 1035 payload.
struct WireClanRecord {
  uint32_t leaderId = 0;
  std::string leaderName;  // GBK, a 32-byte field
  int16_t memberCount = 0;
  int16_t onlineCount = 0;
  std::vector<std::string> customTitles;  // up to six 32-byte fields, the rest zeros
  std::string declaration;
  std::string daily;
  uint32_t clanKey = 0;
};

// A 1035 payload: its 240-byte fixed part (the two texts' lengths among it), then the two texts.
std::vector<uint8_t> ClanRecordPayload(const WireClanRecord& r);

}  // namespace testsupport
