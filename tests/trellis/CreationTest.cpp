// Windows made from script nodes: stock types, stock properties, module-built windows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/trellis/Trellis.h"
#include "tests/support/Gbk.h"
#include "tests/trellis/TrellisTestSupport.h"

namespace {

// These tests build windows from small XML scripts and read the outcome back through getters. Node
// picks an element by its id, and CreateXWindow turns it into a window, given a parent, an id and
// optionally a ready-made window to fill. A null parent puts the window on the desktop, and an id
// of -1 keeps the id written in the node. CreateStockProperty is the narrower route: it applies
// the attributes to an existing window and leaves the adding to the caller.
class CreationTest : public TrellisTest {};

// A node can name its type by its tag or by its type attribute, and the table mixes both. Node 11
// has a tag that is no stock type, so type="window" alone decides. Node 13 matters because
// "staticbox" begins with the stock keyword "static": its null result shows that the whole word
// has to match.
TEST_F(CreationTest, EveryStockTypeByTypeOrName) {
  const std::string xml = R"(<script>
    <MainWnd id="1"/>
    <GeneralMainWnd id="2"/>
    <x id="3" type="window"/>
    <button id="4"/>
    <x id="5" type="static"/>
    <x id="6" type="edit"/>
    <x id="7" type="CheckBox"/>
    <x id="8" type="scrollbar"/>
    <image id="9"/>
    <itemcontainer id="10"/>
    <ClanPage id="11" type="window"/>
    <listctrl id="12"/>
    <x id="13" type="staticbox"/>
    <x id="14" type=""/>
  </script>)";
  struct Case {
    int id;
    int type;  // -1: not a stock type
  };
  const Case cases[] = {
      {1, kWindowTypeMain},
      {2, kWindowTypeGeneralMain},
      {3, kWindowTypeWindow},
      {4, kWindowTypeButton},
      {5, kWindowTypeStatic},
      {6, kWindowTypeEdit},
      {7, kWindowTypeCheckBox},
      {8, kWindowTypeScrollBar},
      {9, kWindowTypeImage},
      {10, kWindowTypeItemContainer},
      {11, kWindowTypeWindow},
      {12, -1},
      {13, -1},
      {14, -1},
  };
  // Windows built in earlier passes are not released here and pile up on the desktop, so every
  // pass compares with a count taken just before creation. The trace adds the node's id to a
  // failure message, which would otherwise not tell which row broke.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    IResObject* node = Node(xml, c.id);
    ASSERT_NE(node, nullptr);
    const int before = Desktop()->GetChildCount();
    XWindow* window = CTrellisHelper::CreateXWindow(nullptr, node, -1, nullptr);
    // A refused type must leave nothing half-built behind, hence the unchanged child count. The
    // continue also keeps the checks below from dereferencing the null result.
    if (c.type < 0) {
      EXPECT_EQ(window, nullptr);
      EXPECT_EQ(Desktop()->GetChildCount(), before);
      continue;
    }
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWindowType(), c.type);
    EXPECT_EQ(window->GetID(), c.id);
    EXPECT_EQ(window->GetParent(), Desktop());
    EXPECT_EQ(Desktop()->GetChild(Desktop()->GetChildCount() - 1), window) << "added on top";
    // The window hands back the very node it was built from; the addresses are compared, not the
    // contents.
    EXPECT_EQ(window->GetResObject(), node);
  }
  // A null node is refused even when an id is supplied.
  EXPECT_EQ(CTrellisHelper::CreateXWindow(nullptr, nullptr, 1, nullptr), nullptr);
}

TEST_F(CreationTest, StockPropertiesOfEveryWindow) {
  const std::string xml = R"(<script>
    <MainWnd id="100" rect="100,50,400,300" caption="氏族" movable="0">
      <button id="101" rect="10,20,60,24" caption="确定" forecolor="255,245,200"
              bgcolor="10,20,30" alpha="128" mask="1" visible="0" enabled="0"
              fontsize="16" fontbold="1" transparent="1" cursor="0"/>
    </MainWnd>
  </script>)";
  // The node is kept because the button's node is taken from it later as its first child.
  IResObject* mainNode = Node(xml, 100);
  XWindow* main = CTrellisHelper::CreateXWindow(nullptr, mainNode, 186, nullptr);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->GetID(), 186) << "the given id wins over the node's";
  EXPECT_EQ(main->GetWindowRect().left, 100);
  // A script rect is left, top, width, height, while a window rect holds edges: top 50 plus height
  // 300 gives bottom 350.
  EXPECT_EQ(main->GetWindowRect().bottom, 350);
  EXPECT_EQ(main->GetWindowTextA(), Gbk("氏族"));
  // DesktopTest drags a main window without any setup, so movable="0" really has to switch
  // something off here.
  EXPECT_FALSE(main->IsMovable());
  EXPECT_TRUE(main->IsVisible());
  EXPECT_EQ(main->GetChildCount(), 0) << "children are left to the caller";

  // Passing main as the parent is what links the two windows; building the outer node did not
  // descend into this one.
  XWindow* button = CTrellisHelper::CreateXWindow(main, mainNode->GetChild(0), -1, nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetParent(), main);
  EXPECT_EQ(button->GetID(), 101);
  // The parent's corner (100,50) is added to the script's 10,20, giving 110 and 70. Width 60 and
  // height 24 then give right 170 and bottom 94.
  const RECT& r = button->GetWindowRect();
  EXPECT_EQ(r.left, 110) << "positions are relative to the parent";
  EXPECT_EQ(r.top, 70);
  EXPECT_EQ(r.right, 170);
  EXPECT_EQ(r.bottom, 94);
  EXPECT_EQ(button->GetWindowTextA(), Gbk("确定"));
  EXPECT_EQ(button->GetForeColor(), WPixel(255, 245, 200));
  // Having a background colour is a state of its own, so it is checked apart from the colour
  // value.
  EXPECT_TRUE(button->HasBackColor());
  EXPECT_EQ(button->GetBackColor(), WPixel(10, 20, 30));
  EXPECT_EQ(button->GetAlpha(), 128);
  EXPECT_TRUE(button->IsMask());
  EXPECT_FALSE(button->IsVisible());
  EXPECT_FALSE(button->IsEnabled());
  EXPECT_TRUE(button->IsTransparent());
  // A button shows the hand unless told otherwise, so cursor="0" must count as a given value and
  // not as a missing attribute.
  EXPECT_EQ(button->GetCursorShape(), kCursorNormal) << "the script overrides the hand";
  // Size and boldness come from two attributes but end up in one font object, which must exist
  // before it is read.
  ASSERT_NE(button->GetFont(), nullptr);
  EXPECT_EQ(button->GetFont()->GetSize(), 16);
  EXPECT_TRUE(button->GetFont()->IsBold());
}

// Attributes that only one window class understands. dynamic_cast gives null both when creation
// fails and when the wrong class is built, so a single assertion per control covers both.
TEST_F(CreationTest, ClassPropertiesOfStockControls) {
  const std::string xml = R"(<script>
    <edit id="1" rect="0,0,100,20" maxlen="4" multiline="1" readonly="1" caption="abcdef"/>
    <scrollbar id="2" rect="0,0,16,100" style="0" size="12" range="5,50" linestep="3"/>
    <checkbox id="3" checked="1"/>
    <static id="4" align="2"/>
    <button id="5" downforecolor="1,2,3" hoverforecolor="4,5,6" disableforecolor="7,8,9"/>
    <GeneralMainWnd id="6" titleheight="24"/>
    <itemcontainer id="7" margin="6" autowrap="0"/>
  </script>)";
  auto* edit =
      dynamic_cast<XEdit*>(CTrellisHelper::CreateXWindow(nullptr, Node(xml, 1), -1, nullptr));
  ASSERT_NE(edit, nullptr);
  // The limit must also hold for the caption from the same node: "abcdef" with maxlen 4 leaves
  // four characters.
  EXPECT_EQ(edit->GetMaxLen(), 4);
  EXPECT_TRUE(edit->IsMultiLine());
  EXPECT_TRUE(edit->IsReadOnly());
  EXPECT_STREQ(edit->GetWindowTextA(), "abcd") << "the caption is cut to the limit";

  auto* bar =
      dynamic_cast<XScrollBar*>(CTrellisHelper::CreateXWindow(nullptr, Node(xml, 2), -1, nullptr));
  ASSERT_NE(bar, nullptr);
  // The rect is 16 wide and 100 tall, yet the bar is horizontal: the style attribute decides, not
  // the shape.
  EXPECT_EQ(bar->GetStyle(), kScrollHorizontal);
  EXPECT_EQ(bar->GetSize(), 12);
  EXPECT_EQ(bar->GetMinRange(), 5);
  EXPECT_EQ(bar->GetMaxRange(), 50);
  // No position is scripted. Zero would lie outside the range 5 to 50, so the bar starts at its
  // minimum.
  EXPECT_EQ(bar->GetScrollPos(), 5);
  EXPECT_EQ(bar->GetLineStep(), 3);

  auto* box =
      dynamic_cast<XCheckBox*>(CTrellisHelper::CreateXWindow(nullptr, Node(xml, 3), -1, nullptr));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetCheck(), 1);

  auto* label =
      dynamic_cast<XStatic*>(CTrellisHelper::CreateXWindow(nullptr, Node(xml, 4), -1, nullptr));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetAlign(), kAlignRight);

  auto* button =
      dynamic_cast<XButton*>(CTrellisHelper::CreateXWindow(nullptr, Node(xml, 5), -1, nullptr));
  ASSERT_NE(button, nullptr);
  // All nine colour components differ, so states or channels that were swapped would show up.
  EXPECT_EQ(button->GetStateForeColor(kButtonDown), WPixel(1, 2, 3));
  EXPECT_EQ(button->GetStateForeColor(kButtonHover), WPixel(4, 5, 6));
  EXPECT_EQ(button->GetStateForeColor(kButtonDisable), WPixel(7, 8, 9));

  auto* main = dynamic_cast<XGeneralMainWnd*>(
      CTrellisHelper::CreateXWindow(nullptr, Node(xml, 6), -1, nullptr));
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->GetTitleHeight(), 24);

  auto* container = dynamic_cast<XItemContainer*>(
      CTrellisHelper::CreateXWindow(nullptr, Node(xml, 7), -1, nullptr));
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->GetMargin(), 6);
  EXPECT_FALSE(container->GetAutoWrap());
}

// The module's own window classes are built by the toolkit from their nodes.
class ModuleWindow : public XGeneralMainWnd {
 public:
  using XGeneralMainWnd::XGeneralMainWnd;
  // A number past kWindowTypeUser belongs to the module; the toolkit has no keyword for it, as
  // GetTypeKeyword confirms below.
  int GetWindowType() const override { return kWindowTypeUser + 1; }
};

// Two routes for a window the module made itself. When a window is passed in, the node's unknown
// type is no obstacle, although the same call without one returns null for types that are not
// stock.
TEST_F(CreationTest, GivenWindowIsBuiltFromTheNode) {
  const std::string xml = R"(<script>
    <ClanPanel id="10000" type="unknown-to-the-toolkit" rect="5,6,105,56" caption="x"/>
  </script>)";
  XMainWnd* parent = AddWindow<XMainWnd>(Desktop(), Rect(100, 100, 500, 500));
  auto* window = new ModuleWindow(nullptr);
  // The window was constructed without a parent; this call attaches it, applies the attributes and
  // returns the same pointer.
  EXPECT_EQ(CTrellisHelper::CreateXWindow(parent, Node(xml, 10000), 186, window), window);
  EXPECT_EQ(window->GetParent(), parent);
  EXPECT_EQ(parent->GetChild(0), window);
  EXPECT_EQ(window->GetID(), 186);
  // The parent's left edge 100 plus the script's 5.
  EXPECT_EQ(window->GetWindowRect().left, 105);
  EXPECT_EQ(window->GetWindowType(), kWindowTypeUser + 1);

  // The factory's order for module controls: parent, stock properties, then AddWindow.
  auto* control = new ModuleWindow(parent);
  // The parent has to be known before the properties are applied, because the rect is resolved
  // against it: top 6 becomes 106.
  control->SetParent(parent);
  EXPECT_TRUE(CTrellisHelper::CreateStockProperty(control, Node(xml, 10000), -1));
  parent->AddWindow(control);
  EXPECT_EQ(control->GetID(), 10000);
  EXPECT_EQ(control->GetWindowRect().top, 106);
  // The first window and the control, each listed once.
  EXPECT_EQ(parent->GetChildCount(), 2);
  // A missing window or a missing node is reported by false.
  EXPECT_FALSE(CTrellisHelper::CreateStockProperty(nullptr, Node(xml, 10000), -1));
  EXPECT_FALSE(CTrellisHelper::CreateStockProperty(control, nullptr, -1));
  EXPECT_EQ(CTrellisHelper::GetTypeKeyword(kWindowTypeUser + 1), nullptr);
  EXPECT_STREQ(CTrellisHelper::GetTypeKeyword(kWindowTypeEdit), "edit");
}

TEST_F(CreationTest, AbsurdScriptRectanglesAreKeptWithinTheDesktopRange) {
  const std::string xml = R"(<script>
    <window id="1" rect="1,-2147483648,2147483647,2147483647"/>
  </script>)";
  // The parent sits at (100,100), so its offset is added to values that are already at the limits
  // of int.
  XMainWnd* parent = AddWindow<XMainWnd>(Desktop(), Rect(100, 100, 500, 500));
  XWindow* window = CTrellisHelper::CreateXWindow(parent, Node(xml, 1), -1, nullptr);
  ASSERT_NE(window, nullptr);
  const RECT& r = window->GetWindowRect();
  EXPECT_EQ(r.left, 101);
  // Top is 100 - 2147483648, far below the range, and is cut to -(2^24). Right is cut to 2^24 in
  // the same way.
  EXPECT_EQ(r.top, -(1 << 24));
  EXPECT_EQ(r.right, 1 << 24);
  // Bottom is worked out from the uncut top: 100 - 2147483648 + 2147483647 = 99, which needs no
  // cutting. The LL suffixes keep this sum out of int.
  EXPECT_EQ(r.bottom, 100 - 2147483648LL + 2147483647LL);  // the height lands back inside
  window->MoveWindow(10, 10);  // and the window still moves without overflowing
  EXPECT_EQ(window->GetWindowRect().left, 111);
}

// A title strip is laid out below the window's top: its height is cut as rectangles are, so that
// drawing the title cannot overflow.
TEST_F(CreationTest, AHugeTitleHeightIsCutAsScriptRectanglesAre) {
  const std::string xml = R"(<script>
    <GeneralMainWnd id="1" rect="10,10,200,100" caption="Title" titleheight="2147483647"/>
  </script>)";
  auto* main = dynamic_cast<XGeneralMainWnd*>(
      CTrellisHelper::CreateXWindow(Desktop(), Node(xml, 1), -1, nullptr));
  ASSERT_NE(main, nullptr);
  // Without the cut, adding 2147483647 to the window's top of 10 would overflow an int.
  EXPECT_EQ(main->GetTitleHeight(), kMaxScriptCoordinate);
  main->SetVisible(true);
  // No expectation follows directly: the step is there to run the drawing code with the title at
  // its largest height.
  Desktop()->RenderAll();
  // The setter cuts at the lower end too, so a negative height becomes 0.
  main->SetTitleHeight(-5);
  EXPECT_EQ(main->GetTitleHeight(), 0);
}

TEST_F(CreationTest, ScriptImagesAreLoadedAndFreedWithTheWindow) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::string root =
      ::testing::TempDir() + "trellis_script_images_" + std::to_string(::getpid());
  std::error_code ignored;  // an existing folder is fine
  std::filesystem::create_directory(root, ignored);
  IEasel* easel = IEasel::Create(4, 3);
  // Only up.png and skin.png are written; missing.png stays absent on purpose.
  ASSERT_TRUE(easel->SavePng((root + "/up.png").c_str()));
  ASSERT_TRUE(easel->SavePng((root + "/skin.png").c_str()));
  easel->Release();
  CImageLoader* loader = CImageLoader::GetInstance();
  // The script names its images relative to this root, so it must be set before the button is
  // created.
  loader->SetDataRoot(root.c_str());
  const std::string xml = R"(<script>
    <button id="1" bitmap="skin.png" upimg="up.png" downimg="up.png" hoverimg="missing.png"/>
  </script>)";
  auto* button =
      dynamic_cast<XButton*>(CTrellisHelper::CreateXWindow(nullptr, Node(xml, 1), -1, nullptr));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->GetStateBitmap(kButtonUp), nullptr);
  // Both states name the same file and share one bitmap, which is counted once for each state: 2.
  EXPECT_EQ(button->GetStateBitmap(kButtonUp), button->GetStateBitmap(kButtonDown));
  EXPECT_EQ(loader->GetUseCount(button->GetStateBitmap(kButtonUp)), 2);
  // An image that cannot be found leaves its state without a bitmap but does not stop the button
  // from being built.
  EXPECT_EQ(button->GetStateBitmap(kButtonHover), nullptr);
  EXPECT_STREQ(button->GetBitmapPath(), "skin.png");
  // Loading again frees what was loaded before.
  button->LoadAllImage();
  // If the old references were kept, the count would now be 4.
  EXPECT_EQ(loader->GetUseCount(button->GetStateBitmap(kButtonUp)), 2);
  button->Release();
  // The loader is a single shared instance, so a root left in place would reach later tests.
  loader->SetDataRoot("");
}

}  // namespace
