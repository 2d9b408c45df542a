// The client's copy of the player's clan: the records the controller fills from server messages
// and hands, read-only, to the windows it notifies.
//
// Texts are GBK. Fixed text fields of the wire are read up to their zero byte within the field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteReader;

enum : int { kCustomTitleCount = 6 };  // positions 1 to 6 may carry a title set by the leader

// The clan's header data (message 1035, and the header of a 1033 member list).
struct ClanRecord {
  uint16_t iconIndex = 0xFFFF;  // 0xFFFF: no icon
  std::string clanName;
  // A 1035 gives them as signed 16-bit numbers, kept as sent; a complete member list recounts
  // them from the list, which may hold more members than 16 bits count.
  int32_t memberCount = 0;
  int32_t onlineCount = 0;
  std::string declaration;
  std::string dailyInfo;
  uint32_t leaderId = 0;  // 0: no clan data
  std::string leaderName;
  uint32_t clanKey = 0;                         // key of the host's position rules
  std::string customTitles[kCustomTitleCount];  // positions 1 to 6; empty = default title

  // Forgets the clan: clanKey and the custom titles stay until the next full 1035 replaces them.
  void Clear();
};

struct ClanMember {
  enum : size_t { kWireSize = 85 };

  // Widest fields first: a long member list holds one of these per member, without padding.
  std::string name;
  std::string secondText;  // kept, not shown
  uint32_t id = 0;
  uint32_t rights = 0;  // rights mask, bit n = (rights >> n) & 1
  uint32_t kept = 0;    // kept without use
  int32_t activity = 0;
  int16_t level = 0;       // -1 shows as "?"
  int16_t profession = 0;  // the host's profession code
  uint8_t online = 0;      // nonzero: online
  uint8_t position = 0;    // position code 0 to 21

  // One 85-byte member entry into this member, whose strings keep their room; the reader's ok()
  // tells whether it was whole.
  void ReadFrom(ByteReader& reader);
};

// The member list in the order received, with an index from member id to the first entry that
// carries it: an id that arrives twice stands twice in the list, lookups find the first.
//
// The index is one open-addressed table of entry numbers (linear probing, at most half full), so
// appending allocates nothing per member and a lookup reads one or two table slots. A list that
// starts anew keeps the index while its entries bring the last list's ids in their order (a
// refresh), so that each finds its slot already made.
class MemberList {
 public:
  void Clear();
  void Append(ClanMember member);
  // Reads one 85-byte entry straight into a new last member (the caller checked that the reader
  // holds it).
  void AppendFrom(ByteReader& reader);
  // Room for n more entries (the caller bounds n by what the message can hold).
  void Reserve(size_t n);
  // Gives back the room a list that grew while it arrived holds beyond its size.
  void ShrinkToFit();

  const ClanMember* Find(uint32_t id) const;
  // Whether some id stands more than once; while none does, every entry is the one Find gives.
  bool HasRepeatedIds() const { return m_repeatedIds; }
  size_t size() const { return m_members.size(); }
  // Entries with the online flag, counted as they are appended.
  size_t OnlineCount() const { return m_onlineCount; }
  bool empty() const { return m_members.empty(); }
  const ClanMember& operator[](size_t i) const { return m_members[i]; }
  std::vector<ClanMember>::const_iterator begin() const { return m_members.begin(); }
  std::vector<ClanMember>::const_iterator end() const { return m_members.end(); }

 private:
  // Rebuilds the table with room for capacity entries.
  void Rehash(size_t capacity);
  // Counts and indexes the last entry, appended just now.
  void IndexLast();
  // Indexes entries 0 .. end - 1 into an empty table (an id's first entry stays).
  void IndexFirst(size_t end);
  // The kept index given up: made anew from entries 0 .. end - 1.
  void DropKeptIndex(size_t end);

  std::vector<ClanMember> m_members;
  std::vector<uint32_t> m_slots;  // entry number + 1 of the first entry of an id, 0 = empty
  uint32_t m_mask = 0;            // m_slots.size() - 1 (a power of two)
  uint32_t m_shift = 32;          // 32 - log2(m_slots.size())
  bool m_repeatedIds = false;     // an appended id was already in the list
  size_t m_onlineCount = 0;       // entries whose online flag is set
  // While set, the table is the last list's (whose ids were all distinct, kept in order in
  // m_previousIds) and every entry so far matched its id there: slots of entries not yet
  // appended again are skipped by lookups.
  bool m_indexKept = false;
  std::vector<uint32_t> m_previousIds;
};

// A clan being founded (message 516).
struct FoundingClan {
  enum : size_t { kWireSize = 224 };

  uint32_t clanId = 0;
  std::string name;
  std::string introduction;
  std::string founderName;
  uint32_t founderId = 0;
  std::string foundingTime;  // "year-month-day hour:minute:second"
  uint16_t supporterCount = 0;
  uint16_t iconIndex = 0;

  static FoundingClan Read(ByteReader& reader);
};

struct FoundingList {
  uint32_t key = 0;  // the value the 516 request asked with
  std::vector<FoundingClan> clans;

  const FoundingClan* Find(uint32_t clanId) const;
};

// A clan battle entry (message 1059), kept byte for byte as received.
struct BattleEntry {
  enum : size_t { kWireSize = 39 };

  uint8_t bytes[kWireSize] = {};

  uint16_t IconIndex() const;
  std::string ClanName() const;
  uint8_t State() const { return bytes[38]; }  // 0: not started
};

// A union entry (message 1071), kept byte for byte as received.
struct UnionEntry {
  enum : size_t { kWireSize = 40 };

  uint8_t bytes[kWireSize] = {};

  int16_t CityIndex() const;
  std::string UnionName() const;
  uint16_t IconIndex() const;
};

using BattleList = std::vector<BattleEntry>;
using UnionList = std::vector<UnionEntry>;
