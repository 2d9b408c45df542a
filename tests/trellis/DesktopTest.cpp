// The desktop's input routing: hit testing, enter and exit, capture, focus, keys, dragging.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/trellis/Trellis.h"
#include "tests/trellis/TrellisTestSupport.h"

namespace {

using Log = std::vector<std::string>;

// Synthetic mouse and key input is fed to the desktop, and the tests check which window receives
// it. Recording windows write their events under their own names into one log, so a test can
// compare the exact order across windows, or use EventsOf to look at a single window. Other tests
// skip the log and read the desktop's hover, focus and capture windows or the resulting
// rectangles. The last ones cover the window tree itself: moving, removing and releasing windows,
// geometry and the text dump.
class DesktopTest : public TrellisTest {
 protected:
  // Builds a recording window at a rectangle in screen coordinates, even when the parent is not
  // the desktop. It is appended to the parent's children and so lies above the siblings added
  // earlier. The parent destroys it on release, so the returned pointer is valid only as long as
  // the window's ancestors are.
  RecordingWindow* Add(XWindow* parent, const char* name, const RECT& rc) {
    auto* window = new RecordingWindow(parent, name, &m_log);
    window->SetWindowPos(&rc);
    parent->AddWindow(window);
    return window;
  }

  // Shared by all windows made with Add, which is what makes the order of events between two
  // windows visible.
  Log m_log;
};

// A window whose transparency is switched from outside, like a window that is busy.
class SwitchableWindow : public XWindow {
 public:
  using XWindow::XWindow;
  // Answers from the flag on every call, so a test can flip it between two hit tests without
  // telling the desktop.
  bool IsTransparent() override { return transparent; }
  bool transparent = false;
};

// The windows overlap so that each rule decides at least one point: middle lies wholly over below,
// and middle has one child inside it and one reaching past its edge.
TEST_F(DesktopTest, HitTestFollowsZOrderVisibilityAndTransparency) {
  RecordingWindow* below = Add(Desktop(), "below", Rect(0, 0, 200, 200));
  // This class does not record, so Add cannot make it; the same steps are done by hand.
  auto* middle = new SwitchableWindow(Desktop());
  const RECT middleRect = Rect(50, 50, 150, 150);
  middle->SetWindowPos(&middleRect);
  Desktop()->AddWindow(middle);
  RecordingWindow* child = Add(middle, "child", Rect(60, 60, 80, 80));
  // It spans 140 to 180 but its parent ends at 150, so only the strip from 140 up to 150 can be
  // hit.
  RecordingWindow* outside = Add(middle, "outside", Rect(140, 140, 180, 180));  // sticks out

  struct Case {
    const char* what;
    POINT pt;
    XWindow* expected;
  };
  const auto check = [&](const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      EXPECT_EQ(Desktop()->GetWindowFromPoint(c.pt), c.expected) << c.what;
    }
  };
  // (100,100) lies in both below and middle, and the later one wins. (160,160) is inside the
  // rectangle of outside but not of middle, so the search never gets to the child and ends at
  // below. At x = 200 the right edge of below no longer counts, since edges are half-open.
  check({{"on the later sibling", POINT{100, 100}, middle},
         {"on its child", POINT{70, 70}, child},
         {"only the lower window", POINT{10, 10}, below},
         {"a child's part outside its parent takes no hit", POINT{160, 160}, below},
         {"the child's part inside", POINT{145, 145}, outside},
         {"off every window", POINT{300, 300}, nullptr},
         {"right and bottom edges are outside", POINT{200, 10}, nullptr}});

  // Transparency removes the whole subtree from hit testing, not just the window's own surface.
  middle->transparent = true;
  check({{"a transparent window lets the point through", POINT{100, 100}, below},
         {"and so do its children", POINT{70, 70}, below}});

  middle->transparent = false;
  // Hiding works differently from transparency in the parent: the point falls to middle, which is
  // still there behind the child.
  child->SetVisible(false);
  check({{"a hidden child takes no hit", POINT{70, 70}, middle}});

  // Below covers the whole of middle, so raising it takes every point that middle had.
  below->BringToTopLevel();
  check({{"brought to the top", POINT{100, 100}, below}});
}

TEST_F(DesktopTest, EnterAndExitFollowThePointerExitFirst) {
  Add(Desktop(), "a", Rect(0, 0, 50, 50));
  RecordingWindow* b = Add(Desktop(), "b", Rect(50, 0, 100, 50));
  Add(b, "c", Rect(60, 10, 70, 20));
  // The pointer goes a, a, b, c, back to b, then off every window. Two moves inside a give only
  // one enter.
  Desktop()->FeedMouseMove(POINT{10, 10});
  Desktop()->FeedMouseMove(POINT{20, 10});
  Desktop()->FeedMouseMove(POINT{55, 10});
  Desktop()->FeedMouseMove(POINT{65, 15});
  Desktop()->FeedMouseMove(POINT{55, 10});
  Desktop()->FeedMouseMove(POINT{500, 10});
  // Stepping into c makes b exit although c is b's child: only the window directly under the
  // pointer is entered. The last move leaves b and enters nothing.
  EXPECT_EQ(m_log, (Log{"a enter", "a move", "a move", "a exit", "b enter", "b move", "b exit",
                        "c enter", "c move", "c exit", "b enter", "b move", "b exit"}));
  EXPECT_EQ(Desktop()->GetHoverWindow(), nullptr);
}

TEST_F(DesktopTest, PressKeepsTheMouseUntilRelease) {
  RecordingWindow* a = Add(Desktop(), "a", Rect(0, 0, 50, 50));
  // Keeps the press with the window itself, so that moving with the button held does not start a
  // drag.
  a->SetMovable(false);
  Add(Desktop(), "b", Rect(50, 0, 100, 50));
  Desktop()->FeedMouseMove(POINT{10, 10});
  Desktop()->FeedMouseDown(kMouseButtonLeft, POINT{10, 10});
  EXPECT_TRUE(a->IsCapture());
  // The pointer is over b here, but b hears nothing while a holds the press.
  Desktop()->FeedMouseMove(POINT{60, 10});
  Desktop()->FeedMouseMove(POINT{20, 10});
  Desktop()->FeedMouseMove(POINT{60, 10});
  Desktop()->FeedMouseUp(kMouseButtonLeft, POINT{60, 10});
  EXPECT_FALSE(a->IsCapture());
  // Focus arrives before the press. While holding, a still sees enter and exit as the pointer
  // crosses its edge, and it gets the moves on both sides. The release goes to a as well, and b is
  // then entered at once, without waiting for another move.
  EXPECT_EQ(m_log, (Log{"a enter", "a move", "a setfocus", "a down 1", "a exit", "a move",
                        "a enter", "a move", "a exit", "a move", "a up 1", "b enter"}));
}

TEST_F(DesktopTest, CaptureTakesEveryMouseEventAndOnlyItsOwnerCanBeEntered) {
  RecordingWindow* a = Add(Desktop(), "a", Rect(0, 0, 50, 50));
  RecordingWindow* b = Add(Desktop(), "b", Rect(50, 0, 100, 50));
  // Capture taken directly, with no button down and the pointer not over the window.
  a->SetCapture();
  EXPECT_TRUE(a->IsCapture());
  b->ReleaseCapture();  // not the holder: nothing changes
  EXPECT_TRUE(a->IsCapture());
  Desktop()->FeedMouseMove(POINT{60, 10});
  Desktop()->FeedMouseDown(kMouseButtonRight, POINT{60, 10});
  Desktop()->FeedMouseUp(kMouseButtonRight, POINT{60, 10});
  Desktop()->FeedMouseWheel(-2, POINT{60, 10});
  // All the input happened over b, and it did not even get an enter.
  EXPECT_EQ(EventsOf(m_log, "b"), Log{});
  // No enter for a either, because the pointer was never over it. The right button is logged as 2
  // and does not move the focus.
  EXPECT_EQ(EventsOf(m_log, "a"), (Log{"move", "down 2", "up 2", "wheel -2"}));
  a->ReleaseCapture();
  // Once released, the next move is routed by position again and enters b.
  Desktop()->FeedMouseMove(POINT{61, 10});
  EXPECT_EQ(EventsOf(m_log, "b"), (Log{"enter", "move"}));

  // A window that is hidden loses the capture.
  b->SetCapture();
  b->SetVisible(false);
  EXPECT_EQ(Desktop()->GetCaptureWindow(), nullptr);
}

// A disabled window still occupies its place: it stops input from reaching what lies behind it,
// but does not act on it.
TEST_F(DesktopTest, DisabledWindowsBlockButGetNoPressesOrKeys) {
  RecordingWindow* below = Add(Desktop(), "below", Rect(0, 0, 100, 100));
  RecordingWindow* top = Add(Desktop(), "top", Rect(0, 0, 50, 50));
  RecordingWindow* child = Add(top, "child", Rect(10, 10, 20, 20));
  top->SetEnabled(false);
  // Only top was disabled; the child inherits that from its ancestor.
  EXPECT_FALSE(child->IsEffectivelyEnabled());
  Desktop()->Click(POINT{15, 15});
  Desktop()->FeedMouseWheel(1, POINT{15, 15});
  // Enter and move still arrive, so hovering works. The press, the release and the wheel are
  // dropped, not passed on to below.
  EXPECT_EQ(EventsOf(m_log, "child"), (Log{"enter", "move"}));
  EXPECT_EQ(EventsOf(m_log, "below"), Log{});
  EXPECT_EQ(Desktop()->GetFocusWindow(), nullptr);
  (void)below;
}

TEST_F(DesktopTest, ClickMovesTheFocusAndRaisesItsMainWindow) {
  // The second window is added later and starts on top, so the first click has to change the
  // order.
  XMainWnd* first = AddWindow<XMainWnd>(Desktop(), Rect(0, 0, 100, 100));
  XMainWnd* second = AddWindow<XMainWnd>(Desktop(), Rect(50, 50, 150, 150));
  RecordingWindow* field = Add(first, "field", Rect(10, 10, 40, 40));
  RecordingWindow* other = Add(second, "other", Rect(110, 110, 140, 140));
  field->SetMovable(false);
  other->SetMovable(false);
  Desktop()->Click(POINT{20, 20});
  EXPECT_TRUE(field->IsGlobalFocus());
  // With two windows on the desktop, index 1 is the topmost.
  EXPECT_EQ(Desktop()->GetChild(1), first) << "the clicked main window comes to the top";
  Desktop()->Click(POINT{120, 120});
  EXPECT_TRUE(other->IsGlobalFocus());
  // The click moves the pointer before it presses, so exit comes ahead of killfocus.
  EXPECT_EQ(EventsOf(m_log, "field"),
            (Log{"enter", "move", "setfocus", "down 1", "up 1", "exit", "killfocus"}));
  // This point is outside both main windows; pressing there clears the focus instead of leaving it
  // where it was.
  Desktop()->Click(POINT{900, 700});
  EXPECT_EQ(Desktop()->GetFocusWindow(), nullptr) << "a press on the bare desktop";
}

// A main window counting its Escapes.
class EscapeWindow : public XGeneralMainWnd {
 public:
  using XGeneralMainWnd::XGeneralMainWnd;
  // Replaces the stock reaction, which hides the window. The window therefore stays visible and
  // can be asked again later in the test.
  void OnEscape() override { ++escapes; }
  int escapes = 0;
};

TEST_F(DesktopTest, EscapeReachesTheFocusedMainWindow) {
  // Upper is added later and is therefore topmost, which lets the test tell focus order from
  // z-order.
  auto* lower = AddWindow<EscapeWindow>(Desktop(), Rect(0, 0, 100, 100));
  auto* upper = AddWindow<EscapeWindow>(Desktop(), Rect(200, 0, 300, 100));
  XEdit* edit = AddWindow<XEdit>(lower, Rect(10, 10, 90, 30));
  edit->SetFocus();
  Desktop()->FeedKeyDown(VK_ESCAPE);
  EXPECT_EQ(lower->escapes, 1) << "from the focused edit up to its main window";
  EXPECT_EQ(upper->escapes, 0);

  // Without a focus the topmost visible main window gets it.
  edit->SetVisible(false);
  EXPECT_EQ(Desktop()->GetFocusWindow(), nullptr) << "hiding the focused window drops the focus";
  // With no focus the search goes by z-order, so upper is chosen. After it is hidden, the next
  // Escape passes it by and reaches lower, whose count becomes 2.
  Desktop()->FeedKeyDown(VK_ESCAPE);
  EXPECT_EQ(upper->escapes, 1);
  upper->SetVisible(false);
  Desktop()->FeedKeyDown(VK_ESCAPE);
  EXPECT_EQ(lower->escapes, 2);

  // The stock main window hides itself.
  XMainWnd* plain = AddWindow<XMainWnd>(Desktop(), Rect(0, 200, 100, 300));
  // Activating gives the main window itself the focus, so the Escape below goes to it and not to
  // the hidden upper or to lower.
  plain->SetActive();
  EXPECT_TRUE(plain->IsGlobalFocus());
  Desktop()->FeedKeyDown(VK_ESCAPE);
  EXPECT_FALSE(plain->IsVisible());
}

// Where the press lands decides: on the frame or on a movable child the main window moves, on an
// immovable child nothing does. The drags build on each other, so each start point is chosen for
// the position reached so far.
TEST_F(DesktopTest, MovableMainWindowIsDraggedByItsFrame) {
  XMainWnd* main = AddWindow<XMainWnd>(Desktop(), Rect(100, 100, 300, 250));
  XStatic* label = AddWindow<XStatic>(main, Rect(110, 110, 200, 130));
  XWindow* fixed = AddWindow<XWindow>(main, Rect(110, 200, 200, 230));  // not movable
  EXPECT_TRUE(label->IsMovable());
  EXPECT_FALSE(fixed->IsMovable());

  // Goes through the halfway point, so the window has to follow several moves and not only the
  // last one.
  const auto drag = [&](POINT from, POINT to) {
    Desktop()->FeedMouseMove(from);
    Desktop()->FeedMouseDown(kMouseButtonLeft, from);
    Desktop()->FeedMouseMove(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
    Desktop()->FeedMouseMove(to);
    Desktop()->FeedMouseUp(kMouseButtonLeft, to);
  };
  // Starts on bare frame, right of the label. The shift is +20 and -10, taking the corner from
  // (100,100) to (120,90).
  drag(POINT{250, 150}, POINT{270, 140});
  EXPECT_EQ(main->GetWindowRect().left, 120);
  EXPECT_EQ(main->GetWindowRect().top, 90);
  EXPECT_EQ(label->GetWindowRect().left, 130) << "children move with their parent";
  // The label now starts at (130,100), so (140,110) is on it. The main window follows by +10 to
  // 130.
  drag(POINT{140, 110}, POINT{150, 110});  // on the movable label
  EXPECT_EQ(main->GetWindowRect().left, 130);
  // The child has shifted by +30 and -10 in total and now begins at (140,190), so the press lands
  // exactly on its left edge, which counts as inside.
  drag(POINT{140, 210}, POINT{240, 210});  // on the immovable child
  EXPECT_EQ(main->GetWindowRect().left, 130);
  main->SetMovable(false);
  drag(POINT{280, 150}, POINT{380, 150});
  EXPECT_EQ(main->GetWindowRect().left, 130);

  // The keep-on-screen trait stops the window at the desktop's edge.
  main->SetMovable(true);
  main->SetWndTraits(kWndTraitKeepOnScreen, 1);
  // Unchecked, this drag of -780 and -650 would put the corner at (-650,-560); the trait holds it
  // at (0,0).
  drag(POINT{280, 150}, POINT{-500, -500});
  EXPECT_EQ(main->GetWindowRect().left, 0);
  EXPECT_EQ(main->GetWindowRect().top, 0);
  main->SetWndTraits(kWndTraitKeepOnScreen, 0);
  EXPECT_FALSE(main->HasWndTraits(kWndTraitKeepOnScreen));
}

// The holder is looked up from any ancestor, so both page and list name the bar. The bar itself
// answers null, because a window looks only among its descendants.
TEST_F(DesktopTest, MouseHolderIsTheDescendantHoldingThePress) {
  XWindow* page = AddWindow<XWindow>(Desktop(), Rect(0, 0, 200, 200));
  XWindow* list = AddWindow<XWindow>(page, Rect(10, 10, 100, 100));
  XWindow* bar = AddWindow<XWindow>(list, Rect(80, 10, 100, 100));
  bar->SetMovable(false);
  EXPECT_EQ(page->GetMouseHolder(), nullptr);
  // No move comes first: a press finds its window from its own point.
  Desktop()->FeedMouseDown(kMouseButtonLeft, POINT{90, 50});
  EXPECT_EQ(page->GetMouseHolder(), bar);
  EXPECT_EQ(list->GetMouseHolder(), bar);
  EXPECT_EQ(bar->GetMouseHolder(), nullptr);
  Desktop()->FeedMouseUp(kMouseButtonLeft, POINT{90, 50});
  EXPECT_EQ(page->GetMouseHolder(), nullptr);
}

TEST_F(DesktopTest, SetMouseMoveHandsTheDragToAnotherWindow) {
  RecordingWindow* a = Add(Desktop(), "a", Rect(0, 0, 50, 50));
  RecordingWindow* b = Add(Desktop(), "b", Rect(100, 0, 150, 50));
  a->SetMovable(false);
  Desktop()->FeedMouseDown(kMouseButtonLeft, POINT{10, 10});
  // From here on, a no longer gets the drag even though it took the press.
  b->SetMouseMove();
  Desktop()->FeedMouseMove(POINT{20, 10});
  Desktop()->FeedMouseUp(kMouseButtonLeft, POINT{20, 10});
  // Move and release reach b while the pointer is still over a, and b gets no enter, since the
  // pointer is not on it.
  EXPECT_EQ(EventsOf(m_log, "b"), (Log{"move", "up 1"}));
  // The call must have no lasting effect, or the next move over a would go to b.
  b->SetMouseMove();  // no button held: no drag to take over
  Desktop()->FeedMouseMove(POINT{10, 10});
  EXPECT_EQ(EventsOf(m_log, "b"), (Log{"move", "up 1"}));
}

TEST_F(DesktopTest, CursorPositionAndShapeFollowThePointer) {
  XButton* button = AddWindow<XButton>(Desktop(), Rect(0, 0, 50, 20));
  Add(Desktop(), "plain", Rect(100, 0, 150, 20));
  Desktop()->FeedMouseMove(POINT{10, 10});
  EXPECT_EQ(XWindow::GetCursor().x, 10);
  // The hand is the button's default; nothing in this test has set it.
  EXPECT_EQ(Desktop()->GetCurrentCursor(), kCursorHand);
  Desktop()->FeedMouseMove(POINT{110, 12});
  EXPECT_EQ(XWindow::GetCursor().y, 12);
  EXPECT_EQ(Desktop()->GetCurrentCursor(), kCursorNormal);
  button->SetCursor(kCursorNormal);
  // The pointer has to come back over the button before its changed shape can be seen.
  Desktop()->FeedMouseMove(POINT{10, 10});
  EXPECT_EQ(Desktop()->GetCurrentCursor(), kCursorNormal);
}

TEST_F(DesktopTest, ReleaseDestroysChildrenAndForgetsThem) {
  XMainWnd* main = AddWindow<XMainWnd>(Desktop(), Rect(0, 0, 100, 100));
  RecordingWindow* child = Add(main, "child", Rect(10, 10, 50, 50));
  // The child becomes both focus and hover window, so releasing its parent would leave two stale
  // pointers if the desktop did not forget it.
  child->SetFocus();
  Desktop()->FeedMouseMove(POINT{20, 20});
  ASSERT_EQ(Desktop()->GetHoverWindow(), child);
  // Destroys the child along with the main window; neither pointer may be used after this line.
  main->Release();
  EXPECT_EQ(Desktop()->GetChildCount(), 0);
  EXPECT_EQ(Desktop()->GetHoverWindow(), nullptr);
  EXPECT_EQ(Desktop()->GetFocusWindow(), nullptr);
  Desktop()->Click(POINT{20, 20});  // nothing left to reach
}

// A window deleting itself from its own press handler.
class SelfReleasingWindow : public XWindow {
 public:
  using XWindow::XWindow;
  void OnMouseDown(int button, unsigned flags, POINT pt) override {
    // Called first on purpose, so that everything after it runs on a window already marked for
    // deletion.
    Release();
    // Still safe: the delete waits for the end of the event.
    XWindow::OnMouseDown(button, flags, pt);
    SetCursor(kCursorHand);
  }
};

TEST_F(DesktopTest, ReleaseFromInsideACallbackIsDeferred) {
  auto* window = AddWindow<SelfReleasingWindow>(Desktop(), Rect(0, 0, 50, 50));
  AddWindow<XWindow>(window, Rect(10, 10, 20, 20));
  Desktop()->FeedMouseDown(kMouseButtonLeft, POINT{5, 5});
  // By the time the feed call returns, the window and its child are out of the tree.
  EXPECT_EQ(Desktop()->GetChildCount(), 0);
  // The window that took the press is gone, so the matching release must cope with having no
  // holder.
  Desktop()->FeedMouseUp(kMouseButtonLeft, POINT{5, 5});
}

TEST_F(DesktopTest, TreeOperationsKeepOneParentPerWindow) {
  XWindow* a = AddWindow<XWindow>(Desktop(), Rect(0, 0, 100, 100));
  XWindow* b = AddWindow<XWindow>(Desktop(), Rect(200, 0, 300, 100));
  XWindow* child = AddWindow<XWindow>(a, Rect(10, 10, 20, 20));
  child->SetID(42);
  XWindow* grandchild = AddWindow<XWindow>(child, Rect(12, 12, 14, 14));
  grandchild->SetID(43);
  // The same id as its child, so that a search from a shows whether it counts itself.
  a->SetID(42);
  // The search goes below direct children: this window is two levels under a top-level one.
  EXPECT_EQ(Desktop()->FindWindowByID(43), grandchild);
  EXPECT_EQ(a->FindWindowByID(42), child) << "descendants only, not the window itself";
  EXPECT_EQ(a->FindWindowByID(7), nullptr);

  b->AddWindow(child);  // moves, does not copy
  EXPECT_EQ(a->GetChildCount(), 0);
  EXPECT_EQ(child->GetParent(), b);
  // Adding a window to the parent it already has does not list it twice.
  b->AddWindow(child);
  EXPECT_EQ(b->GetChildCount(), 1);
  // This would close a loop in the tree, so it is ignored. The one remaining child is the
  // grandchild.
  child->AddWindow(b);  // an ancestor cannot become a child
  EXPECT_EQ(child->GetChildCount(), 1);

  // On a window that is already in a list, SetParent has the same effect as adding it to the new
  // parent.
  child->SetParent(a);  // a listed child changes lists
  EXPECT_EQ(a->GetChild(0), child);
  EXPECT_EQ(b->GetChildCount(), 0);
  // Ancestry holds at any depth but is strict: a window is not a child of itself.
  EXPECT_TRUE(grandchild->IsChildOf(a));
  EXPECT_FALSE(a->IsChildOf(a));
  // The top-level window is the ancestor directly under the desktop, not the desktop itself.
  EXPECT_EQ(grandchild->GetTopLevelWindow(), a);

  // Removing takes the window out without destroying it. The second call finds nothing and says
  // so.
  EXPECT_TRUE(a->RemoveWindow(child));
  EXPECT_FALSE(a->RemoveWindow(child));
  EXPECT_EQ(child->GetParent(), nullptr);
  child->Release();  // the caller owns a removed window
}

TEST_F(DesktopTest, GeometryIsInScreenCoordinates) {
  XWindow* parent = AddWindow<XWindow>(Desktop(), Rect(100, 50, 300, 150));
  XWindow* child = AddWindow<XWindow>(parent, Rect(110, 60, 130, 70));
  // A move shifts the whole subtree: the child goes from (110,60) to (90,65).
  parent->MoveWindow(-20, 5);
  EXPECT_EQ(child->GetWindowRect().left, 90);
  EXPECT_EQ(child->GetWindowRect().top, 65);
  const RECT smaller = Rect(0, 0, 50, 40);
  // The parent's corner goes from (80,55) to (0,0), so the child shifts by -80 and its left
  // becomes 10. The smaller size does not change the child's own size.
  parent->SetWindowPos(&smaller);
  EXPECT_EQ(child->GetWindowRect().left, 10) << "children follow the top-left corner";
  EXPECT_EQ(parent->GetWidth(), 50);
  EXPECT_EQ(parent->GetHeight(), 40);
  const RECT client = parent->GetClientRect();
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.right, 50);
  // Right and bottom lie before left and top; the result is an empty window, not one with a
  // negative size.
  const RECT inverted = Rect(10, 10, 0, 0);
  child->SetWindowPos(&inverted);
  EXPECT_EQ(child->GetWidth(), 0);
  EXPECT_EQ(child->GetHeight(), 0);
}

// The exact text is compared, so a change in the dump's format breaks this test.
TEST_F(DesktopTest, DumpListsTheTreeForLayoutChecks) {
  XGeneralMainWnd* main = AddWindow<XGeneralMainWnd>(Desktop(), Rect(10, 20, 210, 120));
  main->SetID(186);
  main->SetWindowTextA("Clan");
  XButton* ok = AddWindow<XButton>(main, Rect(20, 90, 80, 110));
  ok->SetID(10001);
  ok->SetWindowTextA("OK");
  XStatic* note = AddWindow<XStatic>(main, Rect(20, 30, 200, 50));
  note->SetID(3);
  note->SetVisible(false);
  // One line per window: id, type keyword, screen rectangle, visibility and quoted caption.
  // Children follow their parent in the order they were added, two spaces deeper. The hidden label
  // is listed too.
  EXPECT_EQ(Desktop()->DumpTree(),
            "186 generalmainwnd (10,20,210,120) visible \"Clan\"\n"
            "  10001 button (20,90,80,110) visible \"OK\"\n"
            "  3 static (20,30,200,50) hidden \"\"\n");
  // Given a window, the dump starts there, and its line has no indent even though it sits deeper
  // in the tree.
  EXPECT_EQ(Desktop()->DumpTree(ok), "10001 button (20,90,80,110) visible \"OK\"\n");
}

}  // namespace
