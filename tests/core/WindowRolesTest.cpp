// The roles every clan window shares, driven through the desktop: a main window and its pending
// confirmation, a page and its mouse, the connections of signals to member functions.
#include <functional>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/clan/IClanModule.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "SrcClient/Kinhall/kit/ClanMainWnd.h"
#include "SrcClient/Kinhall/kit/ClanPageBase.h"
#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "SrcClient/Kinhall/kit/ConfirmAction.h"
#include "host/trellis/CTrellisHelper.h"
#include "host/trellis/XButton.h"
#include "tests/core/CoreFixture.h"

namespace coretest {
namespace {

using sandbox::HostService;

// A top-level clan window with a question to ask.
class AskingWnd final : public ClanMainWnd {
 public:
  // Binding in the constructor means the handler is in place before any test can call Ask.
  AskingWnd() { confirm.Bind(this, &AskingWnd::OnConfirm); }
  int Create(XWindow* parent, IResObject* node, int id) override {
    return CreateFromScript(parent, node, id, "AskingWnd", {}) ? 1 : 0;
  }
  // The answer is stored before onAnswer runs, so a callback that asks again finds the previous
  // answer already recorded.
  void OnConfirm(int answer, int actionId, int param1, int param2) {
    answers.push_back({answer, actionId, param1, param2});
    if (onAnswer) onAnswer();
  }
  // The action id and the last two parameters come back unchanged in OnConfirm: with the defaults,
  // a yes is recorded as {kAnswerYes, 9, 41, 42}.
  void Ask(int actionId = 9, int param1 = 41, int param2 = 42) {
    confirm.Ask(actionId, this, "sure?", 1, 2, 0, 0, 0, param1, param2, 0);
  }

  ConfirmAction confirm;
  std::vector<std::vector<int>> answers;
  std::function<void()> onAnswer;  // runs after an answer is recorded
};

// Adds nothing, so what the tests see is the behaviour of ClanPageBase itself.
class Page final : public ClanPageBase {};

// A child that records the mouse moves it gets.
class MoveRecorder final : public XWindow {
 public:
  // Records the point, then passes the move on so that the normal handling still takes place.
  void OnMouseMove(int button, unsigned flags, POINT pt) override {
    moves.push_back(pt);
    XWindow::OnMouseMove(button, flags, pt);
  }
  std::vector<POINT> moves;
};

class WindowRoles : public CoreTest {
 public:
  void SetUp() override {
    StartOrFail();
    desktop = CTrellisHelper::GetGameDesktop();
    // Rectangles are x, y, width, height. The point (105, 105) used below is (5, 5) inside node 1,
    // above the button that starts at y 40, so it hits the window itself. Node 4 differs from node
    // 3 in having no relation button, which makes it the failing case for a page.
    script = host.Scripts().LoadFromString(
        "<s><Wnd id=\"1\" rect=\"100,100,200,150\" caption=\"Ask\">"
        "<Button id=\"2\" type=\"button\" rect=\"10,40,50,20\"/></Wnd>"
        "<Page id=\"3\" rect=\"0,0,300,200\" relationbn=\"10020\"/>"
        "<Page id=\"4\" rect=\"0,0,300,200\"/></s>");
    ASSERT_NE(script, nullptr);
  }
  XDesktop* desktop = nullptr;
  IScript* script = nullptr;
};

TEST_F(WindowRoles, EscapeWaitsForAnOpenConfirmation) {
  AskingWnd* window = new AskingWnd();
  // The id passed in wins over the one in the script: the node is 1, yet GetID gives 77.
  ASSERT_EQ(window->Create(nullptr, script->GetNode(1), 77), 1);
  EXPECT_EQ(window->GetID(), 77);
  EXPECT_FALSE(window->IsOpen());
  window->Open();
  window->Ask();
  ASSERT_EQ(host.Ui().OpenBoxCount(), 1u);
  EXPECT_EQ(window->confirmPending, 1);
  desktop->FeedKeyDown(VK_ESCAPE);
  EXPECT_TRUE(window->IsOpen());
  // While the box is open the window takes no mouse hits of its own.
  EXPECT_NE(desktop->GetWindowFromPoint(POINT{105, 105}), window);

  host.Ui().Answer(kAnswerYes);
  EXPECT_EQ(window->confirmPending, 0);
  EXPECT_EQ(window->answers, (std::vector<std::vector<int>>{{kAnswerYes, 9, 41, 42}}));
  EXPECT_EQ(desktop->GetWindowFromPoint(POINT{105, 105}), window);
  // The same key that was held back above now closes the window, since the answer cleared
  // confirmPending.
  desktop->FeedKeyDown(VK_ESCAPE);
  EXPECT_FALSE(window->IsOpen());
  window->Release();
}

TEST_F(WindowRoles, ShowingAWindowAgainClearsAPendingConfirmation) {
  AskingWnd* window = new AskingWnd();
  ASSERT_EQ(window->Create(nullptr, script->GetNode(1), 77), 1);
  window->Open();
  window->Ask();
  // Closing leaves the box unanswered in the host, so it is the second Open that must reset the
  // flag; a stale flag would make the reopened window ignore Escape.
  window->Close();
  window->Open();
  EXPECT_EQ(window->confirmPending, 0);
  host.Ui().CloseAllBoxes();
  window->Release();
}

// The host holds a box's callback until it answers, which may be after the window went.
TEST_F(WindowRoles, AnAnswerAfterTheWindowWentReachesNothing) {
  struct Case {
    const char* what;
    int answer;
  };
  for (const Case& c : {Case{"yes", kAnswerYes}, Case{"no", kAnswerNo}}) {
    SCOPED_TRACE(c.what);
    AskingWnd* window = new AskingWnd();
    ASSERT_EQ(window->Create(nullptr, script->GetNode(1), 77), 1);
    window->Open();
    window->Ask();
    // The window, and the ConfirmAction inside it, go while the box is still open, so the callback
    // the host holds must not depend on either of them.
    window->Release();
    // The box still calls back; nothing of the window is touched (the sanitizer would tell).
    EXPECT_TRUE(host.Ui().Answer(c.answer));
    EXPECT_EQ(host.Ui().OpenBoxCount(), 0u);
  }
}

TEST_F(WindowRoles, AnEarlierBoxNoLongerAnswersForALaterQuestion) {
  AskingWnd* window = new AskingWnd();
  ASSERT_EQ(window->Create(nullptr, script->GetNode(1), 77), 1);
  window->Open();
  window->Ask(9, 41, 42);
  // The second question replaces the first in the same ConfirmAction, but both boxes stay open in
  // the host.
  window->Ask(10, 51, 52);
  ASSERT_EQ(host.Ui().OpenBoxCount(), 2u);
  // Answer names no box and takes the oldest one. Its reply belongs to the replaced question, so
  // it must neither reach OnConfirm nor clear the flag of the newer one.
  host.Ui().Answer(kAnswerYes);  // the first box
  EXPECT_TRUE(window->answers.empty());
  EXPECT_EQ(window->confirmPending, 1);  // the second is still open
  EXPECT_TRUE(window->confirm.IsWaiting());
  host.Ui().Answer(kAnswerYes);
  EXPECT_EQ(window->answers, (std::vector<std::vector<int>>{{kAnswerYes, 10, 51, 52}}));
  EXPECT_EQ(window->confirmPending, 0);
  EXPECT_FALSE(window->confirm.IsWaiting());
  window->Release();
}

// A handler may ask the next question from inside the answer to the last one.
TEST_F(WindowRoles, AnAnswerMayAskAgain) {
  AskingWnd* window = new AskingWnd();
  ASSERT_EQ(window->Create(nullptr, script->GetNode(1), 77), 1);
  window->Open();
  window->Ask(9, 41, 42);
  // The new question is asked while the first answer is still being delivered. The pending state
  // therefore has to be cleared before the handler runs; clearing it afterwards would wipe out the
  // second question.
  window->onAnswer = [window] { window->Ask(10, 51, 52); };
  host.Ui().Answer(kAnswerYes);
  EXPECT_EQ(host.Ui().OpenBoxCount(), 1u);
  EXPECT_EQ(window->confirmPending, 1);
  // Without this the second answer would ask a third question and confirmPending would end at 1.
  window->onAnswer = nullptr;
  host.Ui().Answer(kAnswerNo);
  EXPECT_EQ(window->answers,
            (std::vector<std::vector<int>>{{kAnswerYes, 9, 41, 42}, {kAnswerNo, 10, 51, 52}}));
  EXPECT_EQ(window->confirmPending, 0);
  window->Release();
}

TEST_F(WindowRoles, WithoutAUiServiceNoQuestionIsAsked) {
  AskingWnd* window = new AskingWnd();
  ASSERT_EQ(window->Create(nullptr, script->GetNode(1), 77), 1);
  // Taken away after creation, so only the question is affected. The flag must stay 0, because no
  // box exists whose answer could clear it and Escape would be held back.
  host.TakeAway(HostService::kUi);
  window->Ask();
  EXPECT_EQ(window->confirmPending, 0);
  EXPECT_EQ(host.Ui().Boxes().size(), 0u);
  window->Release();
}

TEST_F(WindowRoles, AWindowWithoutItsNodeIsNotCreated) {
  AskingWnd* window = new AskingWnd();
  // A null parent is fine for this top-level window; the null node is what makes creation fail.
  // The object still exists afterwards and has to be released.
  EXPECT_EQ(window->Create(nullptr, nullptr, 77), 0);
  EXPECT_TRUE(host.Log().Contains("[Kinhall] Create AskingWnd Failed!"));
  window->Release();
}

TEST_F(WindowRoles, APageNeedsItsParentAndItsRelationButton) {
  // The page is declared after its parent and so is destroyed before it.
  XWindow parent;
  Page page;
  EXPECT_EQ(page.Create(&parent, nullptr, 3), 0);
  // A page refuses a null parent, which the top-level window accepts.
  EXPECT_EQ(page.Create(nullptr, script->GetNode(3), 3), 0);
  EXPECT_EQ(page.Create(&parent, script->GetNode(4), 4), 0);  // no "relationbn"
  // The same object succeeds after three refusals, so a failed Create must not leave it unusable.
  EXPECT_EQ(page.Create(&parent, script->GetNode(3), 3), 1);
  EXPECT_EQ(page.GetRelationButton(), 10020);
  page.SetWaitMsg(1033);
  EXPECT_EQ(page.GetWaitMsg(), 1033);
}

TEST_F(WindowRoles, APageHandsADragToTheChildThatTookThePress) {
  AskingWnd* window = new AskingWnd();
  ASSERT_EQ(window->Create(nullptr, script->GetNode(1), 77), 1);
  window->Open();
  Page* page = new Page();
  CTrellisHelper::CreateXWindow(window, script->GetNode(3), 3, page);
  MoveRecorder* child = new MoveRecorder();
  page->AddWindow(child);
  const RECT pageRect = page->GetWindowRect();
  // The child is a 20 by 20 square, 10 pixels in from the page's corner, in the same desktop
  // coordinates that the mouse feeds use.
  const RECT childRect{pageRect.left + 10, pageRect.top + 10, pageRect.left + 30,
                       pageRect.top + 30};
  child->SetWindowPos(&childRect);

  desktop->FeedMouseMove(POINT{childRect.left + 5, childRect.top + 5});
  desktop->FeedMouseDown(kMouseButtonLeft, POINT{childRect.left + 5, childRect.top + 5});
  // Moves from the approach are dropped, so that what is recorded next can only come from the
  // drag.
  child->moves.clear();
  // Outside the child, over the page: the child still follows the drag.
  desktop->FeedMouseMove(POINT{pageRect.left + 100, pageRect.top + 100});
  // Stops the test here if nothing arrived, since back() on an empty vector is undefined.
  ASSERT_FALSE(child->moves.empty());
  EXPECT_EQ(child->moves.back().x, pageRect.left + 100);
  desktop->FeedMouseUp(kMouseButtonLeft, POINT{pageRect.left + 100, pageRect.top + 100});
  window->Release();
}

// A module of the test's own: its controller sends through it, and it records what it sent.
class RecordingModule final : public IClanModule {
 public:
  RecordingModule() { m_controller.Init(this); }

  bool SendClanMessage(uint16_t id, const void*, size_t) override {
    sent.push_back(id);
    return true;
  }
  bool SendUnionMessage(uint16_t, const void*, size_t) override { return false; }
  void ShowNotice(uint32_t, const char*) override {}
  char* FilterText(const char*, char* destination, int) override { return destination; }
  bool CheckName(const char*) override { return true; }
  IBitmap* GetIcon(int16_t) const override { return nullptr; }
  IBitmap* GetSmallIcon(int16_t) const override { return nullptr; }
  int GetIconCount() const override { return 0; }
  uint32_t GetPlayerId() const override { return 5; }
  uint32_t GetPlayerClanId() const override { return 7; }
  const char* GetPlayerName() const override { return "five"; }
  int IsClanLeader(uint32_t) const override { return -1; }
  int IsViceLeader(uint32_t) const override { return -1; }
  int AddListener(uint16_t id, IClanWnd* window) override {
    return m_controller.AddListener(id, window);
  }
  void RemoveListener(uint16_t id, IClanWnd* window) override {
    m_controller.RemoveListener(id, window);
  }
  void RemoveAllListeners(uint16_t id) override { m_controller.RemoveAllListeners(id); }
  IHost* GetHost() const override { return nullptr; }
  ClanController* GetController() const override { return &m_controller; }
  ClanWndMgr* GetWindowManager() const override { return &m_windows; }

  std::vector<uint16_t> sent;

 private:
  mutable ClanController m_controller;
  mutable ClanWndMgr m_windows;
};

// Puts a module in place of the running one for a scope.
class RunningModuleScope {
 public:
  explicit RunningModuleScope(IClanModule* module) : m_previous(RunningClanModule()) {
    SetRunningClanModule(module);
  }
  ~RunningModuleScope() { SetRunningClanModule(m_previous); }
  RunningModuleScope(const RunningModuleScope&) = delete;
  RunningModuleScope& operator=(const RunningModuleScope&) = delete;

 private:
  IClanModule* m_previous;
};

// A page that asks for the member list.
class AskingPage final : public ClanPageBase {
 public:
  int Create(XWindow* parent, IResObject* node, int id) override {
    return CreatePage(parent, node, id, "AskingPage", {}) ? 1 : 0;
  }
  int AskForMembers() { return Request(kMsgMemberList, 0, 0); }
};

// Windows reach the module only through their context: a page created under another module sends
// its requests there, and the started module sends nothing of it.
TEST_F(WindowRoles, AWindowBoundToAModuleOfItsOwnSendsThroughThatModule) {
  RecordingModule own;
  XWindow parent;
  AskingPage page;
  {
    RunningModuleScope scope(&own);
    ASSERT_EQ(page.Create(&parent, script->GetNode(3), 3), 1);
  }
  host.Connection().Clear();
  EXPECT_EQ(page.AskForMembers(), 1);
  EXPECT_EQ(own.sent, (std::vector<uint16_t>{kMsgMemberList}));
  EXPECT_EQ(host.Connection().Count(), 0u);
}

// A target with one handler per connection kind.
class Target final : public XWindow {
 public:
  void OnClick() { ++clicks; }
  void OnValue(uint32_t v) { values.push_back(static_cast<int>(v)); }
  // Packs both arguments into one number that shows their order: (3, 4) gives 304, while swapped
  // arguments would give 403.
  void OnPair(int a, int b) { values.push_back(a * 100 + b); }
  int clicks = 0;
  std::vector<int> values;
};

TEST_F(WindowRoles, ConnectionsCallTheirMemberFunctionAndGoWithTheirTarget) {
  // The signals live outside the inner block so that they outlast the target and can be inspected
  // after it is gone.
  Signal0 clicked;
  Signal1 scrolled;
  Signal2 pair;
  {
    Target target;
    clicked.connect(new ClanConnection0<Target>(&target, &Target::OnClick));
    scrolled.connect(new ClanConnection1<Target>(&target, &Target::OnValue));
    pair.connect(new ClanConnection2<Target>(&target, &Target::OnPair));
    clicked();
    scrolled(7);
    pair(3, 4);
    EXPECT_EQ(target.clicks, 1);
    EXPECT_EQ(target.values, (std::vector<int>{7, 304}));
  }
  // Nothing disconnects explicitly; the target's destructor at the end of the block has to remove
  // its connections from all three signals.
  EXPECT_EQ(clicked.GetConnectionCount(), 0);
  EXPECT_EQ(scrolled.GetConnectionCount(), 0);
  EXPECT_EQ(pair.GetConnectionCount(), 0);
  clicked();  // nothing left to call
}

}  // namespace
}  // namespace coretest
