// The member page's control ids, menu items, messages and sizes, shared by its two source files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace memberpage {

enum : int {
  kCountText = 10202,
  kOnlineOnlyCheck = 10203,
  kMemberList = 10205,
  kRightsButton = 10206,
  kQuitButton = 10207,
  kTransferButton = 10208,
  kInviteButton = 10209,
  kIconImage = 10210,
  kMemberMenu = 10211,
  kPositionsButton = 10215,
};

constexpr int kSubMenus[3] = {10212, 10213, 10214};

// Finding members; each may be missing from the script (the page then shows every member).
enum : int {
  kSearchEdit = 10216,
  kPositionFilterButton = 10217,
  kPositionFilterMenu = 10218,
};
// The position filter menu's items, in the order of PositionFilter (all first).
constexpr uint32_t kPositionFilterFirstItem = 12400;
constexpr int kPositionFilterItemCount = 6;

enum : int {
  kColumnName = 0,
  kColumnLevel = 1,
  kColumnLevelAbove = 2,
  kColumnPosition = 3,
  kColumnProfession = 4,
  kColumnActivity = 5,
  kColumnOnline = 6,
};

// Items of the member menu.
enum : uint32_t {
  kItemWhisper = 12000,
  kItemInviteToParty = 12001,
  kItemExpel = 12002,
  kItemTransfer = 12003,
  kItemAppointViceLeader = 12004,
  kItemAppointSpouse = 12005,
  kItemSubMenu1 = 12006,
  kItemSubMenu2 = 12007,
  kItemSubMenu3 = 12008,
  kItemDismiss = 12009,
  kItemCancel = 12010,  // highlighted when the menu pops up; does nothing
};

// The three position sub-menus: their first item and the positions of their six items.
constexpr uint32_t kSubMenuFirstItem[3] = {12100, 12200, 12300};
constexpr int kSubMenuItemCount = 6;
constexpr int kSubMenuPositions[3][kSubMenuItemCount] = {
    {4, 7, 10, 11, 16, 17},  // battle hall
    {5, 8, 12, 13, 18, 19},  // logistics hall
    {6, 9, 14, 15, 20, 21},  // guard
};

// Questions asked only on the way to a request.
enum : int {
  kAskTransferFirst = 4369,  // then 1038
  kAskTakeAway = 4370,       // after 1037
};

constexpr int kPositionViceLeader = 2;
constexpr int kPositionSpouse = 3;
constexpr int kPositionNone = 0;  // appointing it dismisses

// UiCommand whispering to a name, and the kind of the host's yes/no boxes.
constexpr int kUiWhisper = 70;
constexpr int kBoxKindMessage = 10;

constexpr size_t kCountSize = 64;
constexpr size_t kQuestionSize = 128;      // appointment questions
constexpr size_t kLongQuestionSize = 512;  // the other questions

}  // namespace memberpage
