// Type-ahead in the list control: what the player types while the list has the focus selects the
// next row whose key text starts with it, Latin and Chinese names alike; a pause starts anew.
// And the GBK text matching it shares with the member search.
#include <string>
#include <vector>

#include "platform/win32/TestClock.h"
#include "tests/support/Gbk.h"
#include "tests/widgets/ListTestSupport.h"
#include "widgets/GbkMatch.h"

namespace {

class TypeAhead : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    SetTickCountForTesting(10000);
    list = MakeMemberList();
    AddRows(list, {"Bob", "alice", Gbk("张三"), "Anna", Gbk("张无忌"), Gbk("李四"), "amy"});
    list->SetFocus();
  }
  void TearDown() override {
    UseRealTickCount();
    ListTest::TearDown();
  }
  void Type(const std::string& gbk) {
    for (unsigned char c : gbk) m_desktop->FeedChar(c);
  }
  ListCtrl* list = nullptr;
};

TEST_F(TypeAhead, TypingSelectsTheNextRowThatStartsWithTheText) {
  Type("a");
  EXPECT_EQ(list->GetCurSel(), 1);  // "alice": Latin letters without case
  Type("n");
  EXPECT_EQ(list->GetCurSel(), 3);  // "an": "Anna"
  SetTickCountForTesting(10000 + ListCtrl::kTypeAheadPauseMs + 1);
  Type(Gbk("张"));  // a new text: the next row after "Anna" that starts so
  EXPECT_EQ(list->GetCurSel(), 4);
  SetTickCountForTesting(10000 + 2 * (ListCtrl::kTypeAheadPauseMs + 1));
  Type(Gbk("张"));  // again, after a pause: around to the first
  EXPECT_EQ(list->GetCurSel(), 2);
  Type(Gbk("无"));  // "张无": from the current row on
  EXPECT_EQ(list->GetCurSel(), 4);
  Type("x");  // nothing starts so: the selection stays
  EXPECT_EQ(list->GetCurSel(), 4);
}

TEST_F(TypeAhead, TheSameFirstCharacterAgainMovesOnAndWrapsAround) {
  const std::vector<int> rows = {1, 3, 6, 1};
  for (int expected : rows) {
    SetTickCountForTesting(GetTickCount() + ListCtrl::kTypeAheadPauseMs + 1);
    Type("a");
    EXPECT_EQ(list->GetCurSel(), expected);
  }
}

TEST_F(TypeAhead, ARowFarBelowIsScrolledIntoView) {
  std::vector<std::string> many;
  for (int i = 0; i < 200; ++i) many.push_back("m" + std::to_string(i));
  many.push_back("zeta");
  AddRows(list, many);
  Type("z");
  const int row = list->GetCurSel();
  ASSERT_EQ(std::string(list->GetItemText(row, 0)), "zeta");
  EXPECT_LE(list->GetScrollPos(), row);
  EXPECT_GT(list->GetScrollPos() + list->GetVisibleCount(), row);
}

TEST(GbkMatch, MatchesOnCharacterBoundariesAndFoldsLatinLetters) {
  struct Case {
    const char* text;
    const char* needle;
    bool contains;
    bool startsWith;
  };
  const Case cases[] = {
      {"张三丰", "三", true, false},   {"张三丰", "", true, true},
      {"张三丰", "张三", true, true},  {"张三丰", "四", false, false},
      {"Warrior", "rRi", true, false}, {"warrior", "WAR", true, true},
      {"ab", "abc", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GbkContainsFolded(Gbk(c.text), Gbk(c.needle)), c.contains)
        << c.text << "/" << c.needle;
    EXPECT_EQ(GbkStartsWithFolded(Gbk(c.text).c_str(), Gbk(c.needle)), c.startsWith)
        << c.text << "/" << c.needle;
  }
  // A Latin sign is never found in the trail byte of a double-byte character (0xB0 0x40 ends in
  // "@"), nor a character across two (0xC8 0xFD 0xB7 0xE1 holds 0xFD 0xB7 in its middle).
  EXPECT_FALSE(GbkContainsFolded(std::string("\xB0\x40", 2), "@"));
  EXPECT_FALSE(GbkContainsFolded(std::string("\xC8\xFD\xB7\xE1", 4), std::string("\xFD\xB7", 2)));
}

}  // namespace
