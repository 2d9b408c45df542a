// The tab button's two state sets (loading, switching, forced reloads) and the radio icon box in
// and out of its group, with clicks through the desktop.
#include <memory>

#include "tests/widgets/WidgetFixture.h"
#include "widgets/ControlFactory.h"
#include "widgets/RadioIconBox.h"
#include "widgets/TabButton.h"

namespace {

// Writes a 4 x 4 PNG of one colour and answers its path.
std::string WriteImage(const std::string& name, WPixel color) {
  IEasel* easel = IEasel::Create(4, 4);
  const RECT all{0, 0, 4, 4};
  easel->FillRect(&all, color);
  const std::string path = TestImagePath(name);
  // Not fatal, since a function that returns a value cannot use ASSERT; the path is answered
  // either way.
  EXPECT_TRUE(easel->SavePng(path.c_str()));
  easel->Release();
  return path;
}

// A missing bitmap gives a colour that is none of the eight constants below, so comparing with
// them fails instead of crashing.
WPixel ColorOf(const IBitmap* bitmap) { return bitmap ? bitmap->GetPixel(0, 0) : WPixel(1, 2, 3); }

class Clicks : public SlotHolder {
 public:
  int count = 0;
};

class CountClick final : public BasicConnection0 {
 public:
  // The counter object is also the connection's owner, so the link ends when either the button or
  // the counter goes.
  explicit CountClick(Clicks* c) : BasicConnection0(c), m_c(c) {}
  void Destroy() override { delete this; }
  void Invoke() override { ++m_c->count; }

 private:
  Clicks* m_c;
};

// One colour for each set and state, so a single pixel tells which image was loaded. The channels
// are multiples of 8 and lose nothing when cut to 5 or 6 bits.
const WPixel kActiveUp(248, 0, 0), kActiveDown(0, 248, 0), kActiveHover(0, 0, 248),
    kActiveDisable(248, 248, 0), kInactiveUp(0, 248, 248), kInactiveDown(248, 0, 248),
    kInactiveHover(128, 128, 128), kInactiveDisable(64, 64, 64);

class TabButtonTest : public WidgetTest {
 protected:
  // Writes the eight state images, then builds tab button 10020 through the control factory with
  // the given Active value. The file names are fixed, so a later WriteImage with the same name
  // replaces the file this button loaded from. The text colours differ between the two sets as
  // well. Answers null if the control is not a TabButton.
  TabButton* MakeTab(int active) {
    const std::string a = "upimg='" + WriteImage("a_up", kActiveUp) + "' downimg='" +
                          WriteImage("a_down", kActiveDown) + "' hoverimg='" +
                          WriteImage("a_hover", kActiveHover) + "' disableimg='" +
                          WriteImage("a_dis", kActiveDisable) + "'";
    m_inactiveUpPath = WriteImage("i_up", kInactiveUp);
    const std::string i = "upimg='" + m_inactiveUpPath + "' downimg='" +
                          WriteImage("i_down", kInactiveDown) + "' hoverimg='" +
                          WriteImage("i_hover", kInactiveHover) + "' disableimg='" +
                          WriteImage("i_dis", kInactiveDisable) + "'";
    IResObject* node =
        Parse("<script><w><tabbutton id='10020' rect='10,10,60,20' Active='" +
              std::to_string(active) + "'><ActiveStatus " + a +
              " downforecolor='1,2,3' hoverforecolor='255,255,0' disableforecolor='7,8,9'/>"
              "<InActiveStatus " +
              i +
              " downforecolor='200,200,200' hoverforecolor='4,5,6' disableforecolor='10,11,12'/>"
              "</tabbutton></w></script>");
    EXPECT_TRUE(ControlFactory::CreateChildren(m_root, node, nullptr));
    return dynamic_cast<TabButton*>(m_root->FindWindowByID(10020));
  }
  std::string m_inactiveUpPath;
};

using RadioIconBoxTest = WidgetTest;

}  // namespace

TEST_F(TabButtonTest, LoadsBothSetsAndShowsTheChosenOne) {
  TabButton* tab = MakeTab(1);
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(tab->IsActive());
  EXPECT_EQ(tab->GetScriptId(), 10020);
  // The third part of '4,5,6': the inactive set is read from the script even while the active one
  // is shown.
  EXPECT_EQ(tab->GetInactiveSet().hoverColor[2], 6);
  EXPECT_EQ(ColorOf(tab->GetStateBitmap(kButtonUp)), kActiveUp);
  EXPECT_EQ(ColorOf(tab->GetStateBitmap(kButtonDown)), kActiveDown);
  EXPECT_EQ(ColorOf(tab->GetStateBitmap(kButtonHover)), kActiveHover);
  EXPECT_EQ(ColorOf(tab->GetStateBitmap(kButtonDisable)), kActiveDisable);
  EXPECT_EQ(tab->GetBitmap(), tab->GetStateBitmap(kButtonUp));
  EXPECT_EQ(tab->GetForeColor(), WPixel(255, 255, 0));  // active: the active hover colour
  EXPECT_EQ(tab->GetStateForeColor(kButtonDown), WPixel(1, 2, 3));
  EXPECT_EQ(tab->GetStateForeColor(kButtonDisable), WPixel(7, 8, 9));

  // The second argument forces a reload. It is not needed here, because the state really changes.
  tab->SetActive(false, false);
  EXPECT_FALSE(tab->IsActive());
  EXPECT_EQ(ColorOf(tab->GetStateBitmap(kButtonUp)), kInactiveUp);
  EXPECT_EQ(ColorOf(tab->GetStateBitmap(kButtonDisable)), kInactiveDisable);
  EXPECT_EQ(tab->GetForeColor(), WPixel(200, 200, 200));  // inactive: the inactive down colour
  EXPECT_EQ(tab->GetStateForeColor(kButtonHover), WPixel(4, 5, 6));
  // One use means the switch did not load the same image twice.
  EXPECT_EQ(CImageLoader::GetInstance()->GetUseCount(tab->GetStateBitmap(kButtonUp)), 1);

  // A disabled tab that changes sets must go on showing the disable image, now from the active
  // set, and not fall back to the up image.
  tab->SetEnabled(false);
  tab->SetActive(true, true);
  EXPECT_EQ(tab->GetBitmap(), tab->GetStateBitmap(kButtonDisable));
  EXPECT_FALSE(tab->LoadProperty(nullptr));
}

// The file's colour is changed behind the button's back, so the pixel shows whether a call went to
// the disk again. Asking for the state it already has leaves the old colour; the same call with
// force brings the new one.
TEST_F(TabButtonTest, ReloadsOnlyOnChangeOrForce) {
  TabButton* tab = MakeTab(0);
  ASSERT_EQ(ColorOf(tab->GetStateBitmap(kButtonUp)), kInactiveUp);
  WriteImage("i_up", WPixel(0, 0, 0));  // the file changes under the button
  tab->SetActive(false, false);         // no change, no force: nothing reloaded
  EXPECT_EQ(ColorOf(tab->GetStateBitmap(kButtonUp)), kInactiveUp);
  tab->SetActive(false, true);
  EXPECT_EQ(ColorOf(tab->GetStateBitmap(kButtonUp)), WPixel(0, 0, 0));
  // Still one use: the reload gave back the old bitmap and did not add a second use.
  EXPECT_EQ(CImageLoader::GetInstance()->GetUseCount(tab->GetStateBitmap(kButtonUp)), 1);
  WriteImage("i_up", kInactiveDown);
  tab->LoadAllImage();  // the toolkit's reload forces the chosen set again
  EXPECT_EQ(ColorOf(tab->GetStateBitmap(kButtonUp)), kInactiveDown);
}

TEST_F(RadioIconBoxTest, ReleaseSelectsExactlyOneBoxOfTheGroup) {
  IBitmap* icon = SolidBitmap(24, 24, WPixel(0, 248, 0));
  // Lives on the stack while the boxes belong to the window tree, so at the end of the test the
  // group goes first and has to unlink the boxes it still holds.
  RadioIconGroup group;
  std::vector<RadioIconBox*> boxes;
  // The boxes start at x = 100, 140 and 180, each 30 wide. A 24 x 24 icon plus 3 pixels on each
  // side is again 30 x 30, so SetIcon does not move them, and the clicks at x = 155 and 195 hit
  // the second and third.
  for (int i = 0; i < 3; ++i) {
    IResObject* node =
        Parse("<script><w><radioiconbox id='" + std::to_string(30 + i) + "' rect='" +
              std::to_string(100 + 40 * i) + ",100,30,30' SelectColor='248,0,0'/></w></script>");
    ASSERT_TRUE(ControlFactory::CreateChildren(m_root, node, nullptr));
    boxes.push_back(dynamic_cast<RadioIconBox*>(m_root->FindWindowByID(30 + i)));
    boxes.back()->SetIcon(icon);
    boxes.back()->SetGroup(&group);
  }
  boxes[1]->SetGroup(&group);  // already a member: once only
  EXPECT_EQ(group.GetCount(), 3);
  // One digit per box in creation order, so "010" means that only the middle one is selected.
  auto selection = [&] {
    std::string states;
    for (RadioIconBox* box : boxes) states += box->IsSelected() ? '1' : '0';
    return states;
  };
  EXPECT_EQ(selection(), "000");
  Click(POINT{155, 115});
  EXPECT_EQ(selection(), "010");
  EXPECT_EQ(group.GetSelected(), boxes[1]);
  Click(POINT{195, 115});
  EXPECT_EQ(selection(), "001");
  // The argument works the other way round from its name: within a group true changes nothing,
  // while false selects the box and clears the others.
  boxes[0]->SetSelected(true);  // in a group only a selection acts
  EXPECT_EQ(selection(), "001");
  boxes[0]->SetSelected(false);
  EXPECT_EQ(selection(), "100");
  group.Select(nullptr);
  EXPECT_EQ(selection(), "000");
  // The pointer still rests on the third box from the last click.
  EXPECT_EQ(m_desktop->GetCurrentCursor(), kCursorHand);

  // The frame of a selected box: select colour, inset by 2; the icon at (3, 3).
  boxes[2]->SetSelected(false);
  const RECT& rc = boxes[2]->GetWindowRect();
  EXPECT_EQ(PixelAt(rc.left + 2, rc.top + 10), WPixel(248, 0, 0));
  // The right and bottom edges are exclusive: the last pixel is at right - 1, and an inset of 2
  // puts the frame at right - 3. The frame is one pixel wide, so the icon begins at 3.
  EXPECT_EQ(PixelAt(rc.right - 3, rc.bottom - 3), WPixel(248, 0, 0));
  EXPECT_EQ(PixelAt(rc.left + 3, rc.top + 3), WPixel(0, 248, 0));
  EXPECT_NE(PixelAt(boxes[0]->GetWindowRect().left + 2, rc.top + 10), WPixel(248, 0, 0));

  // Boxes leave their group when they go, and a group that goes unlinks its boxes.
  boxes[2]->Release();
  // Release leaves the deletion for later; the box leaves its group when it is really destroyed,
  // so the queue has to be emptied before counting.
  m_desktop->FlushDeferred();
  EXPECT_EQ(group.GetCount(), 2);
  // The box that went was the selected one, and the group must not keep a pointer to it.
  EXPECT_EQ(group.GetSelected(), nullptr);
  {
    RadioIconGroup other;
    // Joining another group takes the box out of its old one, so the first count drops from 2 to
    // 1.
    boxes[0]->SetGroup(&other);
    EXPECT_EQ(group.GetCount(), 1);
    EXPECT_EQ(other.GetCount(), 1);
  }
  EXPECT_EQ(boxes[0]->GetGroup(), nullptr);
  CImageLoader::GetInstance()->FreeImage(icon);
}

// The box lies on top of the button, both centred on (130, 130), so the same click shows which of
// them takes the mouse: without an icon the button gets it, with one the box does.
TEST_F(RadioIconBoxTest, SizeFollowsTheIconAndEmptyBoxesLetClicksThrough) {
  IResObject* node = Parse(
      "<script><w><button id='40' rect='100,100,60,60'/>"
      "<radioiconbox id='41' rect='110,110,40,40'/></w></script>");
  ASSERT_TRUE(ControlFactory::CreateChildren(m_root, node, nullptr));
  auto* button = dynamic_cast<XButton*>(m_root->FindWindowByID(40));
  auto* box = dynamic_cast<RadioIconBox*>(m_root->FindWindowByID(41));
  ASSERT_TRUE(button && box);
  Clicks clicks;
  button->Clicked.connect(new CountClick(&clicks));
  // The default, since the script gives no SelectColor.
  EXPECT_EQ(box->GetSelectColor(), WPixel(200, 200, 20));

  box->SetIcon(nullptr);  // 30 x 30 around the old centre (130, 130)
  EXPECT_EQ(box->GetWindowRect().left, 115);
  EXPECT_EQ(box->GetWindowRect().top, 115);
  EXPECT_EQ(box->GetWidth(), 30);
  EXPECT_EQ(box->GetHeight(), 30);
  Click(POINT{130, 130});
  EXPECT_EQ(clicks.count, 1);  // through the box to the button
  EXPECT_FALSE(box->IsSelected());

  IBitmap* icon = SolidBitmap(10, 14, WPixel(0, 0, 248));
  box->SetIcon(icon);
  // Icon size plus 3 on each side: 10 + 6 = 16 and 14 + 6 = 20. The centre stays at 130, so the
  // left edge is 130 - 8 = 122.
  EXPECT_EQ(box->GetWidth(), 16);
  EXPECT_EQ(box->GetHeight(), 20);
  EXPECT_EQ(box->GetWindowRect().left, 122);
  Click(POINT{130, 130});
  // Unchanged: the box now takes the click and the button below does not see it.
  EXPECT_EQ(clicks.count, 1);
  EXPECT_TRUE(box->IsSelected());  // alone: the release selects it
  // Outside a group both values act, again reversed: true clears the selection. State 0 is the
  // selected one, as the next call shows.
  box->SetSelected(true);
  EXPECT_FALSE(box->IsSelected());
  box->SetState(0);
  EXPECT_TRUE(box->IsSelected());
  CImageLoader::GetInstance()->FreeImage(icon);
}
