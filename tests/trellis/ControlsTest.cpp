// Stock controls driven through the desktop: buttons, check boxes, scroll bars, edit boxes.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "host/trellis/Trellis.h"
#include "tests/support/Gbk.h"
#include "tests/trellis/TrellisTestSupport.h"

namespace {

// Counts how often a signal without arguments fires. Destroy deletes the object, so it has to be
// made with new, and the int it points to must exist whenever the signal fires.
class Counter0 final : public BasicConnection0 {
 public:
  explicit Counter0(int* count) : BasicConnection0(nullptr), m_count(count) {}
  void Destroy() override { delete this; }
  void Invoke() override { ++*m_count; }

 private:
  int* m_count;
};

// Keeps the signalled values in order, so a test can check the number and sequence of signals as
// well as the final state. Like Counter0 it deletes itself and borrows its target.
class Recorder1 final : public BasicConnection1 {
 public:
  explicit Recorder1(std::vector<uint32_t>* values) : BasicConnection1(nullptr), m_values(values) {}
  void Destroy() override { delete this; }
  void Invoke(uint32_t value) override { m_values->push_back(value); }

 private:
  std::vector<uint32_t>* m_values;
};

class ControlsTest : public TrellisTest {
 protected:
  // Moves the pointer to the point before pressing, so the desktop has seen it arrive there.
  // Release does the same, which makes a Press and a Release at different points a drag.
  void Press(POINT pt) {
    Desktop()->FeedMouseMove(pt);
    Desktop()->FeedMouseDown(kMouseButtonLeft, pt);
  }
  void Release(POINT pt) {
    Desktop()->FeedMouseMove(pt);
    Desktop()->FeedMouseUp(kMouseButtonLeft, pt);
  }
};

TEST_F(ControlsTest, ButtonClicksOnlyOnPressAndReleaseInside) {
  XMainWnd* main = AddWindow<XMainWnd>(Desktop(), Rect(0, 0, 300, 200));
  XButton* button = AddWindow<XButton>(main, Rect(10, 10, 60, 30));
  int clicks = 0;
  button->Clicked.connect(new Counter0(&clicks));
  const POINT inside{20, 20}, outside{500, 500};  // outside the main window too
  struct Case {
    const char* what;
    POINT press, release;
    int button;
    bool enabled;
    int clicks;
  };
  const Case cases[] = {
      {"press and release inside", inside, inside, kMouseButtonLeft, true, 1},
      {"released outside", inside, outside, kMouseButtonLeft, true, 0},
      {"pressed outside", outside, inside, kMouseButtonLeft, true, 0},
      {"right button", inside, inside, kMouseButtonRight, true, 0},
      {"disabled", inside, inside, kMouseButtonLeft, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The button and its counter are shared by the cases, so the count starts again from 0 for
    // each.
    clicks = 0;
    button->SetEnabled(c.enabled);
    // Fed step by step rather than through Press and Release, which use the left button, because
    // one case needs the right one.
    Desktop()->FeedMouseMove(c.press);
    Desktop()->FeedMouseDown(c.button, c.press);
    Desktop()->FeedMouseMove(c.release);
    Desktop()->FeedMouseUp(c.button, c.release);
    EXPECT_EQ(clicks, c.clicks);
  }
  // Keyboard activation while focused.
  button->SetEnabled(true);
  clicks = 0;
  button->SetFocus();
  // The key press alone makes the click; no key release is fed.
  Desktop()->FeedKeyDown(VK_RETURN);
  EXPECT_EQ(clicks, 1);
  // The "released outside" case moved the held pointer from (20,20) to (500,500), which would have
  // shifted the window had the press reached it as a drag.
  EXPECT_EQ(main->GetWindowRect().left, 0) << "pressing a button never drags its window";
}

TEST_F(ControlsTest, ButtonShowsTheImageAndColourOfItsState) {
  CImageLoader* loader = CImageLoader::GetInstance();
  IBitmap* images[kButtonStates];
  // The pictures are compared by pointer alone, so one pixel each is enough.
  for (int i = 0; i < kButtonStates; ++i) images[i] = loader->CreateImage(1, 1, nullptr);
  XButton* button = AddWindow<XButton>(Desktop(), Rect(10, 10, 60, 30));
  for (int i = 0; i < kButtonStates; ++i) button->SetStateBitmap(i, images[i]);
  button->SetForeColor(WPixel(1, 2, 3));
  // The hover state alone gets a colour of its own, so the checks can tell it from the states that
  // fall back to the fore colour.
  button->SetStateForeColor(kButtonHover, WPixel(200, 0, 0));
  EXPECT_EQ(button->GetBitmap(), images[kButtonUp]);
  EXPECT_EQ(button->GetStateForeColor(kButtonUp), WPixel(1, 2, 3));
  EXPECT_EQ(button->GetStateForeColor(kButtonDown), WPixel(1, 2, 3)) << "unset: the fore colour";
  Desktop()->FeedMouseMove(POINT{20, 20});
  EXPECT_EQ(button->GetState(), kButtonHover);
  EXPECT_EQ(button->GetBitmap(), images[kButtonHover]);
  EXPECT_EQ(button->GetStateForeColor(kButtonHover), WPixel(200, 0, 0));
  Desktop()->FeedMouseDown(kMouseButtonLeft, POINT{20, 20});
  EXPECT_EQ(button->GetState(), kButtonDown);
  EXPECT_EQ(button->GetBitmap(), images[kButtonDown]);
  Desktop()->FeedMouseMove(POINT{200, 200});
  EXPECT_EQ(button->GetState(), kButtonUp) << "dragged off while pressed";
  // Ends the press before the button is disabled, so the last check starts from a button that is
  // not held.
  Desktop()->FeedMouseUp(kMouseButtonLeft, POINT{200, 200});
  button->SetEnabled(false);
  EXPECT_EQ(button->GetState(), kButtonDisable);

  // Taking the state images away also takes the shown one off the window (its owner may free it).
  for (int i = 0; i < kButtonStates; ++i) {
    loader->FreeImage(images[i]);
    button->SetStateBitmap(i, nullptr);
  }
  EXPECT_EQ(button->GetBitmap(), nullptr);
}

TEST_F(ControlsTest, CheckBoxTogglesOnClickAndReportsChanges) {
  XCheckBox* box = AddWindow<XCheckBox>(Desktop(), Rect(10, 10, 100, 30));
  std::vector<uint32_t> states;
  box->StateChanged.connect(new Recorder1(&states));
  Desktop()->Click(POINT{20, 20});
  Desktop()->Click(POINT{20, 20});
  // Any value but 0 is meant to count as checked: 5 is reported and stored as 1, which is why
  // SetCheck(1) after it changes nothing.
  box->SetCheck(5);
  box->SetCheck(1);  // no change, no signal
  Press(POINT{20, 20});
  Release(POINT{200, 200});  // released outside: no toggle
  EXPECT_EQ(states, (std::vector<uint32_t>{1, 0, 1}));
  EXPECT_EQ(box->GetCheck(), 1);
}

TEST_F(ControlsTest, ScrollBarKeepsItsPositionInsideTheRange) {
  XScrollBar* bar = AddWindow<XScrollBar>(Desktop(), Rect(0, 0, 16, 200));
  std::vector<uint32_t> moves;
  bar->PosChanged.connect(new Recorder1(&moves));
  bar->SetScrollRange(0, 10);
  bar->SetVisibleCount(4);
  struct Step {
    const char* what;
    std::function<void()> act;
    int pos;
  };
  // The steps build on one another, so their order matters: each expected position starts from the
  // one before. A page is the visible count, so page down goes from 1 to 5 and page up from 10 to
  // 6.
  const Step steps[] = {
      {"line down", [&] { bar->LineDown(); }, 1},
      {"page down", [&] { bar->PageDown(); }, 5},
      {"past the end", [&] { bar->SetScrollPos(99); }, 10},
      {"page up", [&] { bar->PageUp(); }, 6},
      {"line step 3 up",
       [&] {
         bar->SetLineStep(3);
         bar->LineUp();
       },
       3},
      {"before the start", [&] { bar->LineUp(); }, 0},
      {"range shrinks below the position",
       [&] {
         // This step signals twice, 8 for the move and 5 when the new range pulls the position
         // back, so the eight steps give nine signals.
         bar->SetScrollPos(8);
         bar->SetScrollRange(0, 5);
       },
       5},
      {"maximum below minimum", [&] { bar->SetScrollRange(7, 2); }, 7},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(bar->GetScrollPos(), step.pos) << step.what;
  }
  // A maximum below the minimum is raised to it, so the range (7,2) becomes the single position 7.
  EXPECT_EQ(bar->GetMaxRange(), 7);
  EXPECT_EQ(moves, (std::vector<uint32_t>{1, 5, 10, 6, 3, 0, 8, 5, 7}))
      << "one signal per change, none when the position stays";
}

// A script may give any line step and page: a step past either end stops at that end.
TEST_F(ControlsTest, ScrollBarStepsOfAnySizeStopAtTheEnds) {
  XScrollBar* bar = AddWindow<XScrollBar>(Desktop(), Rect(0, 0, 16, 200));
  bar->SetScrollRange(-100, 100);
  bar->SetScrollPos(-100);
  // These steps do not fit plain int arithmetic: -100 minus INT_MAX lies 99 below INT_MIN, and 100
  // plus INT_MAX is above INT_MAX. A wrapped sum would throw the position to the wrong end.
  bar->SetLineStep(INT_MAX);
  bar->SetVisibleCount(INT_MAX);
  bar->LineUp();
  EXPECT_EQ(bar->GetScrollPos(), -100) << "a line up from the start";
  bar->PageUp();
  EXPECT_EQ(bar->GetScrollPos(), -100) << "a page up from the start";
  bar->LineDown();
  EXPECT_EQ(bar->GetScrollPos(), 100) << "a line down";
  bar->PageDown();
  EXPECT_EQ(bar->GetScrollPos(), 100) << "a page down from the end";

  // Over the widest range the thumb still sits at the end it shows, and drags to the other.
  bar->SetVisibleCount(1);
  // The length of this range is 2^32 - 1, more than an int holds, so thumb placement and dragging
  // are tested with a span that needs a wider type.
  bar->SetScrollRange(INT_MIN, INT_MAX);
  bar->SetScrollPos(INT_MAX);
  const RECT thumb = bar->GetThumbRect();
  EXPECT_EQ(thumb.bottom, bar->GetDownButtonRect().top);
  // Takes hold 2 pixels below the thumb's top and drags to the top of the bar, past the start of
  // the track, so the position must stop at the minimum.
  Press(POINT{8, thumb.top + 2});
  Desktop()->FeedMouseMove(POINT{8, 2});
  Release(POINT{8, 2});
  EXPECT_EQ(bar->GetScrollPos(), INT_MIN);
  // The thumb has moved, so its rectangle is read again; the earlier one would make the press miss
  // it.
  Press(POINT{8, bar->GetThumbRect().top + 2});
  Desktop()->FeedMouseMove(POINT{8, 198});
  Release(POINT{8, 198});
  EXPECT_EQ(bar->GetScrollPos(), INT_MAX);
}

TEST_F(ControlsTest, ScrollBarAnswersClicksDragsAndTheWheel) {
  XScrollBar* bar = AddWindow<XScrollBar>(Desktop(), Rect(100, 0, 116, 216));
  // Sets the length of the end buttons: in a bar 216 high they take 0 to 16 and 200 to 216,
  // leaving a track of 184. The thumb gets 184 * 100 / (100 + 100) = 92 of it.
  bar->SetSize(16);
  bar->SetScrollRange(0, 100);
  bar->SetVisibleCount(100);  // thumb half of the 184-pixel track
  const RECT up = bar->GetUpButtonRect(), down = bar->GetDownButtonRect();
  EXPECT_EQ(up.bottom, 16);
  EXPECT_EQ(down.top, 200);
  EXPECT_EQ(bar->GetThumbRect().bottom - bar->GetThumbRect().top, 92);

  Desktop()->Click(POINT{108, 8});
  EXPECT_EQ(bar->GetScrollPos(), 0) << "already at the top";
  Desktop()->Click(POINT{108, 208});
  EXPECT_EQ(bar->GetScrollPos(), 1);
  // A click on the track moves by a page of 100, so 1 + 100 stops at 100. The thumb then covers
  // 108 to 200, which puts the next click at 20 above it.
  Desktop()->Click(POINT{108, 190});  // track below the thumb
  EXPECT_EQ(bar->GetScrollPos(), 100);
  Desktop()->Click(POINT{108, 20});  // track above the thumb
  EXPECT_EQ(bar->GetScrollPos(), 0);

  // Drag the thumb by half its free travel (92 pixels): half the range.
  const RECT thumb = bar->GetThumbRect();
  // Both points carry the same 5-pixel grip, so the thumb itself travels 46 of its 92 free pixels:
  // 46 * 100 / 92 = 50.
  Press(POINT{108, thumb.top + 5});
  Desktop()->FeedMouseMove(POINT{150, thumb.top + 5 + 46});  // sideways off the bar still drags
  Release(POINT{150, thumb.top + 5 + 46});
  EXPECT_EQ(bar->GetScrollPos(), 50);

  // A negative wheel value scrolls down, one line of 1 for each notch: 50 + 3 = 53, and 2 notches
  // the other way give 51.
  Desktop()->FeedMouseWheel(-3, POINT{108, 100});
  EXPECT_EQ(bar->GetScrollPos(), 53);
  Desktop()->FeedMouseWheel(2, POINT{108, 100});
  EXPECT_EQ(bar->GetScrollPos(), 51);
}

// Gives the edit tests a focused single-line box. The base SetUp runs first, before the desktop is
// used, and the focus is what brings the typed characters and keys to the box.
class EditTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    m_edit = AddWindow<XEdit>(Desktop(), Rect(10, 10, 300, 30));
    m_edit->SetFocus();
  }
  void Type(const std::string& bytes) {
    // Goes byte by byte, so a GBK character arrives as two separate inputs. The bytes are read as
    // unsigned because a signed char would turn those from 0x80 up into negative codes.
    for (unsigned char c : bytes) Desktop()->FeedChar(c);
  }
  void Key(unsigned key, unsigned modifiers = 0) { Desktop()->FeedKeyDown(key, modifiers); }
  std::string Text() const { return m_edit->GetWindowTextA(); }

  XEdit* m_edit = nullptr;
};

TEST_F(EditTest, TypingGbkFillsUpToTheByteLimitAndNeverHalfACharacter) {
  // The limit counts bytes: "ab" and the first character take 4, the second would make 6 and is
  // dropped whole, and "c" still fits as the fifth.
  m_edit->SetMaxLen(5);
  Type("ab");
  Type(Gbk("氏族"));  // 2 bytes fit, the second character would pass 5
  Type("c");
  EXPECT_EQ(Text(), "ab" + Gbk("氏") + "c");
  Type("d");
  EXPECT_EQ(Text().size(), 5u);
  EXPECT_EQ(m_edit->GetCaretPos(), 5);

  // A lead byte followed by a byte that cannot trail is dropped, the byte stands alone.
  m_edit->SetMaxLen(0);
  m_edit->SetText("");
  // GBK trail bytes start at 0x40 and "5" is 0x35, so it cannot complete the character begun by
  // D6.
  Type("\xD6");
  Type("5");
  EXPECT_EQ(Text(), "5");
  // Control characters are not text.
  Type("\t\r\x7F");
  EXPECT_EQ(Text(), "5");
}

TEST_F(EditTest, DeletionRemovesWholeCharacters) {
  // "中" is D6 D0: its trail byte is also a lead byte, so the text cannot be read backwards.
  const std::string zhong = Gbk("中");
  struct Case {
    const char* what;
    std::string text;
    int caret;
    unsigned key;
    std::string expected;
  };
  // Carets are byte offsets, so 4 stands after two Chinese characters. In D6 D0 D6 D0 a backspace
  // there must find the last character's start at 2, which takes a scan from the beginning of the
  // text.
  const Case cases[] = {
      {"backspace after two Chinese characters", zhong + zhong, 4, VK_BACK, zhong},
      {"backspace after Latin then Chinese", "a" + zhong, 3, VK_BACK, "a"},
      {"backspace after Chinese then Latin", zhong + "a", 3, VK_BACK, zhong},
      {"backspace at the start", zhong, 0, VK_BACK, zhong},
      {"delete before a Chinese character", "a" + zhong + "b", 1, VK_DELETE, "ab"},
      {"delete at the end", "ab", 2, VK_DELETE, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_edit->SetText(c.text.c_str());
    // Set after the text, since SetText moves the caret to the end. Equal ends make a plain caret
    // without a selection.
    m_edit->SetSel(c.caret, c.caret);
    Key(c.key);
    EXPECT_EQ(Text(), c.expected);
  }
  // Caret keys step over whole characters too.
  m_edit->SetText((zhong + zhong).c_str());
  // SetText left the caret at 4, so one step left passes both bytes of the last character and
  // lands on 2.
  Key(VK_LEFT);
  EXPECT_EQ(m_edit->GetCaretPos(), 2);
  Key(VK_HOME);
  Key(VK_RIGHT);
  EXPECT_EQ(m_edit->GetCaretPos(), 2);
  m_edit->SetSel(1, 3);  // inside characters: snapped to their starts
  EXPECT_EQ(m_edit->GetSelStart(), 0);
  EXPECT_EQ(m_edit->GetSelEnd(), 2);
}

TEST_F(EditTest, SelectionIsReplacedAndLimitsApplyToTheResult) {
  m_edit->SetText("hello");
  m_edit->doSelAll();
  EXPECT_EQ(m_edit->GetSelStart(), 0);
  EXPECT_EQ(m_edit->GetSelEnd(), 5);
  Type("X");
  EXPECT_EQ(Text(), "X");
  m_edit->SetText("abcdef");
  // Starting from the end, the two shifted steps select "ef", and the single backspace removes the
  // selection as a whole.
  Key(VK_LEFT, kMouseFlagShift);
  Key(VK_LEFT, kMouseFlagShift);
  Key(VK_BACK);
  EXPECT_EQ(Text(), "abcd");

  // A shorter limit cuts the text at a character boundary.
  m_edit->SetText(("ab" + Gbk("中文")).c_str());
  // The text is 6 bytes long and byte 5 falls inside the last character, so the cut goes back to
  // 4.
  m_edit->SetMaxLen(5);
  EXPECT_EQ(Text(), "ab" + Gbk("中"));
  // The limit also holds for text set by code, which is cut to fit rather than refused.
  m_edit->SetText("0123456789");
  EXPECT_EQ(Text(), "01234");
  m_edit->doSelAll();
  EXPECT_TRUE(m_edit->ReplaceSel("zz"));
  // Unlike SetText, ReplaceSel refuses a text that does not fit and changes nothing, so "zz"
  // remains. The first call replaced all 5 selected bytes, so the limit is measured on the result.
  EXPECT_FALSE(m_edit->ReplaceSel("1234")) << "5 bytes would become 6";
  EXPECT_EQ(Text(), "zz");
}

TEST_F(EditTest, ReadOnlyAndLineBreaks) {
  m_edit->SetText("abcd");
  m_edit->SetReadOnly(true);
  Type("x");
  Key(VK_BACK);
  EXPECT_EQ(Text(), "abcd");
  m_edit->SetReadOnly(false);

  Key(VK_RETURN);
  EXPECT_EQ(Text(), "abcd") << "a single-line box takes no line break";
  m_edit->SetMultiLine(true);
  Key(VK_RETURN);
  Type("ab");
  EXPECT_EQ(Text(), "abcd\nab");
  // The caret is at 7, column 2 of the second line, so moving up lands on offset 2 of the first.
  Key(VK_UP);
  EXPECT_EQ(m_edit->GetCaretPos(), 2) << "up keeps the column";
  Key(VK_END);
  EXPECT_EQ(m_edit->GetCaretPos(), 4);
  // From column 4 the second line is too short with its 2 bytes, so the caret stops at its end: 5
  // + 2 = 7.
  Key(VK_DOWN);
  EXPECT_EQ(m_edit->GetCaretPos(), 7);
}

TEST_F(EditTest, ClickPlacesTheCaretBetweenCharacters) {
  m_edit->SetText(Gbk("中文字").c_str());
  // The text starts 2 pixels inside; each character is 12 pixels wide.
  Desktop()->Click(POINT{10 + 2 + 13, 20});
  EXPECT_EQ(m_edit->GetCaretPos(), 2);
  Desktop()->Click(POINT{10 + 2 + 20, 20});
  EXPECT_EQ(m_edit->GetCaretPos(), 4);
  // Far to the right of the 36 pixels of text, a click puts the caret at the end, byte 6.
  Desktop()->Click(POINT{290, 20});
  EXPECT_EQ(m_edit->GetCaretPos(), 6);
}

}  // namespace
