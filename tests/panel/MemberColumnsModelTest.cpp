// The member page's texts and sorts against plain models of their rules
// (tests/support/ReferenceModels.h): level columns, activity numbers and position titles of
// generated clans sent by the server, sorted by header clicks, and the number texts written
// without the C library against what snprintf writes. A failure prints the input, the model's
// answer and the page's.
#include <climits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/kit/WindowTexts.h"
#include "tests/panel/PanelFixture.h"
#include "tests/support/ReferenceModels.h"
#include "tests/support/WireBytes.h"
#include "widgets/ListCtrl.h"

namespace paneltest {
namespace {

// The member list's columns.
enum : int {
  kName,
  kLevel,
  kLevelAbove,
  kTitle,
  kProfession,
  kActivity,
  kOnline,
  kColumns,
};

int16_t RandomLevel(std::mt19937& random) {
  static const int16_t kEdges[] = {-1,  0,   1,    99, 100,  119,       120,      121,
                                   220, 999, 1000, -2, -100, INT16_MIN, INT16_MAX};
  if (random() % 2 == 0) return kEdges[random() % (sizeof kEdges / sizeof kEdges[0])];
  return static_cast<int16_t>(random() % 3 == 0 ? random() : random() % 250);
}

int32_t RandomActivity(std::mt19937& random) {
  static const int32_t kEdges[] = {0, 1, -1, 9, 10, 99, 100, 999999999, INT_MAX, INT_MIN};
  if (random() % 3 == 0) return kEdges[random() % (sizeof kEdges / sizeof kEdges[0])];
  return static_cast<int32_t>(random() % 2 ? random() % 20000 : random());
}

class MemberColumnsModelTest : public PanelTest {
 public:
  // The 1035 with the clan's six custom titles, then a complete 1033 of the members.
  void SendClan(const std::vector<Member>& members, uint32_t leaderId,
                const std::string (&titles)[6]) {
    testsupport::WireClanRecord record;
    record.leaderId = leaderId;
    record.leaderName = "Leader";
    record.memberCount = static_cast<int16_t>(members.size());
    record.onlineCount = static_cast<int16_t>(members.size());
    record.customTitles.assign(std::begin(titles), std::end(titles));
    record.clanKey = kClanKey;
    Deliver(1035, 0, testsupport::ClanRecordPayload(record));
    Deliver(1033, 0, MemberListPayload(2 | 4, members, 3, "Clan", leaderId));
  }

  void ClickHeader(int col) {
    RECT cell{};
    ASSERT_TRUE(MemberList().GetHeaderCellRect(col, &cell)) << "header " << col;
    Desktop().Click(POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
  }

  std::string Cell(int row, int col) {
    const char* text = MemberList().GetItemText(row, col);
    return text ? text : "<none>";
  }
};

// The texts of the member list's number and title columns, row by row, against the models; and
// the list sorted by a header click in the model's order: the level columns by the level, the
// activity by the activity (as signed numbers), every other column by its text.
TEST_F(MemberColumnsModelTest, GeneratedClansShowAndSortAsTheModelsSay) {
  LoadClan({{kPlayer, "m0"}}, kPlayer);
  Toggle();
  ASSERT_TRUE(Panel().IsVisible());
  std::mt19937 random(4242);
  int sortColumn = -1;
  bool ascending = true;
  int failures = 0;
  for (int round = 0; round < 250 && failures < 10; ++round) {
    std::string titles[6];
    for (std::string& title : titles) {
      title =
          random() % 2 ? "" : model::RandomGbkText(random, 1 + static_cast<int>(random() % 8), 30);
    }
    std::vector<Member> members;
    const int count = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
      Member m{i == 0 ? kPlayer : 30000u + static_cast<uint32_t>(i), "m" + std::to_string(i)};
      m.level = RandomLevel(random);
      m.activity = RandomActivity(random);
      m.position = static_cast<uint8_t>(random() % 25);
      members.push_back(m);
    }
    const uint32_t leaderId = members[random() % members.size()].id;
    if (random() % 3 == 0) {
      // A header click: the first ascending, the same header again flips.
      const int col = static_cast<int>(random() % kColumns);
      ascending = col == sortColumn ? !ascending : true;
      sortColumn = col;
      ClickHeader(col);
    }
    SendClan(members, leaderId, titles);

    ListCtrl& list = MemberList();
    ASSERT_EQ(list.GetItemCount(), count) << "round " << round;
    const Member* previous = nullptr;
    for (int row = 0; row < count; ++row) {
      const uint32_t id = static_cast<uint32_t>(list.GetItemData(row, kName));
      const Member* member = nullptr;
      for (const Member& m : members) member = m.id == id ? &m : member;
      ASSERT_NE(member, nullptr) << "round " << round << ", row " << row << ": id " << id;
      const int code = member->id == leaderId ? 1 : member->position;
      struct Expected {
        int col;
        std::string text;
        std::string input;
      };
      const Expected expected[] = {
          {kLevel, model::LevelText(0, member->level), "level " + std::to_string(member->level)},
          {kLevelAbove, model::LevelText(1, member->level),
           "level " + std::to_string(member->level)},
          {kTitle, model::PositionTitle(code, titles),
           "position " + std::to_string(code) + ", custom titles " + model::Escaped(titles[0]) +
               " " + model::Escaped(titles[1]) + " " + model::Escaped(titles[2]) + " " +
               model::Escaped(titles[3]) + " " + model::Escaped(titles[4]) + " " +
               model::Escaped(titles[5])},
          {kActivity, model::SnprintfDecimal(member->activity, 0, 64),
           "activity " + std::to_string(member->activity)},
      };
      for (const Expected& e : expected) {
        if (Cell(row, e.col) == e.text) continue;
        ++failures;
        ADD_FAILURE() << "round " << round << ", column " << e.col << ", " << e.input << ": model "
                      << model::Escaped(e.text) << ", page " << model::Escaped(Cell(row, e.col));
      }
      if (previous != nullptr && sortColumn >= 0) {
        int order = 0;
        if (sortColumn == kLevel || sortColumn == kLevelAbove) {
          order = model::CompareSignedValues(previous->level, member->level);
        } else if (sortColumn == kActivity) {
          order = model::CompareSignedValues(previous->activity, member->activity);
        } else {
          order = model::CompareListTexts(Cell(row - 1, sortColumn), Cell(row, sortColumn));
        }
        if (ascending ? order > 0 : order < 0) {
          ++failures;
          ADD_FAILURE() << "round " << round << ", column " << sortColumn
                        << (ascending ? " ascending" : " descending") << ": row " << row
                        << " (level " << member->level << ", activity " << member->activity << ", "
                        << model::Escaped(Cell(row, sortColumn)) << ") after (level "
                        << previous->level << ", activity " << previous->activity << ", "
                        << model::Escaped(Cell(row - 1, sortColumn))
                        << "); the model puts it first";
        }
      }
      previous = member;
    }
  }
}

// The level texts for every level a member record can hold, each tier, in buffers of every size
// up to the room any level text needs, against the model cut as snprintf cuts.
TEST(NumberTexts, LevelTextsAgreeWithTheModelInEveryBuffer) {
  int failures = 0;
  for (int level = INT16_MIN; level <= INT16_MAX && failures < 10; ++level) {
    for (int tier : {-1, 0, 1, 2}) {
      const std::string expected = model::LevelText(tier, level);
      if (LevelText(tier, level) != expected) {
        ++failures;
        ADD_FAILURE() << "LevelText(" << tier << ", " << level << "): model "
                      << model::Escaped(expected) << ", module "
                      << model::Escaped(LevelText(tier, level));
      }
      for (size_t size = 0; size <= kNumberTextSize; size += level % 97 == 0 ? 1 : 5) {
        char buffer[kNumberTextSize + 1];
        const size_t length = FormatLevelText(buffer, size, tier, level);
        const std::string cut = size == 0 ? "" : expected.substr(0, size - 1);
        const std::string written = size == 0 ? "" : std::string(buffer);
        if (written != cut || length != cut.size()) {
          ++failures;
          ADD_FAILURE() << "FormatLevelText(" << size << " bytes, tier " << tier << ", " << level
                        << "): model " << model::Escaped(cut) << ", module "
                        << model::Escaped(written) << " of length " << length;
        }
      }
    }
  }
}

// "%*d" written without snprintf, against snprintf itself: generated values (the edges of int
// among them), widths and buffer sizes.
TEST(NumberTexts, DecimalTextsAgreeWithSnprintf) {
  std::mt19937 random(777);
  static const int kEdges[] = {0, -1, 1, 9, 10, -10, 99, 100, -99, INT_MAX, INT_MIN, INT_MIN + 1};
  int failures = 0;
  for (int i = 0; i < 50000 && failures < 10; ++i) {
    const int value = i % 4 == 0   ? kEdges[random() % (sizeof kEdges / sizeof kEdges[0])]
                      : i % 4 == 1 ? static_cast<int>(random() % 2000) - 1000
                                   : static_cast<int>(random());
    const int width = static_cast<int>(random() % 16);
    const size_t size = random() % 4 == 0 ? random() % 6 : random() % 24;
    char buffer[32] = "untouched";
    const size_t length = FormatDecimal(buffer, size, value, width);
    const std::string expected = model::SnprintfDecimal(value, width, size);
    const std::string written = size == 0 ? "" : std::string(buffer);
    if (written != expected || length != expected.size()) {
      ++failures;
      ADD_FAILURE() << "FormatDecimal(" << size << " bytes, " << value << ", width " << width
                    << "): snprintf " << model::Escaped(expected) << ", module "
                    << model::Escaped(written) << " of length " << length;
    }
  }
}

}  // namespace
}  // namespace paneltest
