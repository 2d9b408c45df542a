// The non-clan panel: the clans being founded (516) in four columns, the introduction of a chosen
// clan from the controller's list, support (518) with the controller's refusals, founding one's
// own clan (536), the two list modes, and what closes the panel.
#include <string>
#include <vector>

#include "SrcClient/Kinhall/panel/NonClanPanel.h"
#include "host/trellis/RichText.h"
#include "tests/panel/PanelFixture.h"
#include "tests/support/Gbk.h"
#include "widgets/ListCtrl.h"
#include "widgets/StaticBox.h"

namespace paneltest {
namespace {

using Payloads = std::vector<std::vector<uint8_t>>;

// One clan of the list as the tests write it. The texts have to fit the fixed widths that
// FoundingPayload gives them: 32 bytes for both names, 128 for the introduction and 20 for the
// time.
struct Founding {
  uint32_t clanId;
  std::string name;  // GBK
  std::string introduction;
  std::string founder;
  uint32_t founderId;
  std::string time;
  uint16_t supporters;
  uint16_t icon;
};

// A 516 payload: key, count, entries of 224 bytes.
std::vector<uint8_t> FoundingPayload(uint32_t key, const std::vector<Founding>& clans) {
  Bytes b;
  b.U32(key).U32(static_cast<uint32_t>(clans.size()));
  for (const Founding& f : clans) {
    // Order and widths are the wire layout: 4 + 32 + 128 + 32 here and 4 + 20 + 2 + 2 on the next
    // line make the 224 bytes of an entry.
    b.U32(f.clanId).Text(f.name, 32).Text(f.introduction, 128).Text(f.founder, 32);
    b.U32(f.founderId).Text(f.time, 20).U16(f.supporters).U16(f.icon);
  }
  return b;
}

// The body of a 518 as the tests expect it: the clan id alone, in four bytes.
std::vector<uint8_t> U32Payload(uint32_t value) {
  Bytes b;
  b.U32(value);
  return b;
}

// The texts of a view's lines.
std::vector<std::string> ViewLines(StaticBox& view) {
  std::vector<std::string> lines;
  XItemContainer* container = view.GetContainer();
  for (int line = 0; line < container->GetLineCount(); ++line) {
    std::string text;
    for (int i = 0; i < container->GetItemCount(line); ++i) {
      // Items that are not text are passed over, but their line still gets an entry, so an index
      // into the result is the view's line number.
      if (const auto* item = dynamic_cast<const XItemText*>(container->GetItem(line, i))) {
        text += item->GetText();
      }
    }
    lines.push_back(text);
  }
  return lines;
}

// Gives null when the item is not a text. The callers use the result directly, so they must name a
// place that holds one.
const XItemText* ItemAt(StaticBox& view, int line, int index) {
  return dynamic_cast<const XItemText*>(view.GetContainer()->GetItem(line, index));
}

bool SameColour(WPixel a, WPixel b) { return a.color == b.color; }

// Tests for a player without a clan. The window is asked for with Toggle or by a server message,
// and becomes visible only when a 516 list arrives.
class NonClanPanelTest : public PanelTest {
 public:
  // With a clan id of 0 the clan window's toggle leads to this panel; the base constructor has
  // already started the module by then.
  NonClanPanelTest() { host.Player().SetClanId(0); }

  NonClanPanel& Window() { return *Windows().GetNonClanPanel(); }
  ListCtrl& Clans() { return *Control<ListCtrl>(40004); }
  StaticBox& Intro() { return *Control<StaticBox>(40006); }

  // The player toggles the clan window; the server answers with these clans.
  void OpenWith(const std::vector<Founding>& clans, uint32_t key = 0) {
    // Toggle only sends the request; it is the list delivered next that shows the panel. The panel
    // must be closed beforehand, or the toggle would not open it.
    Toggle();
    Deliver(516, 0, FoundingPayload(key, clans));
    ASSERT_TRUE(Window().IsVisible());
  }
  void ClickClanRow(int row) {
    RECT band{};
    ASSERT_TRUE(Clans().GetRowRect(row, &band)) << "row " << row << " is not in view";
    // The fixture's ClickRow works on the member page's list, so this panel's list needs its own;
    // the row has to be in view here too.
    Desktop().Click(POINT{band.left + 16, (band.top + band.bottom) / 2});
  }
};

// The tests rely on these details: the second introduction holds a word the text filter masks, and
// the third clan is founded by the player and has neither introduction nor time.
const std::vector<Founding> kClans = {
    {3001, Gbk("逍遥宫"), Gbk("逍遥宫只收志同道合之人。"), Gbk("萧逸尘"), 30001,
     "2013-05-05 19:42:10", 6, 5},
    {3002, Gbk("醉月居"), Gbk("醉月居里醉月眠，笨蛋勿入。"), Gbk("醉千杯"), 30002,
     "2013-12-31 23:59:59", 7, 8},
    {3003, Gbk("天机阁"), "", Gbk("沐天机"), PanelTest::kPlayer, "", 0, 10},
};

TEST_F(NonClanPanelTest, TheListIsAskedWithTheModeAndThePanelShowsAtItsPlaceWhenItComes) {
  // Mode 0: a player without a clan; mode 100: his clan is being founded (the server's 1033
  // says so and the controller opens the panel itself).
  const struct {
    uint32_t clanId;
    bool foundingAnswer;
    uint8_t mode;
  } cases[] = {{0, false, 0}, {501, true, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.mode});
    host.Player().SetClanId(c.clanId);
    // Drops the frames sent so far, so that the comparison with Sent(516) sees this round's
    // request alone.
    ClearSent();
    if (c.foundingAnswer) {
      Deliver(1033, 1, {100});
    } else {
      Toggle();
    }
    // The request's body is the mode as a single byte, 0 or 100.
    EXPECT_EQ(Sent(516), (Payloads{{c.mode}}));
    EXPECT_FALSE(Window().IsVisible()) << "hidden until the list comes";
    Deliver(516, 0, FoundingPayload(c.mode, kClans));
    ASSERT_TRUE(Window().IsVisible());
    EXPECT_EQ(Window().GetWindowRect().left, 200);
    EXPECT_EQ(Window().GetWindowRect().top, 100);
    EXPECT_EQ(Clans().GetItemCount(), 3);
    // The next round expects a hidden panel until its own list comes, so this one is closed first.
    Window().Close();
  }
}

TEST_F(NonClanPanelTest, EachClanFillsFourColumnsAndTheFoundersAndTheKeysRowsAreHighlighted) {
  OpenWith(kClans, 3002);
  ASSERT_EQ(Clans().GetItemCount(), 3);
  // Month, day and hour are padded with a blank to two places and the supporters to three, so
  // "05-05 19" reads as " 5", " 5" and "19". An empty time gives zeros.
  const char* const expected[3][4] = {
      {"逍遥宫", "萧逸尘", " 5月 5日19时", "  6人"},
      {"醉月居", "醉千杯", "12月31日23时", "  7人"},
      {"天机阁", "沐天机", " 0月 0日 0时", "  0人"},
  };
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) {
      EXPECT_EQ(Clans().GetItemText(row, col), Gbk(expected[row][col])) << row << "," << col;
    }
    EXPECT_EQ(static_cast<uint32_t>(Clans().GetItemData(row, 0)), kClans[row].clanId);
  }
  // The first clan is neither the key's nor the player's, so it stays plain.
  EXPECT_FALSE(Clans().GetItemSpecial(0));
  EXPECT_TRUE(Clans().GetItemSpecial(1)) << "its id is the list's key";
  EXPECT_TRUE(Clans().GetItemSpecial(2)) << "the player founded it";
}

TEST_F(NonClanPanelTest, FoundingTimesShowMonthDayAndHourInTwelveBytesAndSupportersInThree) {
  // In GBK each of the three unit characters takes two bytes, so three two-digit numbers make
  // exactly 12. "123月 1日 1" is 11 bytes long, and the next character would need two more, so it is
  // left out. "123月456日" takes 10, which leaves room for two of the digits of 789.
  const struct {
    const char* time;
    const char* shown;  // UTF-8
  } times[] = {
      {"2013-12-31 23:59:59", "12月31日23时"},
      {"2013-05-07 08:30:00", " 5月 7日 8时"},
      {" 2013-5-7   8:30:00", " 5月 7日 8时"},  // blanks as scanf takes them
      {"2013-05", " 5月 0日 0时"},              // what cannot be read stays 0
      {"2013/05/07 08:30:00", " 0月 0日 0时"},
      {"unreadable", " 0月 0日 0时"},
      {"", " 0月 0日 0时"},
      {"2013--5-1 0:0:0", "-5月 1日 0时"},
      // Three-digit numbers pass 12 bytes: the text is cut before the character that does not fit
      // whole, never inside it.
      {"2013-123-1 1:00:00", "123月 1日 1"},
      {"2013-123-456 789:0:0", "123月456日78"},
      {"2013-99999999999-1 1", "2147483647月"},  // beyond int: its limit, then cut
  };
  // Three places is a minimum width and not a limit: 65535 keeps its five digits.
  const struct {
    uint16_t count;
    const char* shown;
  } supporters[] = {{7, "  7人"}, {0, "  0人"}, {123, "123人"}, {65535, "65535人"}};
  std::vector<Founding> clans;
  for (size_t i = 0; i < std::size(times); ++i) {
    // The four counts repeat over the eleven times, so row 3 has 65535 and row 4 starts again with
    // 7.
    const uint16_t count = supporters[i % std::size(supporters)].count;
    clans.push_back({static_cast<uint32_t>(4000 + i), "c", "", "f", 1, times[i].time, count, 0});
  }
  OpenWith(clans);
  for (size_t i = 0; i < std::size(times); ++i) {
    SCOPED_TRACE(times[i].time);
    EXPECT_EQ(Clans().GetItemText(static_cast<int>(i), 2), Gbk(times[i].shown));
    EXPECT_EQ(Clans().GetItemText(static_cast<int>(i), 3),
              Gbk(supporters[i % std::size(supporters)].shown));
    // The supporter column is numeric: its cell carries the count, which a sort goes by.
    EXPECT_EQ(Clans().GetItemData(static_cast<int>(i), 3),
              supporters[i % std::size(supporters)].count);
  }
  EXPECT_TRUE(Clans().GetColumn(3)->numeric);
}

TEST_F(NonClanPanelTest, ChoosingARowShowsTheIntroductionFromTheListWithoutAskingTheServer) {
  OpenWith(kClans);
  // The list request is cleared away, so that an empty connection after the click proves that
  // nothing was sent for the introduction.
  ClearSent();
  ClickClanRow(1);
  EXPECT_EQ(Clans().GetCurSel(), 1);
  EXPECT_TRUE(host.Connection().Frames().empty()) << "the controller answers from its list";
  EXPECT_EQ(Intro().GetTitleText(), Gbk("醉月居"));
  EXPECT_EQ(Intro().GetTitleIcon(), Module().GetIcon(8));
  // The comparison before this would also hold for two null icons; this one makes sure that there
  // is an icon.
  EXPECT_NE(Intro().GetTitleIcon(), nullptr);
  // The filter masks the four GBK bytes of the word with four asterisks. The time is shown as the
  // server sent it, unlike the shortened one in the list's column.
  EXPECT_EQ(ViewLines(Intro()),
            (std::vector<std::string>{Gbk("创 建 者:醉千杯"), Gbk("创建时间:2013-12-31 23:59:59"),
                                      Gbk("介    绍:"), Gbk("醉月居里醉月眠，****勿入。"),
                                      Gbk("目前有支持者: 7")}));
  // The labels in their colours, the introduction's label bold.
  EXPECT_TRUE(SameColour(ItemAt(Intro(), 0, 0)->GetColor(), WPixel(255, 0, 0)));
  EXPECT_TRUE(SameColour(ItemAt(Intro(), 1, 0)->GetColor(), WPixel(0, 255, 0)));
  EXPECT_TRUE(SameColour(ItemAt(Intro(), 2, 0)->GetColor(), WPixel(0, 0, 200)));
  // Bold shows as a font other than that of the plain label one line above.
  EXPECT_NE(ItemAt(Intro(), 2, 0)->GetFont(), ItemAt(Intro(), 1, 0)->GetFont());
  EXPECT_TRUE(SameColour(ItemAt(Intro(), 4, 0)->GetColor(), WPixel(255, 255, 0)));

  // Another row replaces it.
  ClickClanRow(0);
  EXPECT_EQ(Intro().GetTitleText(), Gbk("逍遥宫"));
  EXPECT_EQ(ViewLines(Intro())[0], Gbk("创 建 者:萧逸尘"));
  // Still five lines, so the second introduction took the place of the first and was not added
  // below it.
  EXPECT_EQ(ViewLines(Intro()).size(), 5u);
  EXPECT_TRUE(host.Connection().Frames().empty());
}

TEST_F(NonClanPanelTest, TheLongestTextsShowWhole) {
  // Fifteen characters of two bytes each. A 31st byte could only be half a character.
  const std::string name = Gbk("风云际会天下英雄豪杰聚义堂总舵");  // 30 bytes
  // One byte less than the field's 32; the introduction's 127 and the time's 19 are chosen the
  // same way.
  const std::string founder(31, 'F');
  const std::string introduction = std::string(127, 'i');
  OpenWith({{3004, name, introduction, founder, 30004, std::string(19, '9'), 65535, 12}});
  ClickClanRow(0);
  EXPECT_EQ(Intro().GetTitleText(), name);
  const std::vector<std::string> lines = ViewLines(Intro());
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], Gbk("创 建 者:") + founder);
  EXPECT_EQ(lines[1], Gbk("创建时间:") + std::string(19, '9'));
  // The introduction wraps over lines; all of it is there, and the count after it.
  std::string shown;
  for (size_t i = 3; i + 1 < lines.size(); ++i) shown += lines[i];
  EXPECT_EQ(shown, introduction);
  EXPECT_EQ(lines.back(), Gbk("目前有支持者: 65535"));
}

TEST_F(NonClanPanelTest, AnIntroductionTheFilterLengthensKeepsTheMarkupAroundIt) {
  // Each 'x' becomes a six-byte mask: the filtered introduction fills its 511 bytes, and the
  // markup around it passes 512.
  host.Text().AddWord("x", Gbk("已屏蔽"));
  const std::string founder(31, 'F');
  OpenWith({{3004, "n", std::string(127, 'x'), founder, 30004, std::string(19, '9'), 65535, 12}});
  ClickClanRow(0);
  // The expected text is built from whole masks only: 85 of them make 510 bytes and another would
  // pass 511. The 127 masks together would need 762.
  std::string filtered;
  while (filtered.size() + Gbk("已屏蔽").size() <= 511) filtered += Gbk("已屏蔽");

  const std::vector<std::string> lines = ViewLines(Intro());
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], Gbk("创 建 者:") + founder);
  std::string shown;
  for (size_t i = 3; i + 1 < lines.size(); ++i) shown += lines[i];
  EXPECT_EQ(shown, filtered);
  EXPECT_EQ(lines.back(), Gbk("目前有支持者: 65535"));
  // Still markup to its end: the labels keep their colours (a plain fallback would not).
  const int last = static_cast<int>(lines.size()) - 1;
  EXPECT_TRUE(SameColour(ItemAt(Intro(), 0, 0)->GetColor(), WPixel(255, 0, 0)));
  EXPECT_TRUE(SameColour(ItemAt(Intro(), 2, 0)->GetColor(), WPixel(0, 0, 200)));
  // The introduction wraps, so the count's line is found from the end and not at the fixed index
  // 4.
  EXPECT_TRUE(SameColour(ItemAt(Intro(), last, 0)->GetColor(), WPixel(255, 255, 0)));
}

TEST_F(NonClanPanelTest, ServerTextsWithTagsOfTheirOwnShowAsPlainLines) {
  // Each case puts its tags into one field, or leaves a tag open, and expects that text to appear
  // literally with the same five lines around it.
  const struct {
    const char* what;
    std::string founder, time, introduction;
  } cases[] = {
      {"founder", Gbk("萧</text>逸尘"), "t", "i"},
      {"time", "f", "<text>", "i"},
      {"introduction", "f", "t", "<text color=\"1,2,3\">x</text>"},
      {"unterminated", "f", "t", "<text>open"},
  };
  std::vector<Founding> clans;
  for (const auto& c : cases) {
    // The ids run upwards from 3001 as the list grows, so no clan gets the id 0, whose row would
    // show nothing.
    clans.push_back({static_cast<uint32_t>(3001 + clans.size()), "n", c.introduction, c.founder, 1,
                     c.time, 2, 5});
  }
  OpenWith(clans);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    ClickClanRow(static_cast<int>(i));
    EXPECT_EQ(ViewLines(Intro()),
              (std::vector<std::string>{Gbk("创 建 者:") + cases[i].founder,
                                        Gbk("创建时间:") + cases[i].time, Gbk("介    绍:"),
                                        cases[i].introduction, Gbk("目前有支持者: 2")}));
    EXPECT_EQ(Intro().GetTitleText(), "n");
  }
}

TEST_F(NonClanPanelTest, ARowWithClanIdZeroAsksForNothing) {
  OpenWith({{0, "zero", "", "f", 1, "", 1, 0}, kClans[0]});
  // A proper clan is chosen first, so that there is an introduction for the click on the zero row
  // to clear.
  ClickClanRow(1);
  ASSERT_FALSE(ViewLines(Intro()).empty());
  ClearSent();
  ClickClanRow(0);
  EXPECT_EQ(Clans().GetCurSel(), 0);
  EXPECT_TRUE(Sent(516).empty()) << "a clan id of 0 would ask for the list";
  EXPECT_TRUE(ViewLines(Intro()).empty());
  EXPECT_EQ(Intro().GetTitleText(), "");
}

TEST_F(NonClanPanelTest, SupportSendsTheChosenClanAndCloses) {
  OpenWith(kClans);
  ClickControl(40007);  // nothing chosen
  EXPECT_TRUE(Sent(518).empty());
  EXPECT_TRUE(Window().IsVisible());
  ClickClanRow(1);
  ClickControl(40007);
  EXPECT_EQ(Sent(518), (Payloads{U32Payload(3002)}));
  // The choice outlives the closing and can still be read from the hidden panel.
  EXPECT_EQ(Window().GetChosenClan(), 3002u);
  EXPECT_FALSE(Window().IsVisible());
  EXPECT_TRUE(Notices().empty());
}

TEST_F(NonClanPanelTest, TheControllerRefusesTheFoundersOwnClanAndAClanNoLongerInItsList) {
  OpenWith(kClans);
  ClickClanRow(2);  // founded by the player
  ClickControl(40007);
  EXPECT_TRUE(Sent(518).empty());
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("您是该氏族的创建者")});
  EXPECT_FALSE(Window().IsVisible()) << "the panel closes after asking, refused or not";

  OpenWith(kClans);
  ClickClanRow(0);
  // Three bytes do not even fill the eight of key and count. The panel still has its chosen clan,
  // so support is asked for, and the controller no longer finds it.
  Deliver(516, 0, {1, 2, 3});  // a broken list: the controller's list is empty now
  ClickControl(40007);
  EXPECT_TRUE(Sent(518).empty());
  // The notice from the first half is still recorded, so only the latest one is compared.
  EXPECT_EQ(Notices().back(), Gbk("请重新选择"));
}

TEST_F(NonClanPanelTest, FoundSendsTheZeroByteAndThePanelStays) {
  OpenWith(kClans);
  ClickControl(40003);
  EXPECT_EQ(Sent(536), (Payloads{{0}}));
  EXPECT_TRUE(Window().IsVisible()) << "the founding dialog opens on the server's 514";
}

TEST_F(NonClanPanelTest, TheButtonsEscapeAnAnsweredInvitationAndTheEndOfFoundingCloseIt) {
  // Each case uses one way of closing; 0 or false leaves the other ways out.
  const struct {
    const char* what;
    int button;  // 0: none
    bool escape;
    uint16_t message;  // 0: none
  } cases[] = {
      {"close button", 40008, false, 0},
      {"close button 2", 40001, false, 0},
      {"escape", 0, true, 0},
      {"invitation answered", 0, false, 520},
      {"founding ended", 0, false, 1031},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Reopening works only because the round before left the panel closed.
    OpenWith(kClans);
    if (c.button) ClickControl(c.button);
    if (c.escape) PressEscape();
    if (c.message) Deliver(c.message, 0, {});
    EXPECT_FALSE(Window().IsVisible());
    // Closed, it no longer listens: a list that comes later does not show it.
    Deliver(516, 0, FoundingPayload(0, kClans));
    // The same list shows a panel that is waiting for it, so staying hidden means that this one
    // has stopped waiting.
    EXPECT_FALSE(Window().IsVisible());
  }
}

TEST_F(NonClanPanelTest, AFailedListKeepsThePanelHiddenUntilItIsOpenedAgain) {
  Toggle();
  // The body is a valid list, so the status of 2 alone makes this answer a failure.
  Deliver(516, 2, FoundingPayload(0, kClans));
  Deliver(516, 0, FoundingPayload(0, kClans));
  EXPECT_FALSE(Window().IsVisible()) << "the failure dropped the panel's listener";
  Toggle();  // still closed in the manager's eyes: opens and asks again
  Deliver(516, 0, FoundingPayload(0, kClans));
  EXPECT_TRUE(Window().IsVisible());
}

}  // namespace
}  // namespace paneltest
