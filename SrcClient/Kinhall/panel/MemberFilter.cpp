/*
 * Decides whether a member passes both the position group and the name search. The group test
 * takes the leader flag as an input, and Matches derives that flag from the ids.
 */
#include "SrcClient/Kinhall/panel/MemberFilter.h"

#include "SrcClient/Kinhall/clan/ClanData.h"
#include "widgets/GbkMatch.h"

namespace {

// The three halls' units, as the member menu's sub-menus list them.
constexpr int kHallUnits[3][6] = {
    {4, 7, 10, 11, 16, 17},  // battle hall
    {5, 8, 12, 13, 18, 19},  // logistics hall
    {6, 9, 14, 15, 20, 21},  // guard
};

// The hall is an unchecked index into the table and must be 0 to 2.
bool InHall(int hall, int code) {
  for (int unitCode : kHallUnits[hall]) {
    if (unitCode == code) return true;
  }
  return false;
}

constexpr int kViceLeaderCode = 2;

}  // namespace

// The leader flag outranks the code: a leader with code 10 is in kLeaders, not in kBattleHall. A
// non-leader with code 3 passes kAll only.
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
  // Id 0 never counts as the leader, even when leaderId is 0 too.
  return InPositionGroup(m_position, member.position, member.id != 0 && member.id == leaderId) &&
         GbkContainsFolded(member.name, m_name);
}
