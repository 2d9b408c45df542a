// The control factory: toolkit first, then the module's five keywords, the skin values, the hook
// and where a failing child stops the creation.
#include <memory>
#include <string>
#include <vector>

#include "sandbox/host/ScriptNode.h"
#include "tests/widgets/WidgetFixture.h"
#include "widgets/ControlFactory.h"
#include "widgets/ListCtrl.h"
#include "widgets/MenuCtrl.h"
#include "widgets/RadioIconBox.h"
#include "widgets/StaticBox.h"
#include "widgets/TabButton.h"

namespace {

using ControlFactoryTest = WidgetTest;

// Counts 0 to 6 over and over, with a comma before each value but the first: nine values give
// "0,1,2,3,4,5,6,0,1". A count of zero gives an empty string.
std::string ParamList(int count) {
  std::string values;
  for (int i = 0; i < count; ++i) values += (i ? "," : "") + std::to_string(i % 7);
  return values;
}

// Remembers what it was offered and builds the children named in `claimed` itself.
class RecordingHook final : public IControlHook {
 public:
  explicit RecordingHook(std::vector<std::string> claimed) : m_claimed(std::move(claimed)) {}
  // Notes the child before deciding, so declined children are listed too. True tells the factory
  // that the child is finished; false leaves it to the factory. The page is made without its
  // script node, which lets a test tell it from a toolkit window.
  bool CreateCustom(XWindow* wnd, IResObject* child, const char*, int id) override {
    offered.push_back(child->GetName());
    offeredIds.push_back(id);
    for (const std::string& name : m_claimed) {
      if (name == child->GetName()) {
        XWindow* page = new XWindow(wnd);
        page->SetID(id);
        wnd->AddWindow(page);
        return true;
      }
    }
    return false;
  }
  // Filled in step with offeredIds: the same index is the same child.
  std::vector<std::string> offered;
  std::vector<int> offeredIds;

 private:
  std::vector<std::string> m_claimed;
};

}  // namespace

TEST_F(ControlFactoryTest, SampleWindowBuildsEveryControl) {
  IResObject* node = ParseFile("WidgetSample.xml", 500);
  ASSERT_NE(node, nullptr);
  XWindow* window = nullptr;
  // With no parent given the window goes on the desktop, and -1 means the id comes from the node,
  // here 500.
  ASSERT_TRUE(ControlFactory::CreateWindowTree(nullptr, nullptr, node, -1, GetDefaultControlHook(),
                                               &window));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetParent(), m_desktop);
  EXPECT_EQ(window->GetID(), 500);

  auto* list = dynamic_cast<ListCtrl*>(window->FindWindowByID(501));
  auto* menu = dynamic_cast<MenuCtrl*>(window->FindWindowByID(502));
  auto* tab = dynamic_cast<TabButton*>(window->FindWindowByID(503));
  auto* box = dynamic_cast<StaticBox*>(window->FindWindowByID(504));
  auto* radio = dynamic_cast<RadioIconBox*>(window->FindWindowByID(505));
  XWindow* button = window->FindWindowByID(506);
  // Each cast is null if the id is missing or a different class was built, so this one check
  // covers both before the pointers are used.
  ASSERT_TRUE(list && menu && tab && box && radio && button);

  // Stock properties first (positions relative to the window), then the control's own.
  EXPECT_EQ(list->GetWindowRect().left, 30);
  EXPECT_EQ(list->GetWindowRect().top, 30);
  EXPECT_EQ(list->GetColumnCount(), 4);
  EXPECT_EQ(list->GetItemHeight(), 18);
  EXPECT_EQ(list->GetColors().sortFore, WPixel(255, 0, 0));
  EXPECT_TRUE(list->GetSkin().IsSet());
  // Index 39 is the last of the forty values; it also shows that negative values are kept.
  EXPECT_EQ(list->GetSkin().Value(39), -4);
  EXPECT_EQ(menu->GetItemCount(), 2);
  EXPECT_FALSE(menu->IsVisible());
  // Two items of 18 pixels each and 4 more for the menu itself, 40 in total.
  EXPECT_EQ(menu->GetMenuHeight(), 2 * 18 + 4);
  EXPECT_TRUE(tab->IsActive());
  EXPECT_EQ(tab->GetScriptId(), 503);
  EXPECT_EQ(box->GetTitleHeight(), 20);
  EXPECT_EQ(box->GetTextColor(), WPixel(255, 255, 0));
  EXPECT_EQ(radio->GetSelectColor(), WPixel(255, 0, 0));
  EXPECT_EQ(button->GetWindowType(), kWindowTypeButton);
}

TEST_F(ControlFactoryTest, ToolkitTypeWinsOverModuleKeyword) {
  // The node is named like a module control but names a stock type: the toolkit makes it.
  IResObject* node = Parse(
      "<script><window id='1'><tabbutton id='2' type='button' rect='0,0,40,20'/>"
      "<listctrl id='3' type='static' rect='0,30,40,20'><c caption='a'/></listctrl>"
      "</window></script>");
  ASSERT_TRUE(ControlFactory::CreateChildren(m_root, node, GetDefaultControlHook()));
  XWindow* first = m_root->FindWindowByID(2);
  XWindow* second = m_root->FindWindowByID(3);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetWindowType(), kWindowTypeButton);
  // The type code describes the toolkit kind; the failed cast is what shows that no module class
  // was built.
  EXPECT_EQ(dynamic_cast<TabButton*>(first), nullptr);
  EXPECT_EQ(second->GetWindowType(), kWindowTypeStatic);
  EXPECT_EQ(dynamic_cast<ListCtrl*>(second), nullptr);
}

// Too few values are not an error: with 39, or with no paramlist at all, the control is made
// without a skin. Exactly 40 set the skin, and 41 make the creation fail. The same limits are
// tried on four kinds of control.
TEST_F(ControlFactoryTest, ParamListNeedsExactlyFortyValues) {
  struct Case {
    const char* control;
    int values;
    bool created;
    bool skinned;
  };
  const Case cases[] = {
      {"listctrl", 39, true, false},      {"listctrl", 40, true, true},
      {"listctrl", 41, false, false},     {"menu", 40, true, true},
      {"menu", 41, false, false},         {"staticbox", 40, true, true},
      {"staticbox", 41, false, false},    {"radioiconbox", 40, true, true},
      {"radioiconbox", 41, false, false}, {"radioiconbox", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " with " + std::to_string(c.values) + " values");
    const std::string name = c.control;
    // Zero leaves the attribute out altogether instead of writing an empty one.
    const std::string params = c.values ? " paramlist='" + ParamList(c.values) + "'" : "";
    // The col child is there for the list, which needs a column that can serve as its key; the
    // other controls get it as well to keep one script for all cases.
    IResObject* node = Parse("<script><window id='1'><" + name + " id='7' rect='0,0,100,80'" +
                             params + "><col caption='x'/></" + name + "></window></script>");
    // A fresh host for each case, so that looking up id 7 cannot find the control of the case
    // before.
    XWindow* host = new XWindow();
    m_root->AddWindow(host);
    EXPECT_EQ(ControlFactory::CreateChildren(host, node, nullptr), c.created);
    // A failed control stays in the window it was added to; the skin decides the rest.
    XWindow* control = host->FindWindowByID(7);
    ASSERT_NE(control, nullptr);
    // Stays false if none of the casts fits. Each class is asked separately for its own skin.
    bool skinned = false;
    if (auto* list = dynamic_cast<ListCtrl*>(control)) skinned = list->GetSkin().IsSet();
    if (auto* menu = dynamic_cast<MenuCtrl*>(control)) skinned = menu->GetSkin().IsSet();
    if (auto* box = dynamic_cast<StaticBox*>(control)) skinned = box->GetSkin().IsSet();
    if (auto* radio = dynamic_cast<RadioIconBox*>(control)) skinned = radio->GetSkin().IsSet();
    EXPECT_EQ(skinned, c.skinned);
    host->Release();
  }
}

// The forty values are valid, as the previous test shows; what is missing is the rect, and a skin
// cannot be applied to an empty rectangle.
TEST_F(ControlFactoryTest, SkinRefusedForAnEmptyWindowRectangle) {
  IResObject* node = Parse("<script><window id='1'><listctrl id='7' paramlist='" + ParamList(40) +
                           "'><c caption='x'/></listctrl></window></script>");
  EXPECT_FALSE(ControlFactory::CreateChildren(m_root, node, nullptr));
}

// The child has neither a name nor a type of its own, so the parent's type, staticbox, decides
// what is built.
TEST_F(ControlFactoryTest, EmptyChildNameTakesTheEnclosingType) {
  // XML has no empty element names, so this one tree is made of script nodes directly.
  sandbox::ScriptNode parent("window");
  parent.AddProperty("type", "staticbox");
  // The parent takes ownership of the child; the returned pointer is only for adding properties.
  sandbox::ScriptNode* child = parent.AddChild(std::make_unique<sandbox::ScriptNode>(""));
  child->AddProperty("id", "9");
  child->AddProperty("rect", "0,0,50,50");
  ASSERT_TRUE(ControlFactory::CreateChildren(m_root, &parent, nullptr));
  EXPECT_NE(dynamic_cast<StaticBox*>(m_root->FindWindowByID(9)), nullptr);

  // No name and no enclosing type: nothing to go by.
  sandbox::ScriptNode bare("window");
  bare.AddChild(std::make_unique<sandbox::ScriptNode>(""));
  EXPECT_FALSE(ControlFactory::CreateChildren(m_root, &bare, nullptr));
}

// Children are built in script order and creation stops at the first failure. Nothing is rolled
// back: 11 and 12 remain, 13 is never made and 14 is never reached.
TEST_F(ControlFactoryTest, UnknownKeywordStopsAtThatChild) {
  IResObject* node = Parse(
      "<script><window id='1'>"
      "<button id='11' rect='0,0,10,10'/><menu id='12' rect='0,0,10,10'/>"
      "<ListCtrl id='13' rect='0,0,10,10'/>"  // keywords are compared case-sensitively
      "<button id='14' rect='0,0,10,10'/></window></script>");
  EXPECT_FALSE(ControlFactory::CreateChildren(m_root, node, nullptr));
  EXPECT_NE(m_root->FindWindowByID(11), nullptr);
  EXPECT_NE(m_root->FindWindowByID(12), nullptr);
  EXPECT_EQ(m_root->FindWindowByID(13), nullptr);
  EXPECT_EQ(m_root->FindWindowByID(14), nullptr);
}

// Here the keyword is known, but the list rejects its own properties. That stops the creation just
// as an unknown keyword does, so button 6 is not built.
TEST_F(ControlFactoryTest, FailingLoadPropertyFailsTheWindow) {
  // A list whose only column is an image column has no key column.
  IResObject* node = Parse(
      "<script><window id='1'><listctrl id='5' rect='0,0,90,90'><c itemtype='1'/></listctrl>"
      "<button id='6'/></window></script>");
  EXPECT_FALSE(ControlFactory::CreateChildren(m_root, node, nullptr));
  EXPECT_EQ(m_root->FindWindowByID(6), nullptr);
}

TEST_F(ControlFactoryTest, HookIsAskedFirstAndMayClaimChildren) {
  IResObject* node = Parse(
      "<script><window id='1'><MemberPage id='20' type='window'/><button id='21'/>"
      "<ClanPage id='22' type='window'/></window></script>");
  // Claims only the first of the three children; the other two are offered to it and declined.
  RecordingHook hook({"MemberPage"});
  ASSERT_TRUE(ControlFactory::CreateChildren(m_root, node, &hook));
  // The button is in the list although the toolkit can build it: the hook is asked before the
  // toolkit and not just for names nobody else knows.
  EXPECT_EQ(hook.offered, (std::vector<std::string>{"MemberPage", "button", "ClanPage"}));
  EXPECT_EQ(hook.offeredIds, (std::vector<int>{20, 21, 22}));
  // The claimed child is the hook's plain window; the declined ones are the toolkit's.
  ASSERT_NE(m_root->FindWindowByID(20), nullptr);
  // MemberPage also has type='window', so the toolkit could have built it. The absent script node
  // shows that the hook did.
  EXPECT_EQ(m_root->FindWindowByID(20)->GetResObject(), nullptr);
  EXPECT_EQ(m_root->FindWindowByID(21)->GetWindowType(), kWindowTypeButton);
  EXPECT_NE(m_root->FindWindowByID(22)->GetResObject(), nullptr);
}

TEST_F(ControlFactoryTest, ToolkitWindowFailures) {
  IResObject* unknown = Parse("<script><listctrl id='3'/></script>");
  // Starts out non-null so that the check below proves a failed call resets the result.
  XWindow* created = m_root;
  EXPECT_FALSE(ControlFactory::CreateToolkitWindow(nullptr, nullptr, unknown, -1, &created));
  EXPECT_EQ(created, nullptr);
  // A missing node is refused by both creation calls, and a missing parent window by
  // CreateChildren.
  EXPECT_FALSE(ControlFactory::CreateToolkitWindow(m_root, nullptr, nullptr, -1));
  EXPECT_FALSE(ControlFactory::CreateWindowTree(m_root, nullptr, nullptr, -1, nullptr));
  EXPECT_FALSE(ControlFactory::CreateChildren(nullptr, unknown, nullptr));

  // A given window is built, with the given id or (-1) the node's own.
  IResObject* node = Parse("<script><window id='44' rect='5,5,20,20'/></script>");
  XWindow* mine = new XWindow();
  // The caller's window is used as it is: it comes back as the result, is added to the given
  // parent and, with -1, takes the node's id 44.
  ASSERT_TRUE(ControlFactory::CreateWindowTree(m_root, mine, node, -1, nullptr, &created));
  EXPECT_EQ(created, mine);
  EXPECT_EQ(mine->GetParent(), m_root);
  EXPECT_EQ(mine->GetID(), 44);
  XWindow* other = new XWindow();
  // The same node with an explicit id: 77 takes precedence over the node's 44.
  ASSERT_TRUE(ControlFactory::CreateToolkitWindow(m_root, other, node, 77));
  EXPECT_EQ(other->GetID(), 77);
}
