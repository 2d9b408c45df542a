// The list's rows and their sort: the comparison rules of the three kinds of column, the
// introsort and the radix sort against every pattern that trips up a sort (sorted, reversed, all
// equal, few distinct keys, organ pipe) at sizes around the insertion-sort limit and far beyond
// it, and the
// row storage (cells and texts in blocks, the shown order) against a plain model of the rows
// through inserts, replacements and removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/support/Gbk.h"
#include "widgets/ListRows.h"
#include "widgets/ListSort.h"

namespace {

// Rows of two text columns: column 0 the key under test, column 1 the row's id as its value.
ListRows TwoColumnRows() {
  ListRows rows;
  rows.Reset({false, false});
  return rows;
}

void AppendRow(ListRows& rows, const std::string& text, int value, int id) {
  const int row = rows.Count();
  ASSERT_TRUE(rows.Insert(row));
  rows.SetText(row, 0, text.data(), text.size(), value);
  rows.SetText(row, 1, "", 0, id);
}

std::vector<int> Ids(const ListRows& rows) {
  std::vector<int> ids;
  for (int row = 0; row < rows.Count(); ++row) ids.push_back(rows.Value(row, 1));
  return ids;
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
      {"abcdefgh1", "abcdefgh2", -1},    // past the eight bytes of the sort key
      {"abcdefgh", "abcdefgh0", -1},
  };
  for (const Case& c : cases) {
    const int result = CompareListText(c.a.data(), c.a.size(), c.b.data(), c.b.size());
    EXPECT_EQ((result > 0) - (result < 0), c.expected) << Utf8(c.a) << " vs " << Utf8(c.b);
    // A sort key that differs orders the texts as the whole comparison does.
    const uint64_t ka = ListTextKey(c.a.data(), c.a.size());
    const uint64_t kb = ListTextKey(c.b.data(), c.b.size());
    if (ka != kb && c.a.find('\0') == std::string::npos) {
      EXPECT_EQ(ka < kb, c.expected < 0) << Utf8(c.a) << " vs " << Utf8(c.b);
    }
  }
}

TEST(ListSort, ValueColumnsCompareUnsignedAndNumericColumnsSigned) {
  const int values[] = {-1, 5, 0, INT32_MIN, INT32_MAX, -40};
  struct Case {
    ListSortKind kind;
    bool ascending;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {ListSortKind::kUnsignedValue, true, {0, 5, INT32_MAX, INT32_MIN, -40, -1}},
      {ListSortKind::kUnsignedValue, false, {-1, -40, INT32_MIN, INT32_MAX, 5, 0}},
      {ListSortKind::kSignedValue, true, {INT32_MIN, -40, -1, 0, 5, INT32_MAX}},
      {ListSortKind::kSignedValue, false, {INT32_MAX, 5, 0, -1, -40, INT32_MIN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind) * 2 + c.ascending);
    ListRows rows = TwoColumnRows();
    for (int i = 0; i < 6; ++i) AppendRow(rows, "text", values[i], i);
    rows.Sort(0, c.kind, c.ascending);
    std::vector<int> sorted;
    for (int row = 0; row < rows.Count(); ++row) sorted.push_back(rows.Value(row, 0));
    EXPECT_EQ(sorted, c.expected);
  }
}

TEST(ListSort, NumbersAsTextsAndAsNumbers) {
  // The texts a numeric column shows, with their numbers as values: "25800" before "910" as
  // texts, after it as numbers; the shown texts stay.
  ListRows rows = TwoColumnRows();
  const int numbers[] = {910, 25800, 7, -3, 100};
  for (int i = 0; i < 5; ++i) AppendRow(rows, std::to_string(numbers[i]), numbers[i], i);
  rows.Sort(0, ListSortKind::kText, true);
  EXPECT_EQ(Ids(rows), (std::vector<int>{3, 4, 1, 2, 0}));  // "-3" "100" "25800" "7" "910"
  rows.Sort(0, ListSortKind::kSignedValue, true);
  EXPECT_EQ(Ids(rows), (std::vector<int>{3, 2, 4, 0, 1}));
  EXPECT_STREQ(rows.Text(4, 0), "25800");
}

TEST(ListSort, TextRowsBothDirections) {
  ListRows rows = TwoColumnRows();
  const std::string texts[] = {"abc", "b", "ab", "", Gbk("中"), "abcdefghij", "abcdefghi"};
  for (int i = 0; i < 7; ++i) AppendRow(rows, texts[i], 0, i);
  rows.Sort(0, ListSortKind::kText, true);
  EXPECT_EQ(Ids(rows), (std::vector<int>{3, 2, 0, 6, 5, 1, 4}));
  rows.Sort(0, ListSortKind::kText, false);
  EXPECT_EQ(Ids(rows), (std::vector<int>{4, 1, 5, 6, 0, 2, 3}));
}

TEST(ListSort, EverySortOrdersEveryPattern) {
  // The introsort itself, a text column (the introsort over text keys; zero-padded numbers, so
  // that their order is the keys' and most keys share their first eight bytes) and a value column
  // (the radix sort, which keeps equal values in their order).
  std::mt19937 random(12345);
  const int sizes[] = {0, 1, 2, 3, 15, 16, 17, 33, 100, 1000, 20000};
  const char* patterns[] = {"random", "sorted", "reversed", "equal", "few", "organ"};
  for (const char* pattern : patterns) {
    for (int n : sizes) {
      SCOPED_TRACE(std::string(pattern) + " " + std::to_string(n));
      const std::vector<int> keys = MakePattern(pattern, n, random);

      std::vector<uint64_t> entries;
      for (int i = 0; i < n; ++i) {
        entries.push_back(uint64_t{static_cast<uint32_t>(keys[i])} << 32 |
                          static_cast<uint32_t>(i));
      }
      IntroSort(entries.data(), n, [](uint64_t a, uint64_t b) { return a >> 32 < b >> 32; });
      std::vector<int> introIds;
      for (uint64_t e : entries) introIds.push_back(static_cast<int>(static_cast<uint32_t>(e)));

      ListRows texts = TwoColumnRows();
      ListRows values = TwoColumnRows();
      for (int i = 0; i < n; ++i) {
        char padded[16];
        std::snprintf(padded, sizeof padded, "%010u", static_cast<unsigned>(keys[i]));
        AppendRow(texts, padded, 0, i);
        AppendRow(values, "", keys[i], i);
      }
      texts.Sort(0, ListSortKind::kText, true);
      values.Sort(0, ListSortKind::kUnsignedValue, true);

      const std::vector<int> orders[] = {introIds, Ids(texts), Ids(values)};
      for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        // In order, and the same rows (each id exactly once).
        const std::vector<int>& ids = orders[kind];
        ASSERT_EQ(static_cast<int>(ids.size()), n);
        std::vector<char> seen(static_cast<size_t>(n), 0);
        bool ordered = true;
        bool intact = true;
        for (int i = 0; i < n; ++i) {
          if (ids[i] < 0 || ids[i] >= n || seen[ids[i]]) {
            intact = false;
            break;
          }
          seen[ids[i]] = 1;
          const uint32_t key = static_cast<uint32_t>(keys[ids[i]]);
          if (i > 0) {
            const uint32_t before = static_cast<uint32_t>(keys[ids[i - 1]]);
            if (before > key || (kind == 2 && before == key && ids[i - 1] > ids[i])) {
              ordered = false;
            }
          }
        }
        EXPECT_TRUE(intact);
        EXPECT_TRUE(ordered);
      }
    }
  }
}

TEST(ListSort, ValueSortsKeepEqualValuesInTheirOrderBothWays) {
  ListRows rows = TwoColumnRows();
  const int values[] = {3, 1, 3, 2, 1, 3};
  for (int i = 0; i < 6; ++i) AppendRow(rows, "", values[i], i);
  rows.Sort(0, ListSortKind::kSignedValue, true);
  EXPECT_EQ(Ids(rows), (std::vector<int>{1, 4, 3, 0, 2, 5}));
  rows.Sort(0, ListSortKind::kSignedValue, false);
  EXPECT_EQ(Ids(rows), (std::vector<int>{0, 2, 5, 3, 1, 4}));
}

TEST(ListRowsStore, FollowsAPlainModelThroughInsertsReplacementsAndRemovals) {
  // Three columns: two texts and a bitmap column (whose cells have no text).
  ListRows rows;
  rows.Reset({false, true, false});
  std::vector<std::vector<std::string>> model;  // texts of columns 0 and 2 per shown row
  std::vector<int> values;                      // value of column 0
  std::mt19937 random(7);
  auto text = [&random] {
    std::string t;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) t.push_back(static_cast<char>('a' + random() % 26));
    return t;
  };
  for (int step = 0; step < 20000; ++step) {
    const int count = rows.Count();
    const int choice = static_cast<int>(random() % 10);
    if (choice < 4 || count == 0) {
      const int at = count == 0 ? 0 : static_cast<int>(random() % (count + 1));
      ASSERT_TRUE(rows.Insert(at));
      const std::string t = text();
      rows.SetText(at, 0, t.data(), t.size(), step);
      model.insert(model.begin() + at, {t, ""});
      values.insert(values.begin() + at, step);
    } else if (choice < 8) {
      const int row = static_cast<int>(random() % count);
      const int col = choice < 6 ? 0 : 2;
      const std::string t = text();
      // Both ways of giving a text: with its length, and zero-terminated.
      if (step % 2 == 0) {
        rows.SetText(row, col, t.data(), t.size(), col == 0 ? -step : 0);
      } else {
        rows.SetText(row, col, t.c_str(), col == 0 ? -step : 0);
      }
      model[row][col == 0 ? 0 : 1] = t;
      if (col == 0) values[row] = -step;
    } else if (choice == 8) {
      const int row = static_cast<int>(random() % count);
      rows.Erase(row);
      model.erase(model.begin() + row);
      values.erase(values.begin() + row);
    } else {
      // A cell set from another cell's text, and from a part of its own.
      const int from = static_cast<int>(random() % count);
      const int to = static_cast<int>(random() % count);
      const char* source = rows.Text(from, 0);
      const size_t length = rows.TextLength(from, 0);
      const std::string copied(source, length);
      rows.SetText(to, 2, source, length, 0);
      model[to][1] = copied;
      const size_t skip = rows.TextLength(to, 2) / 2;
      if (step % 2 == 0) {
        rows.SetText(to, 2, rows.Text(to, 2) + skip, rows.TextLength(to, 2) - skip, 0);
      } else {
        rows.SetText(to, 2, rows.Text(to, 2) + skip, 0);
      }
      model[to][1] = model[to][1].substr(skip);
      // And a cell set from another row's text while its own is shorter (placed anew).
      const int other = static_cast<int>(random() % count);
      rows.SetText(other, 0, rows.Text(from, 0), rows.Value(other, 0));
      model[other][0] = model[from][0];
    }
    ASSERT_EQ(rows.Count(), static_cast<int>(model.size()));
    // Replaced texts are given back once they outweigh the texts in use.
    ASSERT_LE(rows.StaleTextBytes(), std::max<size_t>(64 * 1024, rows.LiveTextBytes()));
  }
  size_t live = 0;
  for (int row = 0; row < rows.Count(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(std::string(rows.Text(row, 0), rows.TextLength(row, 0)), model[row][0]);
    EXPECT_EQ(std::strlen(rows.Text(row, 0)), model[row][0].size());  // zero-terminated
    EXPECT_EQ(std::string(rows.Text(row, 2)), model[row][1]);
    EXPECT_EQ(rows.Value(row, 0), values[row]);
    EXPECT_STREQ(rows.Text(row, 1), "");
    EXPECT_EQ(rows.Bitmap(row, 1), nullptr);
    for (const std::string& t : model[row]) live += t.empty() ? 0 : t.size() + 1;
  }
  EXPECT_EQ(rows.LiveTextBytes(), live);
}

TEST(ListRowsStore, ClearKeepsNothingButTheRoomAndSpecialMarksStayWithTheirRows) {
  ListRows rows = TwoColumnRows();
  for (int i = 0; i < 600; ++i) AppendRow(rows, "row" + std::to_string(i), i, i);
  rows.SetSpecial(0, true);
  rows.Erase(1);  // the last row moves into the freed place; the marks follow their rows
  EXPECT_TRUE(rows.Special(0));
  EXPECT_FALSE(rows.Special(1));
  EXPECT_EQ(rows.Value(598, 0), 599);
  rows.Sort(0, ListSortKind::kSignedValue, false);
  EXPECT_TRUE(rows.Special(598));
  EXPECT_EQ(rows.Value(598, 0), 0);

  rows.Clear();
  EXPECT_EQ(rows.Count(), 0);
  EXPECT_EQ(rows.LiveTextBytes(), 0u);
  AppendRow(rows, "again", 1, 1);
  EXPECT_STREQ(rows.Text(0, 0), "again");
  EXPECT_FALSE(rows.Special(0));
  EXPECT_EQ(rows.Value(0, 1), 1);

  // A text longer than a text block gets a block of its own.
  const std::string huge(ListRows::kTextBlockSize * 2, 'x');
  rows.SetText(0, 1, huge.data(), huge.size(), 0);
  EXPECT_EQ(std::string(rows.Text(0, 1)), huge);
  EXPECT_STREQ(rows.Text(0, 0), "again");

  // One cell rewritten over and over with texts longer than the last: the replaced ones are
  // given back, the texts of the other cells stay.
  std::string grown;
  for (int i = 0; i < 20000; ++i) {
    grown.push_back(static_cast<char>('a' + i % 26));
    if (grown.size() > 200) grown.erase(0, 150);
    rows.SetText(0, 1, grown.c_str(), i);
    ASSERT_LE(rows.StaleTextBytes(), 64u * 1024u);
  }
  EXPECT_EQ(std::string(rows.Text(0, 1)), grown);
  EXPECT_STREQ(rows.Text(0, 0), "again");
  EXPECT_EQ(rows.LiveTextBytes(), grown.size() + 1 + 6);

  ListRows none;
  none.Reset({});
  EXPECT_FALSE(none.Insert(0));
  EXPECT_EQ(none.Count(), 0);
}

namespace {

std::string Letters(size_t length, char first) {
  std::string t;
  for (size_t i = 0; i < length; ++i) t.push_back(static_cast<char>(first + i % 26));
  return t;
}

}  // namespace

TEST(ListRowsStore, TextsOfEveryLengthReadBackAfterGrowingAndShrinkingInPlace) {
  // Lengths about the short texts' fixed moves, the one-byte length's end and a block's size.
  const size_t lengths[] = {1, 3, 4, 8, 16, 17, 254, 255, 256, 1000, ListRows::kTextBlockSize + 9};
  ListRows rows = TwoColumnRows();
  for (int i = 0; i < 300; ++i) AppendRow(rows, "filler", i, i);  // the last rows in a 2nd block
  for (const size_t length : lengths) {
    SCOPED_TRACE(length);
    for (const int row : {0, 299}) {
      const std::string full = Letters(length, 'a');
      rows.SetText(row, 0, full.c_str(), 5);
      ASSERT_EQ(rows.TextLength(row, 0), length);
      EXPECT_EQ(std::string(rows.Text(row, 0)), full);  // zero-terminated
      // Shorter, over the old text: from a part of itself, then from outside.
      const size_t half = length / 2;
      rows.SetText(row, 0, rows.Text(row, 0) + (length - half), half, 6);
      ASSERT_EQ(rows.TextLength(row, 0), half);
      EXPECT_EQ(std::string(rows.Text(row, 0)), full.substr(length - half));
      const std::string other = Letters(half, 'k');
      rows.SetText(row, 0, other.c_str(), 7);
      EXPECT_EQ(std::string(rows.Text(row, 0), rows.TextLength(row, 0)), other);
      // Longer than the old one again: placed anew.
      const std::string longer = Letters(length + 1, 'c');
      rows.SetText(row, 0, longer.data(), longer.size(), 8);
      EXPECT_EQ(std::string(rows.Text(row, 0), rows.TextLength(row, 0)), longer);
      EXPECT_EQ(rows.Value(row, 0), 8);
    }
    EXPECT_STREQ(rows.Text(150, 0), "filler");
  }
}

TEST(ListRowsStore, CellsKeepTheirTextsAndBitmapsWhenRowsMoveBetweenBlocks) {
  // Column 0 holds texts only in the third block of rows, column 1 bitmaps only there; a removal
  // moves the last row into the first block, where neither column held anything yet.
  int icons[2];
  IBitmap* const a = reinterpret_cast<IBitmap*>(&icons[0]);
  IBitmap* const b = reinterpret_cast<IBitmap*>(&icons[1]);
  ListRows rows;
  rows.Reset({false, true, false});
  std::vector<std::string> texts;
  for (int i = 0; i < 600; ++i) {
    ASSERT_TRUE(rows.Insert(i));
    texts.push_back(i >= 512 ? "late" + std::to_string(i) : "");
    rows.SetText(i, 0, texts.back().c_str(), i);
    if (i >= 512) rows.SetBitmap(i, 1, i % 2 ? a : b);
    rows.SetValue(i, 2, i);
  }
  rows.Erase(0);
  texts.erase(texts.begin());
  rows.Erase(5);
  texts.erase(texts.begin() + 5);
  ASSERT_EQ(rows.Count(), 598);
  for (int row = 0; row < rows.Count(); ++row) {
    SCOPED_TRACE(row);
    const int id = rows.Value(row, 2);
    EXPECT_EQ(std::string(rows.Text(row, 0), rows.TextLength(row, 0)), texts[row]);
    EXPECT_EQ(rows.Value(row, 0), id);
    EXPECT_EQ(rows.Bitmap(row, 1), id >= 512 ? (id % 2 ? a : b) : nullptr);
    EXPECT_STREQ(rows.Text(row, 1), "");
  }
  // Rows made after a clear in the slots that held them show nothing of the old cells.
  rows.Clear();
  for (int i = 0; i < 600; ++i) ASSERT_TRUE(rows.Insert(i));
  for (const int row : {0, 5, 513, 599}) {
    EXPECT_STREQ(rows.Text(row, 0), "");
    EXPECT_EQ(rows.TextLength(row, 0), 0u);
    EXPECT_EQ(rows.Bitmap(row, 1), nullptr);
    EXPECT_EQ(rows.Value(row, 2), 0);
  }
  // A bitmap cell given a text or a value alone holds no bitmap; a text cell has no bitmap.
  rows.SetBitmap(0, 1, a);
  rows.SetBitmap(1, 1, a);
  rows.SetText(0, 1, "x", 3);
  rows.SetValueOnly(1, 1, 4);
  rows.SetBitmap(2, 0, a);
  EXPECT_EQ(rows.Bitmap(0, 1), nullptr);
  EXPECT_EQ(rows.Bitmap(1, 1), nullptr);
  EXPECT_EQ(rows.Value(1, 1), 4);
  EXPECT_EQ(rows.Bitmap(2, 0), nullptr);
  EXPECT_EQ(rows.Value(2, 0), 0);
}
