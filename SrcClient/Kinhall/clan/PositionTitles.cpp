// ClanController: the titles of the clan's positions.
//
// Positions 1 to 6 may carry a title the leader set (the record's custom titles); the titles of
// the halls' ranks (7 to 21) are built from the custom names of halls 4, 5 and 6.
#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Texts/GbkTexts.h"

namespace {

enum Hall : int { kBattleHall = 4, kLogisticsHall = 5, kGuard = 6 };

struct TitleRule {
  Hall hall;           // the hall whose name comes first
  const char* suffix;  // the rank within the hall
};

// By position code 4 to 21.
const TitleRule kHallRanks[] = {
    {kBattleHall, gbk::kTitleHallMaster},        // 4
    {kLogisticsHall, gbk::kTitleHallMaster},     // 5
    {kGuard, gbk::kTitleGuardCaptain},           // 6
    {kBattleHall, gbk::kTitleHallDeputy},        // 7
    {kLogisticsHall, gbk::kTitleHallDeputy},     // 8
    {kGuard, gbk::kTitleGuardDeputy},            // 9
    {kBattleHall, gbk::kTitleBranch1Master},     // 10
    {kBattleHall, gbk::kTitleBranch2Master},     // 11
    {kLogisticsHall, gbk::kTitleBranch1Master},  // 12
    {kLogisticsHall, gbk::kTitleBranch2Master},  // 13
    {kGuard, gbk::kTitleSquad1Captain},          // 14
    {kGuard, gbk::kTitleSquad2Captain},          // 15
    {kBattleHall, gbk::kTitleBranch1Member},     // 16
    {kBattleHall, gbk::kTitleBranch2Member},     // 17
    {kLogisticsHall, gbk::kTitleBranch1Member},  // 18
    {kLogisticsHall, gbk::kTitleBranch2Member},  // 19
    {kGuard, gbk::kTitleSquad1Member},           // 20
    {kGuard, gbk::kTitleSquad2Member},           // 21
};

// Default titles of positions 1 to 6.
const char* const kDefaultTitles[kCustomTitleCount] = {
    gbk::kTitleLeader,     gbk::kTitleViceLeader,    gbk::kTitleLeaderSpouse,
    gbk::kTitleBattleHall, gbk::kTitleLogisticsHall, gbk::kTitleGuard,
};

// The title of position 1 to 6: the leader's own name for it, or the default.
const char* CustomOrDefault(const ClanRecord& record, int position) {
  const std::string& custom = record.customTitles[position - 1];
  return custom.empty() ? kDefaultTitles[position - 1] : custom.c_str();
}

}  // namespace

const char* ClanController::Title(int code) const {
  if (code == 0) {
    m_title = gbk::kTitleMember;
  } else if (code >= 1 && code <= 3) {
    m_title = CustomOrDefault(m_record, code);
  } else if (code >= 4 && code <= 21) {
    const TitleRule& rule = kHallRanks[code - 4];
    m_title = CustomOrDefault(m_record, rule.hall);
    m_title += rule.suffix;
  } else {
    m_title.clear();
  }
  return m_title.c_str();
}

int ClanController::GetPositionCode(uint32_t memberId) const {
  if (IsClanLeader(memberId) == 0) return 1;
  const ClanMember* m = FindMember(memberId);
  return m ? m->position : -1;
}

const char* ClanController::GetPositionTitle(uint32_t memberId) const {
  if (IsClanLeader(memberId) == 0) return Title(1);
  // One lookup: a vice leader's own position (2) gives the vice leader's title.
  const ClanMember* m = FindMember(memberId);
  if (!m) {
    m_title.clear();
    return m_title.c_str();
  }
  return Title(m->position);
}
