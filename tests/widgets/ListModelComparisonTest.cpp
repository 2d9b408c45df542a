// The list's fast text fitting and sorts against plain models of their rules
// (tests/support/ReferenceModels.h), over texts, widths and rows generated from fixed seeds. A
// failure prints the input, the model's answer and the list's.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "host/trellis/Trellis.h"
#include "tests/support/ReferenceModels.h"
#include "tests/widgets/ListTestSupport.h"
#include "widgets/GbkTextFit.h"

namespace {

// A width near where the text starts to need cutting: that of a random prefix of its characters,
// give or take two pixels, now and then anything up to a little past the whole text.
int WidthNearABoundary(ITTFont* font, const std::string& text, std::mt19937& random) {
  const std::vector<std::string> chars = model::GbkCharacters(text);
  const int full = font->GetTextWidthN(text.data(), static_cast<int>(text.size()));
  if (random() % 8 == 0) return static_cast<int>(random() % (full + 4));
  std::string prefix;
  const size_t count = chars.empty() ? 0 : random() % (chars.size() + 1);
  for (size_t i = 0; i < count; ++i) prefix += chars[i];
  const int width = font->GetTextWidthN(prefix.data(), static_cast<int>(prefix.size()));
  return std::max(0, width + static_cast<int>(random() % 5) - 2);
}

}  // namespace

TEST(ListTextFit, AgreesWithTheModelOverGeneratedTexts) {
  ITTFont* font = XFontCreate::GetDefaultFont();
  ASSERT_NE(font, nullptr);
  std::mt19937 random(20250104);
  int failures = 0;
  for (int i = 0; i < 20000 && failures < 10; ++i) {
    const std::string text = model::RandomGbkText(random, 1 + static_cast<int>(random() % 14));
    const int width = WidthNearABoundary(font, text, random);
    bool modelShortened = false;
    bool fastShortened = false;
    const std::string expected = model::FitListText(font, text, width, &modelShortened);
    const std::string fitted = FitGbkText(font, text.c_str(), width, &fastShortened);
    if (fitted != expected || fastShortened != modelShortened) {
      ++failures;
      ADD_FAILURE() << "text " << model::Escaped(text) << " in " << width << " pixels: model "
                    << model::Escaped(expected) << (modelShortened ? " (cut)" : "") << ", list "
                    << model::Escaped(fitted) << (fastShortened ? " (cut)" : "");
    }
  }
}

namespace {

// Rows of five columns: 0 the row's id (key text, its value the id), 1 a text, 2 a numeric
// column (text and the number as its value), 3 a four-state image column, 4 a flag column; all
// but the first sortable.
enum : int { kIdColumn, kTextColumn, kNumberColumn, kFourStateColumn, kFlagColumn, kColumns };

struct GeneratedRow {
  int id;
  bool special;
  std::string text;
  std::string numberText;
  int number;
  int fourState;
  int flag;
};

// What a column holds for the model: its text or its value.
using RowCompare = std::function<int(const GeneratedRow&, const GeneratedRow&)>;

class ListSortModelTest : public ListTest {
 protected:
  ListCtrl* MakeSortList() {
    return MakeList("itemheight='16'",
                    "<c caption='id' colwith='30'/>"
                    "<c caption='text' colwith='60' sortable='1'/>"
                    "<c caption='number' colwith='50' sortable='1' numeric='1'/>"
                    "<c caption='state' colwith='40' sortable='1' itemtype='1'/>"
                    "<c caption='flag' colwith='40' sortable='1' itemtype='2'/>");
  }

  // Rows with values from few distinct ones when `fewKeys`, so that equal keys are common.
  std::vector<GeneratedRow> MakeRows(std::mt19937& random, int count, bool fewKeys) {
    static const int kNumbers[] = {0, 1, -1, 5, 120, 121, 2147483647, -2147483647 - 1, 65536};
    std::vector<GeneratedRow> rows;
    for (int id = 0; id < count; ++id) {
      GeneratedRow row;
      row.id = id;
      row.special = random() % 5 == 0;
      row.text = fewKeys ? std::string(1, "abc"[random() % 3])
                         : model::RandomGbkText(random, static_cast<int>(random() % 14), 60);
      if (!fewKeys && random() % 3 == 0 && !rows.empty()) {
        // An earlier row's text, cut anywhere and given another end: long common beginnings,
        // prefixes and equal texts.
        const std::string& other = rows[random() % rows.size()].text;
        row.text = other.substr(0, random() % (other.size() + 1)) +
                   model::RandomGbkText(random, static_cast<int>(random() % 4), 60);
      }
      row.number = fewKeys             ? static_cast<int>(random() % 3) - 1
                   : random() % 3 == 0 ? kNumbers[random() % (sizeof kNumbers / sizeof(int))]
                                       : static_cast<int>(random());
      row.numberText = std::to_string(row.number);
      row.fourState = static_cast<int>(random() % 4);
      row.flag = static_cast<int>(random() % 2);
      rows.push_back(row);
    }
    return rows;
  }

  void Fill(ListCtrl* list, const std::vector<GeneratedRow>& rows) {
    list->DeleteAllItems();
    list->ResetSort();
    for (const GeneratedRow& row : rows) {
      const int r = list->GetItemCount();
      ASSERT_TRUE(list->InsertItem(r, std::to_string(row.id).c_str(), row.id, row.special));
      ASSERT_TRUE(list->SetItemText(r, kTextColumn, row.text.c_str(), 0));
      ASSERT_TRUE(list->SetItemText(r, kNumberColumn, row.numberText.c_str(), row.number));
      ASSERT_TRUE(list->SetItemImage(r, kFourStateColumn, row.fourState));
      ASSERT_TRUE(list->SetItemImage(r, kFlagColumn, row.flag));
    }
  }

  static RowCompare CompareBy(int col) {
    switch (col) {
      case kTextColumn:
        return [](const GeneratedRow& a, const GeneratedRow& b) {
          return model::CompareListTexts(a.text, b.text);
        };
      case kNumberColumn:
        return [](const GeneratedRow& a, const GeneratedRow& b) {
          return model::CompareSignedValues(a.number, b.number);
        };
      case kFourStateColumn:
        return [](const GeneratedRow& a, const GeneratedRow& b) {
          return model::CompareUnsignedValues(a.fourState, b.fourState);
        };
      default:
        return [](const GeneratedRow& a, const GeneratedRow& b) {
          return model::CompareUnsignedValues(a.flag, b.flag);
        };
    }
  }

  static std::string Describe(const GeneratedRow& row) {
    std::ostringstream out;
    out << "row " << row.id << (row.special ? " (special)" : "") << ": text "
        << model::Escaped(row.text) << ", number " << row.number << ", state " << row.fourState
        << ", flag " << row.flag;
    return out.str();
  }

  // The ids in the model's order (equal keys in the order of the rows given) and in the list's.
  static std::string ModelOrder(const std::vector<GeneratedRow>& rows, const RowCompare& compare,
                                bool ascending) {
    std::vector<GeneratedRow> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const GeneratedRow& a, const GeneratedRow& b) {
                       return ascending ? compare(a, b) < 0 : compare(a, b) > 0;
                     });
    std::ostringstream out;
    for (const GeneratedRow& row : sorted) out << ' ' << row.id;
    return out.str();
  }

  static std::string ListOrder(ListCtrl* list) {
    std::ostringstream out;
    for (int r = 0; r < list->GetItemCount(); ++r) out << ' ' << list->GetItemData(r, kIdColumn);
    return out.str();
  }

  // Reads the list back after a sort of column col and checks it against the model: every row
  // once, whole (its cells and its mark went along with it), and each row after the one before
  // in the model's order for the direction. Rows with equal keys may stand in any order.
  // Answers false (and reports) on the first disagreement.
  bool AgreesWithModel(ListCtrl* list, const std::vector<GeneratedRow>& rows, int col,
                       bool ascending, const std::string& what) {
    const RowCompare compare = CompareBy(col);
    std::vector<bool> seen(rows.size(), false);
    const GeneratedRow* previous = nullptr;
    for (int r = 0; r < list->GetItemCount(); ++r) {
      const int id = list->GetItemData(r, kIdColumn);
      if (id < 0 || id >= static_cast<int>(rows.size()) || seen[id]) {
        ADD_FAILURE() << what << ": shown row " << r << " holds id " << id
                      << ", which is no row or stands twice";
        return false;
      }
      seen[id] = true;
      const GeneratedRow& row = rows[id];
      const bool whole = list->GetItemText(r, kTextColumn) == row.text &&
                         list->GetItemText(r, kNumberColumn) == row.numberText &&
                         list->GetItemData(r, kNumberColumn) == row.number &&
                         list->GetItemData(r, kFourStateColumn) == row.fourState &&
                         list->GetItemData(r, kFlagColumn) == row.flag &&
                         list->GetItemSpecial(r) == row.special;
      if (!whole) {
        ADD_FAILURE() << what << ": shown row " << r << " mixes the cells of " << Describe(row)
                      << " with others";
        return false;
      }
      if (previous != nullptr) {
        const int order = compare(*previous, row);
        if (ascending ? order > 0 : order < 0) {
          ADD_FAILURE() << what << ", " << (ascending ? "ascending" : "descending") << ": "
                        << Describe(row) << " is shown after " << Describe(*previous)
                        << ", the model puts it first; rows by id, the model's order "
                        << ModelOrder(rows, compare, ascending) << ", the list's "
                        << ListOrder(list);
          return false;
        }
      }
      previous = &row;
    }
    if (list->GetItemCount() != static_cast<int>(rows.size())) {
      ADD_FAILURE() << what << ": " << list->GetItemCount() << " rows shown of " << rows.size();
      return false;
    }
    return true;
  }

  // Generated lists sorted by header clicks on col: one to three clicks (ascending, then flipping
  // each time), sizes from none to past the introsort's recursion; the sort must agree with the
  // model every time.
  void CheckHeaderSorts(int col, bool fewKeys, uint32_t seed, int lists) {
    if (m_list == nullptr) m_list = MakeSortList();  // one list a test: they would overlap
    ListCtrl* list = m_list;
    ASSERT_NE(list, nullptr);
    std::mt19937 random(seed);
    for (int i = 0; i < lists; ++i) {
      const int count = random() % 10 == 0 ? 100 + static_cast<int>(random() % 400)
                                           : static_cast<int>(random() % 40);
      const std::vector<GeneratedRow> rows = MakeRows(random, count, fewKeys);
      Fill(list, rows);
      const int selection = count > 0 ? static_cast<int>(random() % count) : -1;
      list->SetCurSel(selection);
      const int clicks = 1 + static_cast<int>(random() % 3);
      for (int click = 0; click < clicks; ++click) {
        Click(HeaderPoint(list, col));
        const bool ascending = click % 2 == 0;
        std::ostringstream what;
        what << "list " << i << " (seed " << seed << ", " << count << " rows), column " << col
             << ", click " << click + 1;
        if (!AgreesWithModel(list, rows, col, ascending, what.str())) return;
        // The selection stays at its index, whatever row now stands there.
        ASSERT_EQ(list->GetCurSel(), selection) << what.str();
      }
    }
  }

  ListCtrl* m_list = nullptr;
};

}  // namespace

TEST_F(ListSortModelTest, TextColumnsSortAsTheModelOrdersTexts) {
  CheckHeaderSorts(kTextColumn, false, 101, 1500);
}

TEST_F(ListSortModelTest, ValueAndNumericColumnsSortAsTheModelOrdersNumbers) {
  for (int col : {kNumberColumn, kFourStateColumn, kFlagColumn}) {
    CheckHeaderSorts(col, false, 202 + static_cast<uint32_t>(col), 800);
  }
}

TEST_F(ListSortModelTest, RowsWithEqualKeysStayWholeInEveryKindOfColumn) {
  for (int col : {kTextColumn, kNumberColumn, kFourStateColumn, kFlagColumn}) {
    CheckHeaderSorts(col, true, 303 + static_cast<uint32_t>(col), 800);
  }
}

namespace {

class ListDrawnFitTest : public ListTest {};

}  // namespace

// What the list draws in a cell too narrow for its text is what the model gives: each row holds
// a generated text in the narrow column and the model's answer in a wide column beside it, and
// the narrow cell's pixels must be those of the wide cell's start.
TEST_F(ListDrawnFitTest, CutCellsShowTheModelsText) {
  ITTFont* font = XFontCreate::GetDefaultFont();
  std::mt19937 random(5150);
  int failures = 0;
  for (int i = 0; i < 40 && failures < 5; ++i) {
    const int colwith = 12 + static_cast<int>(random() % 110);
    ListCtrl* list =
        MakeList("itemheight='16'", "<c caption='a' colwith='" + std::to_string(colwith) +
                                        "'/><c caption='b' colwith='400'/>");
    ASSERT_NE(list, nullptr);
    RECT narrow{};
    for (int r = 0; r < 8; ++r) {
      const std::string text = model::RandomGbkText(random, 1 + static_cast<int>(random() % 14));
      ASSERT_TRUE(list->InsertItem(r, text.c_str(), 0, false));
      ASSERT_TRUE(list->GetCellRect(r, 0, &narrow));
      bool shortened = false;
      const std::string expected =
          model::FitListText(font, text, narrow.right - narrow.left, &shortened);
      ASSERT_TRUE(list->SetItemText(r, 1, expected.c_str(), 0));
    }
    m_desktop->RenderAll();
    IEasel* easel = m_desktop->GetEasel();
    for (int r = 0; r < 8; ++r) {
      RECT wide{};
      ASSERT_TRUE(list->GetCellRect(r, 0, &narrow));
      ASSERT_TRUE(list->GetCellRect(r, 1, &wide));
      const char* reference = list->GetItemText(r, 1);
      ASSERT_LE(font->GetTextWidth(reference), wide.right - wide.left) << "the model's text fits";
      bool same = true;
      for (int y = narrow.top; y < narrow.bottom && same; ++y) {
        for (int x = 0; x < narrow.right - narrow.left && same; ++x) {
          same = easel->GetPixel(narrow.left + x, y) == easel->GetPixel(wide.left + x, y);
        }
      }
      if (!same) {
        ++failures;
        const std::string text = list->GetItemText(r, 0);
        bool shortened = false;
        ADD_FAILURE() << "text " << model::Escaped(text) << " in a cell "
                      << narrow.right - narrow.left << " pixels wide is not drawn as the model's "
                      << model::Escaped(list->GetItemText(r, 1)) << "; the list's cut is "
                      << model::Escaped(FitGbkText(font, text.c_str(), narrow.right - narrow.left,
                                                   &shortened));
      }
    }
    list->Release();
  }
}
