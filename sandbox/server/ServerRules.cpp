/*
 * Answers questions about positions from constant tables and a clan's custom titles, without
 * changing anything. The chart is an array that gives the manager of each position; CanManage
 * climbs it and MayAppoint rests on CanManage. The cost table and the default titles are
 * function-local statics, built on the first call and kept from then on. Positions arrive as plain
 * ints, so range tests come before any table is indexed.
 */
#include "sandbox/server/ServerRules.h"

#include <array>

#include "sandbox/server/WorldText.h"

namespace sandbox {

namespace {
// The manager of each position (0: nobody but the chart's root).
constexpr uint8_t kManagerOf[kPositionLast + 1] = {
    0,  0,                   // member, leader
    1,  1,                   // vice leader, spouse: the leader
    2,  2,  2,               // battle hall, logistics hall, guard masters: the vice leaders
    4,  5,  6,               // deputies of each hall
    7,  7,  8,  8,  9,  9,   // branch leaders under each deputy
    10, 11, 12, 13, 14, 15,  // branch members under each branch leader
};

// Positions 0 and 1 have no manager, so they count as outside the chart. The test also keeps the
// index into kManagerOf in range.
bool InChart(int position) { return position >= 2 && position <= kPositionLast; }
}  // namespace

bool CanManage(int manager, int position) {
  if (manager <= 0 || !InChart(position)) return false;
  // The climb starts at the position's manager, so nobody manages his own position. For position
  // 13 it visits 8, 5, 2 and 1: manager 5 is found, manager 4 is not. It ends because each entry
  // above 0 is smaller than its index.
  for (int above = kManagerOf[position]; above != 0; above = kManagerOf[above]) {
    if (above == manager) return true;
  }
  return false;
}

bool MayAppoint(int mine, int theirs, int code) {
  // Equal codes are turned away first, which also covers dismissing a member who holds no
  // position.
  if (mine < 0 || theirs < 0 || code == theirs) return false;
  // One side of the change must be no position: a vice leader (2) may give 4 to a plain member,
  // but moving a holder of 4 to 5 reaches the final false. Code 1 fails in CanManage, so
  // leadership cannot be handed over this way.
  if (theirs == kPositionNone) return CanManage(mine, code);
  if (code == kPositionNone) return CanManage(mine, theirs);
  return false;
}

const PositionRule* FindPositionRule(uint32_t clanKey, int position) {
  // Key 1, the only table of the sandbox: positions above the spouse cost more the lower they
  // stand in the chart.
  static const std::array<PositionRule, kPositionLast + 1> kRules = [] {
    std::array<PositionRule, kPositionLast + 1> rules{};
    for (int p = 0; p <= kPositionLast; ++p) {
      const int32_t step = p > 2 ? p - 2 : 0;
      // Position 10 has step 8 and gets 8000, 1600 and 20; positions 0 to 2 have step 0 and cost
      // nothing. The third value does not grow with the step but cycles through 10, 15, 20 and 25.
      rules[static_cast<size_t>(p)] = PositionRule{1000 * step, 200 * step, 10 + 5 * (p % 4)};
    }
    return rules;
  }();
  if (clanKey != 1 || position < 0 || position > kPositionLast) return nullptr;
  // The pointer leads into the static table, so it stays valid and callers must not free it.
  return &kRules[static_cast<size_t>(position)];
}

int PositionCapacity(int position) {
  // This must come before the range test below, which would give the vice leaders a capacity of 1.
  if (position == kPositionVice) return 3;
  if (position >= kPositionLeader && position <= 15) return 1;
  return 0;
}

std::string PositionTitle(const Clan& clan, int code) {
  struct Titles {
    std::string member, leader, vice, spouse, halls[3];
    std::string master, deputy, captain, viceCaptain;
    std::string branch1, branch2, squad1, squad2;
    std::string branchMember1, branchMember2, squadMember1, squadMember2;
  };
  static const Titles kTitles = {
      GbkFromUtf8("成员"),
      GbkFromUtf8("族长"),
      GbkFromUtf8("副族长"),
      GbkFromUtf8("族长伴侣"),
      {GbkFromUtf8("战斗堂"), GbkFromUtf8("后勤堂"), GbkFromUtf8("亲卫队")},
      GbkFromUtf8("堂主"),
      GbkFromUtf8("副堂主"),
      GbkFromUtf8("队长"),
      GbkFromUtf8("副队长"),
      GbkFromUtf8("一分舵舵主"),
      GbkFromUtf8("二分舵舵主"),
      GbkFromUtf8("一分队队长"),
      GbkFromUtf8("二分队队长"),
      GbkFromUtf8("一分舵成员"),
      GbkFromUtf8("二分舵成员"),
      GbkFromUtf8("一分队成员"),
      GbkFromUtf8("二分队成员"),
  };
  // Positions count from 1 and the array from 0. There is no bounds check here; the calls below
  // pass only 1 to 6.
  auto custom = [&clan](int position, const std::string& fallback) {
    const std::string& title = clan.customTitles[static_cast<size_t>(position - 1)];
    return title.empty() ? fallback : title;
  };
  // Hall 0 battle (position 4), 1 logistics (5), 2 guard (6).
  auto hall = [&](int index) { return custom(4 + index, kTitles.halls[index]); };
  // From 4 on, a custom title replaces only the hall name, not the whole title: a custom text for
  // position 4 also shows up in the titles of 7, 10, 11, 16 and 17.
  switch (code) {
    case 0:
      return kTitles.member;
    case 1:
      return custom(1, kTitles.leader);
    case 2:
      return custom(2, kTitles.vice);
    case 3:
      return custom(3, kTitles.spouse);
    case 4:
      return hall(0) + kTitles.master;
    case 5:
      return hall(1) + kTitles.master;
    case 6:
      return hall(2) + kTitles.captain;
    case 7:
      return hall(0) + kTitles.deputy;
    case 8:
      return hall(1) + kTitles.deputy;
    case 9:
      return hall(2) + kTitles.viceCaptain;
    case 10:
      return hall(0) + kTitles.branch1;
    case 11:
      return hall(0) + kTitles.branch2;
    case 12:
      return hall(1) + kTitles.branch1;
    case 13:
      return hall(1) + kTitles.branch2;
    case 14:
      return hall(2) + kTitles.squad1;
    case 15:
      return hall(2) + kTitles.squad2;
    case 16:
      return hall(0) + kTitles.branchMember1;
    case 17:
      return hall(0) + kTitles.branchMember2;
    case 18:
      return hall(1) + kTitles.branchMember1;
    case 19:
      return hall(1) + kTitles.branchMember2;
    case 20:
      return hall(2) + kTitles.squadMember1;
    case 21:
      return hall(2) + kTitles.squadMember2;
    default:
      return {};
  }
}

}  // namespace sandbox
