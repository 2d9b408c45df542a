// The clan battle page (the clans of the battle, their icons and states) and the battle notice
// dialog (the server's 1062, its text and token, and the accept and close buttons).
#include <string>
#include <utility>
#include <vector>

#include "SrcClient/Kinhall/dialogs/LClanBattleWnd.h"
#include "SrcClient/Kinhall/panel/ClanBattlePage.h"
#include "host/trellis/RichText.h"
#include "tests/panel/PanelFixture.h"
#include "tests/support/Gbk.h"
#include "widgets/ListCtrl.h"
#include "widgets/StaticBox.h"

namespace paneltest {
namespace {

using Payloads = std::vector<std::vector<uint8_t>>;

// One clan as a test describes it. BattleListPayload writes it as one 39-byte entry, and the row
// checks then compare the same values with what the list control shows. The icon is unsigned here
// so that values such as 0xFFFF can be written, though it is read back as a signed 16-bit index.
struct BattleClan {
  uint16_t icon;
  std::string name;  // GBK
  uint8_t state;
};

// A 1059 payload: a 9-byte header with the count at offset 6, then 39-byte entries.
std::vector<uint8_t> BattleListPayload(const std::vector<BattleClan>& clans) {
  Bytes b;
  // The count sits at offset 6 because the u32 and the u16 before it take six bytes; the last byte
  // completes the nine.
  b.U32(1).U16(2).U16(static_cast<uint16_t>(clans.size())).U8(1);
  uint32_t clanId = 900;
  // Ids run on from 900, so equal names or icons still belong to different clans. An entry is 4 +
  // 2 + 32 + 1 = 39 bytes.
  for (const BattleClan& c : clans) b.U32(clanId++).U16(c.icon).Text(c.name, 32).U8(c.state);
  return b;
}

// A 1062 payload: [token: u32][length: i16][text].
std::vector<uint8_t> Notice(uint32_t token, const std::string& text) {
  // The cast keeps the low 16 bits, so the length reads as negative once a text passes 32767
  // bytes. "abc" gives 4 + 2 + 3 = 9 bytes.
  return Bytes().U32(token).U16(static_cast<uint16_t>(text.size())).Raw(text);
}

// The lines of a view, each as its items' texts joined.
std::vector<std::string> ViewLines(StaticBox& view) {
  std::vector<std::string> lines;
  XItemContainer* container = view.GetContainer();
  for (int line = 0; line < container->GetLineCount(); ++line) {
    std::string text;
    for (int i = 0; i < container->GetItemCount(line); ++i) {
      // Items that are not text are skipped, but their line still counts. A view without lines
      // gives {}, while one line without text gives {""}; the malformed notice cases rely on that
      // difference.
      if (const XItemText* item = dynamic_cast<const XItemText*>(container->GetItem(line, i))) {
        text += item->GetText();
      }
    }
    lines.push_back(text);
  }
  return lines;
}

class BattlePageTest : public PanelTest {
 public:
  // The panel open on the member page of a loaded clan.
  void OpenPanel() {
    LoadClan({{kPlayer, "Me"}}, kPlayer);
    Toggle();
    ASSERT_TRUE(Panel().IsVisible());
    // Drops what loading and opening sent, so a test sees only the requests it causes itself.
    ClearSent();
  }
  ClanBattlePage& Page() { return *Control<ClanBattlePage>(10500); }
  ListCtrl& List() { return *Control<ListCtrl>(10502); }
};

TEST_F(BattlePageTest, TheTabAsksForTheBattleListAndShowsThePageWhenItArrives) {
  OpenPanel();
  ClickControl(10050);
  EXPECT_EQ(Sent(1059), (Payloads{{0}}));
  // The click only sends the request; the page waits for the answer before it shows.
  EXPECT_FALSE(Page().IsVisible());
  Deliver(1059, 0, BattleListPayload({{1, "A", 0}}));
  EXPECT_EQ(VisiblePage(), &Page());
  EXPECT_EQ(List().GetItemCount(), 1);
}

TEST_F(BattlePageTest, EachClanIsARowInListOrderWithItsIconAndItsState) {
  OpenPanel();
  // The icon count is the first index past the last icon, which makes it the smallest one that
  // must show no icon. The check below makes sure that index 5, used by a valid case, exists.
  const int outside = Module().GetIconCount();
  ASSERT_GT(outside, 5);
  struct Case {
    BattleClan clan;
    bool hasIcon;
    const char* state;  // UTF-8
  };
  // State 0 reads as not started and every other tried value (1, 2, 255) as started. As signed
  // 16-bit numbers 0xFFFF is -1 and 0x8000 is -32768, so both fall below the icon range, while
  // icon 0 is a valid one.
  const Case cases[] = {
      {{2, "Alpha", 0}, true, "未开始"},
      {{5, Gbk("凌云阁"), 1}, true, "已开始"},
      {{0, "Gamma", 2}, true, "已开始"},
      {{static_cast<uint16_t>(outside), "Delta", 0}, false, "未开始"},
      {{0xFFFF, "Epsilon", 255}, false, "已开始"},
      {{0x8000, "Zeta", 0}, false, "未开始"},
  };
  std::vector<BattleClan> clans;
  for (const Case& c : cases) clans.push_back(c.clan);
  Deliver(1059, 0, BattleListPayload(clans));
  ClickControl(10050);  // the list is held: the page shows at once
  ASSERT_EQ(VisiblePage(), &Page());
  ASSERT_EQ(List().GetItemCount(), static_cast<int>(clans.size()));
  for (int row = 0; row < List().GetItemCount(); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE(row);
    EXPECT_EQ(std::string(List().GetItemText(row, ClanBattlePage::kColumnName)), c.clan.name);
    IBitmap* expected = c.hasIcon ? Module().GetIcon(static_cast<int16_t>(c.clan.icon)) : nullptr;
    // Without this check a missing icon would make the expected value null, and an empty cell
    // would pass as correct.
    if (c.hasIcon) {
      ASSERT_NE(expected, nullptr);
    }
    EXPECT_EQ(List().GetItemBitmap(row, ClanBattlePage::kColumnIcon), expected);
    EXPECT_EQ(std::string(List().GetItemText(row, ClanBattlePage::kColumnState)), Gbk(c.state));
  }
}

TEST_F(BattlePageTest, EveryListWhileShownReplacesTheRowsAndAnEmptyListEmptiesThem) {
  OpenPanel();
  ClickControl(10050);
  Deliver(1059, 0, BattleListPayload({{1, "A", 0}, {2, "B", 0}, {3, "C", 1}}));
  // Sets a sort that the next list has to discard; otherwise new rows could come out in another
  // order than the server's.
  List().SortItems(ClanBattlePage::kColumnName, false);
  Deliver(1059, 0, BattleListPayload({{4, "D", 1}, {5, "E", 0}}));
  ASSERT_EQ(List().GetItemCount(), 2);
  EXPECT_EQ(std::string(List().GetItemText(0, 0)), "D");  // in list order, the sort forgotten
  EXPECT_EQ(std::string(List().GetItemText(1, 0)), "E");
  // Starts at 0, a real column, so the check for -1 (no sort column) fails if the call leaves it
  // untouched.
  int column = 0;
  bool ascending = false;
  List().GetSortState(&column, &ascending);
  EXPECT_EQ(column, -1);
  Deliver(1059, 0, BattleListPayload({}));
  EXPECT_EQ(List().GetItemCount(), 0);
  EXPECT_TRUE(Page().IsVisible());
}

TEST_F(BattlePageTest, ChoosingTheTabWhileThePageShowsAsksNothing) {
  OpenPanel();
  ClickControl(10050);
  Deliver(1059, 0, BattleListPayload({{1, "A", 0}}));
  ClearSent();
  // Held, the list would be asked again on every second request.
  for (int i = 0; i < 3; ++i) ClickControl(10050);
  EXPECT_TRUE(Sent(1059).empty());
  EXPECT_TRUE(Page().IsVisible());
}

TEST_F(BattlePageTest, AHiddenPageNoLongerListensAndAFailedListKeepsItHidden) {
  OpenPanel();
  ClickControl(10050);
  Deliver(1059, 1);  // refused: the page stops waiting
  // The page has stopped listening, so it stays hidden and without rows, yet the list itself is
  // kept. That is why the next click shows the page without another delivery.
  Deliver(1059, 0, BattleListPayload({{1, "A", 0}}));
  EXPECT_FALSE(Page().IsVisible());
  EXPECT_EQ(List().GetItemCount(), 0);

  ClickControl(10050);  // asked again, now held: shown
  ASSERT_TRUE(Page().IsVisible());
  ClickControl(10020);
  EXPECT_FALSE(Page().IsVisible());
  Deliver(1059, 0, BattleListPayload({{1, "A", 0}, {2, "B", 0}}));
  EXPECT_FALSE(Page().IsVisible());
  // Still the single row from when the page was last shown: the list of two did not touch the
  // hidden page.
  EXPECT_EQ(List().GetItemCount(), 1);
}

class BattleNoticeTest : public PanelTest {
 public:
  LClanBattleWnd& Dialog() { return *Windows().GetLClanBattleWnd(); }
  StaticBox& View() { return *Control<StaticBox>(100003); }
  // The conversion lines the dialog logged.
  size_t ConversionLines() {
    size_t n = 0;
    const std::string prefix = Gbk("消息转换错误 ");
    for (const sandbox::LogLine& line : host.Log().Lines()) {
      // The prefix must open the line and the class name may stand anywhere after it, so
      // conversion errors logged by others are not counted.
      if (line.text.compare(0, prefix.size(), prefix) == 0 &&
          line.text.find(",LClanBattleWnd") != std::string::npos) {
        ++n;
      }
    }
    return n;
  }
};

TEST_F(BattleNoticeTest, ANoticeOpensTheDialogAtItsPlaceAndAcceptSendsItsTokenAndCloses) {
  // The dialog listens from the start: no window needs to be open.
  Deliver(1062, 0, Notice(7, "abc"));
  ASSERT_TRUE(Dialog().IsVisible());
  EXPECT_EQ(Dialog().GetWindowRect().left, 250);
  EXPECT_EQ(Dialog().GetWindowRect().top, 190);
  EXPECT_EQ(ViewLines(View()), std::vector<std::string>{"abc"});
  EXPECT_FALSE(View().IsEnabled());
  EXPECT_EQ(ConversionLines(), 0u);

  ClickControl(100001);
  // The token goes back as four bytes, lowest first: 7 becomes 07 00 00 00.
  EXPECT_EQ(Sent(1062), (Payloads{{0x07, 0x00, 0x00, 0x00}}));
  EXPECT_FALSE(Dialog().IsVisible());
}

TEST_F(BattleNoticeTest, CloseAndEscapeSendNothing) {
  // Both rounds share one dialog, so the second also shows that a closed dialog opens again for a
  // new notice.
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "escape" : "close button");
    Deliver(1062, 0, Notice(9, "x"));
    ASSERT_TRUE(Dialog().IsVisible());
    if (escape) {
      PressEscape();
    } else {
      ClickControl(100002);
    }
    EXPECT_FALSE(Dialog().IsVisible());
    EXPECT_TRUE(Sent(1062).empty());
  }
}

TEST_F(BattleNoticeTest, ASecondNoticeReplacesTheFirstWhileOpen) {
  Deliver(1062, 0, Notice(7, "first"));
  // The high bit of this token is set and its four bytes all differ, so a sign error, a cut or a
  // wrong byte order would show in the answer.
  Deliver(1062, 0,
          Notice(0xA1B2C3D4, Gbk("<text color=\"255,0,0\">第二</text><br><text>行</text>")));
  ASSERT_TRUE(Dialog().IsVisible());
  EXPECT_EQ(ViewLines(View()), (std::vector<std::string>{Gbk("第二"), Gbk("行")}));
  const XItemText* red = dynamic_cast<const XItemText*>(View().GetContainer()->GetItem(0, 0));
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->GetColor().color, WPixel(255, 0, 0).color);
  ClickControl(100001);
  EXPECT_EQ(Sent(1062), (Payloads{{0xD4, 0xC3, 0xB2, 0xA1}}));
}

TEST_F(BattleNoticeTest, NoticesThatCannotBeShownOpenTheDialogEmptyAndAreNotAnswered) {
  struct Case {
    const char* what;
    std::vector<uint8_t> payload;
    std::vector<std::string> lines;
    Payloads answer;  // what accept sends; nothing, and a log line, for a notice not shown
  };
  const std::vector<uint8_t> bare = Bytes().U32(0x0102);
  // A notice is shown only if its length is not negative and fits the bytes that follow: 4 with
  // "abc" is refused, 2 shows "ab" and ignores the rest. Length 0 is valid and gives one empty
  // line. A zero byte ends the shown text, but the token is still answered.
  const Case cases[] = {
      {"empty", {}, {}, {}},
      {"three bytes", {1, 2, 3}, {}, {}},
      {"token only", bare, {}, {}},
      {"token and one length byte", Bytes().U32(0x0103).U8(3), {}, {}},
      {"negative length", Bytes().U32(0x0104).U16(0xFFFF).Raw("abc"), {}, {}},
      {"most negative length", Bytes().U32(0x0105).U16(0x8000).Raw("abc"), {}, {}},
      {"length past the end", Bytes().U32(0x0106).U16(4).Raw("abc"), {}, {}},
      {"zero length", Bytes().U32(0x0107).U16(0).Raw("abc"), {""}, {Bytes().U32(0x0107)}},
      {"length short of the end",
       Bytes().U32(0x0108).U16(2).Raw("abc"),
       {"ab"},
       {Bytes().U32(0x0108)}},
      {"text with a zero byte",
       Bytes().U32(0x0109).U16(3).Raw(std::string("a\0c", 3)),
       {"a"},
       {Bytes().U32(0x0109)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each one arrives while the dialog shows an answerable notice.
    Deliver(1062, 0, Notice(7, "old"));
    ASSERT_TRUE(Dialog().IsVisible());
    // The log keeps growing over the cases, so only the difference belongs to this one.
    const size_t linesBefore = ConversionLines();

    Deliver(1062, 0, c.payload);
    ASSERT_TRUE(Dialog().IsVisible());
    EXPECT_EQ(ViewLines(View()), c.lines) << "never the old notice's text";
    EXPECT_FALSE(View().IsEnabled());
    // An empty answer marks a notice that cannot be shown, which must log exactly one line; a
    // shown one logs none.
    EXPECT_EQ(ConversionLines() - linesBefore, c.answer.empty() ? 1u : 0u);
    // Removes the answer of the previous case, leaving only what this accept sends.
    ClearSent();
    ClickControl(100001);
    EXPECT_FALSE(Dialog().IsVisible());
    EXPECT_EQ(Sent(1062), c.answer) << "neither the old token nor one without its text";
  }
}

TEST_F(BattleNoticeTest,
       AFailedNoticeSilencesTheDialogUntilTheWindowsAreResetWhichForgetsTheToken) {
  Deliver(1062, 0, Notice(7, "old"));
  ClickControl(100002);
  Deliver(1062, 3);  // a refusal withdraws the dialog's listener
  // Arrives while nobody listens, so it is lost: token 8 is never shown or answered later.
  Deliver(1062, 0, Notice(8, "new"));
  EXPECT_FALSE(Dialog().IsVisible());

  Toggle();  // the window manager resets and closes the other windows: the dialog listens again
  // Token 7 outlived the close button; the reset clears it, so the short notice below cannot be
  // answered with it.
  EXPECT_EQ(Dialog().GetToken(), 0u);
  Deliver(1062, 0, {1, 2});  // too short for a token: nothing to show or answer
  ASSERT_TRUE(Dialog().IsVisible());
  EXPECT_TRUE(ViewLines(View()).empty());
  ClickControl(100001);
  EXPECT_TRUE(Sent(1062).empty());
  Deliver(1062, 0, Notice(9, "again"));
  ClickControl(100001);
  EXPECT_EQ(Sent(1062), (Payloads{{9, 0, 0, 0}}));
}

TEST_F(BattleNoticeTest, MarkupThatDoesNotParseIsShownAsPlainText) {
  // The first element is complete and only the second is left open, so showing the parsed part
  // alone would give "open". The whole string, tags included, must appear on one line instead.
  const std::string broken = "<text color=\"1,2,3\">open</text><text>";
  Deliver(1062, 0, Notice(7, broken + "x"));
  ASSERT_TRUE(Dialog().IsVisible());
  EXPECT_EQ(ViewLines(View()), std::vector<std::string>{broken + "x"});
}

}  // namespace
}  // namespace paneltest
