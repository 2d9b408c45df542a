// MemberFilter: which members the member page's search box and position filter let through.
//
// The name search finds the typed text anywhere in a member's name, character by character on GBK
// boundaries (a double-byte character never matches across two characters), with Latin letters
// compared without case. The position filter takes whole groups of the clan's organisation.
#pragma once

#include <cstdint>
#include <string>

struct ClanMember;

enum class PositionFilter : int {
  kAll,
  kLeaders,  // the leader and the vice leaders
  kBattleHall,
  kLogisticsHall,
  kGuard,
  kNoPosition,
};

class MemberFilter {
 public:
  // An empty text finds every name.
  void SetNameText(const char* gbkText) { m_name = gbkText ? gbkText : ""; }
  const std::string& GetNameText() const { return m_name; }
  void SetPosition(PositionFilter position) { m_position = position; }
  PositionFilter GetPosition() const { return m_position; }
  // Whether anything is filtered out at all.
  bool IsActive() const { return !m_name.empty() || m_position != PositionFilter::kAll; }

  bool Matches(const ClanMember& member, uint32_t leaderId) const;

 private:
  std::string m_name;  // GBK
  PositionFilter m_position = PositionFilter::kAll;
};

// Whether the position code belongs to the group (the leader is told by his id, not his code).
bool InPositionGroup(PositionFilter group, int positionCode, bool isLeader);
