// The row sort: the comparison rules, and the introsort against every pattern that trips up a
// quicksort (sorted, reversed, all equal, few distinct keys, organ pipe) at sizes around the
// insertion-sort limit and far beyond it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/Gbk.h"
#include "widgets/ListSort.h"

namespace {

ListRow TextRow(const std::string& text, int id) {
  ListRow row(2);
  row[0].text = text;
  row[1].value = id;
  return row;
}

ListRow ValueRow(int value, int id) {
  ListRow row(2);
  row[0].value = value;
  row[1].value = id;
  return row;
}

std::vector<int> MakePattern(const std::string& pattern, int n, std::mt19937& random) {
  std::vector<int> keys(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (pattern == "sorted") {
      keys[i] = i;
    } else if (pattern == "reversed") {
      keys[i] = n - i;
    } else if (pattern == "equal") {
      keys[i] = 7;
    } else if (pattern == "few") {
      keys[i] = static_cast<int>(random() % 3);
    } else if (pattern == "organ") {
      keys[i] = i < n / 2 ? i : n - i;
    } else {
      keys[i] = static_cast<int>(random());
    }
  }
  return keys;
}

}  // namespace

TEST(ListSort, TextComparison) {
  struct Case {
    std::string a;
    std::string b;
    int expected;
  };
  const Case cases[] = {
      {"ab", "abc", -1},  // a prefix sorts first
      {"abc", "ab", 1},
      {"", "a", -1},
      {"abc", "abc", 0},
      {"abd", "abc", 1},
      {"z", Gbk("啊"), -1},              // bytes are unsigned: 0xB0 comes after 'z'
      {Gbk("啊"), Gbk("阿"), -1},        // B0A1 before B0A2
      {std::string("a\0b", 3), "a", 1},  // whole texts, not up to a zero byte
  };
  for (const Case& c : cases) {
    const int result = CompareListText(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.expected) << Utf8(c.a) << " vs " << Utf8(c.b);
  }
}

TEST(ListSort, ValuesCompareUnsigned) {
  std::vector<ListRow> rows{ValueRow(-1, 0), ValueRow(5, 1), ValueRow(0, 2), ValueRow(INT32_MIN, 3),
                            ValueRow(INT32_MAX, 4)};
  IntroSortRows(rows, ListRowLess(0, kListItemFourState, true));
  std::vector<int> ascending;
  for (const ListRow& row : rows) ascending.push_back(row[0].value);
  EXPECT_EQ(ascending, (std::vector<int>{0, 5, INT32_MAX, INT32_MIN, -1}));
  IntroSortRows(rows, ListRowLess(0, kListItemFlag, false));
  std::vector<int> descending;
  for (const ListRow& row : rows) descending.push_back(row[0].value);
  EXPECT_EQ(descending, (std::vector<int>{-1, INT32_MIN, INT32_MAX, 5, 0}));
}

TEST(ListSort, TextRowsBothDirections) {
  std::vector<ListRow> rows{TextRow("abc", 0), TextRow("b", 1), TextRow("ab", 2), TextRow("", 3),
                            TextRow(Gbk("中"), 4)};
  IntroSortRows(rows, ListRowLess(0, kListItemText, true));
  std::vector<int> order;
  for (const ListRow& row : rows) order.push_back(row[1].value);
  EXPECT_EQ(order, (std::vector<int>{3, 2, 0, 1, 4}));
  IntroSortRows(rows, ListRowLess(0, kListItemText, false));
  order.clear();
  for (const ListRow& row : rows) order.push_back(row[1].value);
  EXPECT_EQ(order, (std::vector<int>{4, 1, 0, 2, 3}));
}

TEST(ListSort, IntroSortOrdersEveryPattern) {
  std::mt19937 random(12345);
  const int sizes[] = {0, 1, 2, 3, 15, 16, 17, 33, 100, 1000, 20000};
  const char* patterns[] = {"random", "sorted", "reversed", "equal", "few", "organ"};
  for (const char* pattern : patterns) {
    for (int n : sizes) {
      SCOPED_TRACE(std::string(pattern) + " " + std::to_string(n));
      const std::vector<int> keys = MakePattern(pattern, n, random);
      std::vector<ListRow> rows;
      rows.reserve(keys.size());
      for (int i = 0; i < n; ++i) rows.push_back(ValueRow(keys[i], i));
      IntroSortRows(rows, ListRowLess(0, kListItemFlag, true));

      // In order, and the same rows (each id exactly once, with its own key).
      std::vector<char> seen(static_cast<size_t>(n), 0);
      bool ordered = true;
      bool intact = true;
      for (int i = 0; i < n; ++i) {
        if (i > 0 &&
            static_cast<uint32_t>(rows[i - 1][0].value) > static_cast<uint32_t>(rows[i][0].value)) {
          ordered = false;
        }
        const int id = rows[i][1].value;
        if (id < 0 || id >= n || seen[id] || keys[id] != rows[i][0].value) intact = false;
        if (id >= 0 && id < n) seen[id] = 1;
      }
      EXPECT_TRUE(ordered);
      EXPECT_TRUE(intact);
    }
  }
}
