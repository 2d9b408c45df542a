// Texts drawn on a bar must stay readable: a hovered menu item on the menu bar, a list's selected
// row on its selection box. The menu and the list make these text colours from the script's own
// colours (the hovered text from the fore colour, the selected row's as the complement of the box
// colour); each must have a contrast of at least 4.5:1 with its bar, by WCAG's relative luminance
// of the colours as the 5-6-5 surface shows them.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "host/trellis/Drawing.h"
#include "tests/panel/PanelFixture.h"
#include "widgets/ListCtrl.h"
#include "widgets/MenuCtrl.h"

namespace paneltest {
namespace {

constexpr double kMinimumContrast = 4.5;

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// WCAG's relative luminance of the colour a 5-6-5 pixel shows.
double Luminance(WPixel p) {
  return 0.2126 * Linear(p.Red()) + 0.7152 * Linear(p.Green()) + 0.0722 * Linear(p.Blue());
}

double Contrast(WPixel a, WPixel b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

WPixel Fields(int red, int green, int blue) {
  return WPixel(static_cast<uint16_t>((red << 11) | (green << 5) | blue));
}

// A hovered menu item's text: per 5-6-5 field of the fore colour, (255 - field) >> 1, cut to the
// field's width.
WPixel HoveredText(WPixel fore) {
  return Fields(((255 - fore.Red5()) >> 1) & 0x1F, ((255 - fore.Green6()) >> 1) & 0x3F,
                ((255 - fore.Blue5()) >> 1) & 0x1F);
}

// A selected row's text: the bitwise complement of the box colour.
WPixel SelectedText(WPixel box) { return WPixel(static_cast<uint16_t>(~box.color)); }

// The box of a list without the global focus: every field at half.
WPixel HalfIntensity(WPixel box) {
  return Fields(box.Red5() >> 1, box.Green6() >> 1, box.Blue5() >> 1);
}

std::string Rgb(WPixel p) {
  return std::to_string(p.Red()) + "," + std::to_string(p.Green()) + "," + std::to_string(p.Blue());
}

template <class T>
void Collect(XWindow* window, std::vector<T*>& found) {
  if (T* control = dynamic_cast<T*>(window)) found.push_back(control);
  for (int i = 0; i < window->GetChildCount(); ++i) Collect(window->GetChild(i), found);
}

// The colours of a rectangle of the surface.
std::set<uint16_t> ColoursIn(XDesktop& desktop, const RECT& rect) {
  std::set<uint16_t> colours;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      colours.insert(desktop.GetEasel()->GetPixel(x, y).color);
    }
  }
  return colours;
}

using Readability = PanelTest;

TEST_F(Readability, EveryMenusHoveredTextStandsOutFromItsBar) {
  std::vector<MenuCtrl*> menus;
  Collect(&Desktop(), menus);
  std::set<int> ids;
  for (MenuCtrl* menu : menus) {
    ids.insert(menu->GetID());
    const WPixel text = HoveredText(menu->GetForeColor());
    EXPECT_GE(Contrast(text, menu->GetMenuBarColor()), kMinimumContrast)
        << "menu " << menu->GetID() << ": text " << Rgb(text) << " on bar "
        << Rgb(menu->GetMenuBarColor());
  }
  for (int id : {10211, 10212, 10213, 10214, 10218}) EXPECT_EQ(ids.count(id), 1u) << id;
}

TEST_F(Readability, EveryListsSelectedRowStandsOutFromItsBoxWithTheFocusOrWithout) {
  std::vector<ListCtrl*> lists;
  Collect(&Desktop(), lists);
  std::set<int> ids;
  for (ListCtrl* list : lists) {
    ids.insert(list->GetID());
    const WPixel box = list->GetColors().itemBox;
    const WPixel text = SelectedText(box);
    for (WPixel bar : {box, HalfIntensity(box)}) {
      EXPECT_GE(Contrast(text, bar), kMinimumContrast)
          << "list " << list->GetID() << ": text " << Rgb(text) << " on box " << Rgb(bar);
    }
  }
  EXPECT_EQ(ids.count(80003), 1u) << "the rights editor's list";
}

// The colours the rules above give are those drawn: the hovered item of the member menu shows its
// bar and its text colour, the selected row of the member list its box and its text colour.
TEST_F(Readability, TheHoveredItemAndTheSelectedRowAreDrawnInTheseColours) {
  LoadClan({{kPlayer, "Me"}, {20001, "Other"}}, kPlayer);
  Toggle();
  ASSERT_TRUE(Panel().IsVisible());
  ClickRow(RowOf(20001), kMouseButtonRight);
  MenuCtrl& menu = Menu(10211);
  ASSERT_TRUE(menu.IsVisible());
  RECT item{};
  ASSERT_TRUE(menu.GetItemRect(0, &item));
  Desktop().FeedMouseMove(POINT{item.left + 18, (item.top + item.bottom) / 2});
  Desktop().RenderAll();
  const std::set<uint16_t> hovered = ColoursIn(Desktop(), item);
  EXPECT_EQ(hovered.count(menu.GetMenuBarColor().color), 1u);
  EXPECT_EQ(hovered.count(HoveredText(menu.GetForeColor()).color), 1u);

  PressEscape();  // the menu goes; the row stays selected
  ASSERT_FALSE(menu.IsVisible());
  RECT row{};
  ASSERT_TRUE(MemberList().GetRowRect(RowOf(20001), &row));
  Desktop().RenderAll();
  const WPixel box = MemberList().GetColors().itemBox;
  const std::set<uint16_t> selected = ColoursIn(Desktop(), row);
  EXPECT_TRUE(selected.count(box.color) == 1 || selected.count(HalfIntensity(box).color) == 1);
  EXPECT_EQ(selected.count(SelectedText(box).color), 1u);
}

}  // namespace
}  // namespace paneltest
