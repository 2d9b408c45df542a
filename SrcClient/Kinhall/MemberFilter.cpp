/*
 * Decides whether a member passes a filter made of a position group and a piece of the name. Names
 * are walked by whole GBK characters, so a match cannot begin in the middle of a double-byte one.
 */
#include "SrcClient/Kinhall/MemberFilter.h"

#include "SrcClient/Kinhall/ClanData.h"
#include "widgets/GbkChar.h"

namespace {

char FoldLatin(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether needle matches text at pos, character by character.
bool MatchesAt(const std::string& text, int pos, const std::string& needle) {
  const int textLength = static_cast<int>(text.size());
  const int needleLength = static_cast<int>(needle.size());
  int n = 0;
  while (n < needleLength) {
    const int width = GbkCharLength(needle.data(), n, needleLength);
    if (GbkCharLength(text.data(), pos, textLength) != width) return false;
    // Only single-byte characters are folded. The second byte of a double-byte character can lie
    // in the range A to Z, so those are compared exactly.
    if (width == 1) {
      if (FoldLatin(text[pos]) != FoldLatin(needle[n])) return false;
    } else if (text.compare(pos, 2, needle, n, 2) != 0) {
      return false;
    }
    pos += width;
    n += width;
  }
  return true;
}

// The three halls' units, as the member menu's sub-menus list them.
constexpr int kHallUnits[3][6] = {
    {4, 7, 10, 11, 16, 17},  // battle hall
    {5, 8, 12, 13, 18, 19},  // logistics hall
    {6, 9, 14, 15, 20, 21},  // guard
};

bool InHall(int hall, int code) {
  for (int unitCode : kHallUnits[hall]) {
    if (unitCode == code) return true;
  }
  return false;
}

constexpr int kViceLeaderCode = 2;

}  // namespace

// For text "xAB" and needle "ab", position 0 fails on x and position 1 matches after folding.
bool GbkContainsFolded(const std::string& text, const std::string& needle) {
  if (needle.empty()) return true;
  const int length = static_cast<int>(text.size());
  for (int pos = 0; pos < length; pos += GbkCharLength(text.data(), pos, length)) {
    if (MatchesAt(text, pos, needle)) return true;
  }
  return false;
}

// The leader counts only under kAll and kLeaders, whatever his position code: with code 4 he is
// still left out of the battle hall. A value outside the enum lets everyone through.
bool InPositionGroup(PositionFilter group, int positionCode, bool isLeader) {
  switch (group) {
    case PositionFilter::kAll:
      return true;
    case PositionFilter::kLeaders:
      return isLeader || positionCode == kViceLeaderCode;
    case PositionFilter::kBattleHall:
      return !isLeader && InHall(0, positionCode);
    case PositionFilter::kLogisticsHall:
      return !isLeader && InHall(1, positionCode);
    case PositionFilter::kGuard:
      return !isLeader && InHall(2, positionCode);
    case PositionFilter::kNoPosition:
      return !isLeader && positionCode == 0;
  }
  return true;
}

bool MemberFilter::Matches(const ClanMember& member, uint32_t leaderId) const {
  // An id of 0 is not taken for the leader, since a cleared record has leaderId 0 as well.
  return InPositionGroup(m_position, member.position, member.id != 0 && member.id == leaderId) &&
         GbkContainsFolded(member.name, m_name);
}
