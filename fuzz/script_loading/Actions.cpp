// The actions of the script target, and where on the desktop they point.
#include "fuzz/script_loading/Actions.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "fuzz/script_loading/Checks.h"
#include "host/HostEvents.h"
#include "host/Win32.h"
#include "host/trellis/XWindow.h"

namespace script_fuzz {
namespace {

// Bounds that keep one input fast: a whole start takes up to kMaxActions actions, one window
// beside the running module fewer (long sessions are the soak's).
constexpr int kMaxActions = 48;
constexpr int kMaxWindowActions = 16;

// The values Action::kPush hands to session.Push, drawn by index. Reordering or resizing the table
// changes what a stored input replays, and the same holds for kKeys.
constexpr uint16_t kPushes[] = {528,  1062, 2097, 2108, 1047, 2092,
                                2104, 1061, 1051, 514,  1031, 2096};

// Besides real keys the table holds 0 and 0xFFFFFFFF, so the windows also meet the extremes of the
// key code's range.
constexpr unsigned kKeys[] = {VK_RETURN, VK_ESCAPE, VK_SPACE, VK_TAB,  VK_BACK, VK_DELETE,
                              VK_LEFT,   VK_RIGHT,  VK_UP,    VK_DOWN, VK_HOME, VK_END,
                              VK_PRIOR,  VK_NEXT,   'A',      '1',     0,       0xFFFFFFFF};

// A point on a shown window (or anywhere when none is shown).
POINT PointOnWindow(XDesktop* desktop, FuzzedDataProvider& fdp) {
  // The walk goes down from the desktop with a stack of its own. A hidden child is skipped
  // together with everything below it, so a visible button inside a closed window is not a target.
  // The desktop itself does not enter the list.
  std::vector<XWindow*> shown;
  std::vector<XWindow*> pending = {desktop};
  while (!pending.empty()) {
    XWindow* window = pending.back();
    pending.pop_back();
    for (int i = 0; i < window->GetChildCount(); ++i) {
      XWindow* child = window->GetChild(i);
      if (!child->IsVisible()) continue;
      shown.push_back(child);
      pending.push_back(child);
    }
  }
  // With nothing shown, the draw is skipped and takes no input. Otherwise one point in 16 ignores
  // the windows. An input that has run out draws the lowest value of each range, which leads here
  // and gives (-8, -8).
  if (shown.empty() || fdp.ConsumeIntegralInRange(0, 15) == 0) {
    // Braces evaluate their parts left to right, so x is drawn before y whatever the compiler.
    return POINT{fdp.ConsumeIntegralInRange(-8, 1032), fdp.ConsumeIntegralInRange(-8, 776)};
  }
  // Buttons (tabs among them) lead to most of what the windows do: half the points are on one.
  std::vector<XWindow*> buttons;
  for (XWindow* window : shown) {
    if (window->GetWindowType() == kWindowTypeButton) buttons.push_back(window);
  }
  // The bool is drawn only when a button is shown. Both choices are vectors of the same type, so
  // the reference binds to one of them without a copy.
  const std::vector<XWindow*>& from = !buttons.empty() && fdp.ConsumeBool() ? buttons : shown;
  const RECT& rc = from[fdp.ConsumeIntegralInRange<size_t>(0, from.size() - 1)]->GetWindowRect();
  // Window rectangles come from the edited script and can be extreme, so the difference is taken
  // in 64 bits. The minimum of 1 keeps the range below valid for an empty or inverted rectangle:
  // left 100 and right 100 give width 1, offset 0 and x = 100.
  const int64_t width = std::max<int64_t>(1, static_cast<int64_t>(rc.right) - rc.left);
  const int64_t height = std::max<int64_t>(1, static_cast<int64_t>(rc.bottom) - rc.top);
  // The offset stays within the first 2048 pixels: a window 5000 wide is hit at offsets 0 to 2047.
  const int64_t x =
      rc.left + fdp.ConsumeIntegralInRange<int64_t>(0, std::min<int64_t>(width, 2048) - 1);
  const int64_t y =
      rc.top + fdp.ConsumeIntegralInRange<int64_t>(0, std::min<int64_t>(height, 2048) - 1);
  // A left edge near INT_MAX plus the offset can exceed a LONG, so the sum is clamped before it is
  // narrowed.
  return POINT{static_cast<LONG>(std::clamp<int64_t>(x, INT_MIN, INT_MAX)),
               static_cast<LONG>(std::clamp<int64_t>(y, INT_MIN, INT_MAX))};
}

// RunActions draws a number from 0 to kLast and casts it, so the values must stay contiguous from
// 0 and kLast must equal the last action.
enum class Action {
  kClick,
  kRightClick,
  kPress,
  kRelease,
  kMove,
  kWheel,
  kKey,
  kChar,
  kToggleClanPanel,
  kToggleNonClanPanel,
  kOpenWindow,
  kAnswerBox,
  kPush,
  kTick,
  kRender,
  kLeaveWorld,
  kDestroyWindows,
  kLast = kDestroyWindows
};

// Indexed by the value of Action, so the order must match the enum; the assertion below catches
// only a difference in count.
const char* const kActionNames[] = {"click",
                                    "right click",
                                    "press",
                                    "release",
                                    "move",
                                    "wheel",
                                    "key",
                                    "characters",
                                    "toggle the clan panel",
                                    "toggle the panel without clan",
                                    "open a window",
                                    "answer the oldest message box",
                                    "server push",
                                    "tick",
                                    "render",
                                    "leave the world",
                                    "destroy the windows"};
static_assert(std::size(kActionNames) == static_cast<size_t>(Action::kLast) + 1);

}  // namespace

int RunActions(Kinhall& module, Session& session, XDesktop* desktop, FuzzedDataProvider& fdp,
               bool trace, ClanMainWnd* underTest) {
  sandbox::SandboxHost& host = session.host;
  // The window a point falls on, for the trace.
  auto Traced = [&](POINT pt) {
    // Tracing draws nothing from the input and hands the point back unchanged, so a traced run
    // takes the same actions. The window is looked up before the event is fed, as the event may
    // change what lies there.
    if (trace) {
      const XWindow* hit = desktop->GetWindowFromPoint(pt);
      std::fprintf(stderr, "fuzz:   at (%d, %d), window %d\n", static_cast<int>(pt.x),
                   static_cast<int>(pt.y), hit ? hit->GetID() : -1);
    }
    return pt;
  };
  const int actions = fdp.ConsumeIntegralInRange(0, underTest ? kMaxWindowActions : kMaxActions);
  int i = 0;
  // The loop ends at the drawn count or when the input runs out, whichever comes first, so the
  // returned i can be below actions.
  for (; i < actions && fdp.remaining_bytes(); ++i) {
    // One action in eight carries modifiers, masked to shift and control. They are drawn before
    // the action is known, so actions that ignore them use up input for them too.
    const unsigned modifiers =
        fdp.ConsumeIntegralInRange(0, 7) == 0
            ? fdp.ConsumeIntegral<uint8_t>() & (kMouseFlagShift | kMouseFlagControl)
            : 0;
    const Action action =
        static_cast<Action>(fdp.ConsumeIntegralInRange(0, static_cast<int>(Action::kLast)));
    if (trace) std::fprintf(stderr, "fuzz: action %s\n", kActionNames[static_cast<int>(action)]);
    switch (action) {
      case Action::kClick:
        desktop->Click(Traced(PointOnWindow(desktop, fdp)));
        break;
      case Action::kRightClick:
        desktop->Click(Traced(PointOnWindow(desktop, fdp)), kMouseButtonRight);
        break;
      // Nothing here pairs a press with a release: the button may stay down over later actions,
      // which lets moves in between act as drags. ReleaseButtons lets go of what is still held.
      case Action::kPress: {
        // Drawn in a statement of its own, because the order in which call arguments are evaluated
        // is unspecified and PointOnWindow draws from the same input.
        const int button = fdp.ConsumeIntegralInRange(1, 3);
        desktop->FeedMouseDown(button, Traced(PointOnWindow(desktop, fdp)), modifiers);
        break;
      }
      case Action::kRelease: {
        const int button = fdp.ConsumeIntegralInRange(1, 3);
        desktop->FeedMouseUp(button, Traced(PointOnWindow(desktop, fdp)), modifiers);
        break;
      }
      case Action::kMove:
        desktop->FeedMouseMove(PointOnWindow(desktop, fdp), modifiers);
        break;
      case Action::kWheel: {
        const int notches = fdp.ConsumeIntegralInRange(-5, 5);
        desktop->FeedMouseWheel(notches, Traced(PointOnWindow(desktop, fdp)), modifiers);
        break;
      }
      case Action::kKey:
        desktop->FeedKeyDown(kKeys[fdp.ConsumeIntegralInRange<size_t>(0, std::size(kKeys) - 1)],
                             modifiers);
        break;
      case Action::kChar: {
        // A few bytes of typed text: GBK lead and trail bytes as they come.
        const std::string typed = fdp.ConsumeRandomLengthString(8);
        // Where char is signed, a byte such as 0xB0 would reach FeedChar as -80; the cast makes it
        // 176.
        for (char c : typed) desktop->FeedChar(static_cast<unsigned char>(c), modifiers);
        break;
      }
      case Action::kToggleClanPanel:
        module.ToggleClanWindow();
        break;
      case Action::kToggleNonClanPanel:
        // The manager is asked for at each use instead of being kept across actions, since
        // kDestroyWindows may have run in between.
        if (ClanWndMgr* windows = module.GetWindowManager()) {
          windows->ToggleNonClanPanel(fdp.ConsumeIntegral<uint8_t>());
        }
        break;
      case Action::kOpenWindow:
        // The bool is drawn only with a window under test; when it is false, one of the module's
        // own windows is opened beside it.
        if (underTest && fdp.ConsumeBool()) {
          underTest->Open();
        } else if (ClanWndMgr* windows = module.GetWindowManager()) {
          if (ClanMainWnd* window = windows->GetSlot(
                  fdp.ConsumeIntegralInRange<size_t>(0, ClanWndMgr::kWindowCount - 1))) {
            window->Open();
          }
        }
        break;
      case Action::kAnswerBox:
        host.Ui().Answer(fdp.ConsumeIntegralInRange(0, 2));
        break;
      case Action::kPush:
        session.Push(kPushes[fdp.ConsumeIntegralInRange<size_t>(0, std::size(kPushes) - 1)]);
        break;
      case Action::kTick:
        host.Tick();
        break;
      case Action::kRender:
        desktop->Render();
        break;
      case Action::kLeaveWorld:
        host.Events().FireEvent(nullptr, 0, kEventLeaveWorld, kSourceTypeGame, nullptr);
        break;
      case Action::kDestroyWindows:
        // Even in a whole start only one draw in four destroys the windows, so that most sessions
        // keep something to act on.
        if (!underTest && fdp.ConsumeIntegralInRange(0, 3) == 0) module.DestroyWindows();
        break;
    }
    // Answers of the server arrive between two actions as often as not.
    if (fdp.ConsumeBool()) {
      if (trace) std::fprintf(stderr, "fuzz: action tick\n");
      host.Tick();
    }
    // Runs after the action and its optional tick, so a held pointer that went stale stops the run
    // at the step that caused it.
    CheckHeldWindows(desktop);
  }
  return i;
}

void ReleaseButtons(XDesktop* desktop) {
  // Read once, so that all the buttons go up at the same point. The loop relies on the button
  // constants being consecutive, and also feeds a release for buttons that are not down.
  const POINT at = desktop->GetCursorPos();
  for (int button = kMouseButtonLeft; button <= kMouseButtonMiddle; ++button) {
    desktop->FeedMouseUp(button, at);
  }
}

}  // namespace script_fuzz
