// Fuzzes sequences: one input is a series of steps (server messages, clicks, keys, typed text,
// host events, box answers, picks) against one module started from its library, with the
// simulated clan server behind the host's connection, as the sandbox runs it. The other targets
// hand the module one message at a time; this one reaches the states only a series reaches (a
// page open while its list changes, a box answered after the window that asked it closed, a
// pick ending after its window went).
//
// The module starts once. Each input starts from the same place: every box closed, no pick,
// host events 1 (windows closed, clan data dropped), the world of the first input, the server
// acting as the home clan's leader (or the role of the first byte). After every step the network
// settles, and what went on the wire must have been asked for (a step of the player's, or what
// the module asks by itself); after the input the soak's checks (window tree, the module's
// windows, the wire, the host's bookkeeping) must hold, and the sanitizers watch every step.
//
// Input format: fuzz/support/FuzzInputs.h (sequences). A step whose arguments run past the end
// reads zeros.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/FuzzInputs.h"
#include "fuzz/support/SmallWorld.h"
#include "host/HostEvents.h"
#include "host/HostMessages.h"
#include "host/trellis/XDesktop.h"
#include "host/trellis/XItemGeometry.h"
#include "host/trellis/XWindow.h"
#include "platform/win32/TestClock.h"
#include "sandbox/server/ServerMessages.h"
#include "sandbox/session/ControlGeometry.h"
#include "sandbox/session/SandboxSession.h"
#include "sandbox/soak/SoakChecks.h"

namespace {

using fuzzinput::SequenceOp;

constexpr int kSettleTicks = 16;
// The module's clock: a pause longer than any of the module's (type-ahead, request throttle)
// between inputs, a player's pace between steps.
constexpr DWORD kInputPauseMs = 60000;
constexpr DWORD kStepMs = 150;
constexpr size_t kMaxSteps = 32;  // steps beyond these are not run: deep enough, and fast
constexpr sandbox::Role kRoles[] = {sandbox::Role::kLeader,   sandbox::Role::kViceLeader,
                                    sandbox::Role::kMember,   sandbox::Role::kNoClan,
                                    sandbox::Role::kFounding, sandbox::Role::kOtherLeader};

class Cursor {
 public:
  Cursor(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool AtEnd() const { return m_at >= m_size; }
  uint8_t U8() { return m_at < m_size ? m_data[m_at++] : 0; }
  uint16_t U16() {
    const uint16_t low = U8();
    return static_cast<uint16_t>(low | U8() << 8);
  }
  uint32_t U32() {
    const uint32_t low = U16();
    return low | static_cast<uint32_t>(U16()) << 16;
  }
  std::vector<uint8_t> Take(size_t count) {
    const size_t left = m_size - (m_at < m_size ? m_at : m_size);
    const size_t take = count < left ? count : left;
    std::vector<uint8_t> bytes(m_data + m_at, m_data + m_at + take);
    m_at += take;
    return bytes;
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

void Require(bool condition, const std::string& what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz_sequences: %s\n", what.c_str());
  std::abort();
}

POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

struct Sequences {
  Sequences()
      : session(sandbox::SessionOptions{KINHALL_MODULE_PATH, KINHALL_TEST_DATA_DIR, false}),
        checks(session),
        world(fuzzing::SmallWorld(
            {10001, 10002, 10003, 10004, 10005, 10008, 10011, 10017, 10023, 10035, 10037}, 12)) {
    SetTickCountForTesting(tick);
    session.Host().SetQuiet(true);
    session.Server().MutableWorld() = world;
    session.Desktop()->FeedMouseMove(POINT{0, 0});
    checks.TakeBaseline();
    checks.SetCompareDump(false);
    // The game's world behind the windows is drawn for pictures only; here it would cost more
    // than the module's own drawing.
    XDesktop* desktop = session.Desktop();
    for (int i = 0; i < desktop->GetChildCount(); ++i) {
      if (XWindow* world = desktop->GetChild(i)) world->SetVisible(false);
    }
    std::string error;
    Require(session.Start(&error), "the module did not start: " + error);
    checks.ModuleStarted();
  }

  // Every input starts from the same place.
  void Reset(uint8_t role) {
    tick += kInputPauseMs;
    SetTickCountForTesting(tick);
    sandbox::SandboxHost& host = session.Host();
    host.Ui().CloseAllBoxes();
    if (host.Ui().Picking()) host.Ui().CancelPick();
    session.FireGameEvent(kEventLeaveWorld);
    session.Server().MutableWorld() = world;
    session.ActAs(kRoles[role % 6]);
    session.Settle(kSettleTicks);
    session.ForgetHistory();
    checks.HistoryForgotten();
    checks.ModuleStarted();
    delivered = 0;
  }

  XWindow* Top(uint32_t id) {
    XDesktop* desktop = session.Desktop();
    for (int i = 0; i < desktop->GetChildCount(); ++i) {
      XWindow* child = desktop->GetChild(i);
      // By its script id, as the scenarios name it (the panel is 10000), else its toolkit id.
      if (child && !checks.IsHostWindow(child) &&
          (static_cast<uint32_t>(sandbox::NameOf(child)) == id ||
           static_cast<uint32_t>(child->GetID()) == id)) {
        return child;
      }
    }
    return nullptr;
  }

  XWindow* Find(uint32_t top, uint32_t id) {
    XWindow* window = Top(top);
    if (window && id) window = window->FindWindowByID(static_cast<int>(id));
    return window && window->IsShown() ? window : nullptr;
  }

  // Clicks go where a player's would: on a box when one lies above the point.
  void ClickAt(POINT pt, uint8_t button) {
    const int which = (button & 1) ? kMouseButtonRight : kMouseButtonLeft;
    sandbox::GameScreen& screen = session.Screen();
    if (which == kMouseButtonLeft && screen.Click(pt)) return;
    if (screen.CoversPoint(pt)) return;
    session.Desktop()->Click(pt, which);
  }

  // The first shown window of the module holding items of that kind.
  const XItemGeometry* FirstShown(XItemKind kind, XWindow** window) {
    XDesktop* desktop = session.Desktop();
    std::vector<XWindow*> stack;
    for (int i = desktop->GetChildCount() - 1; i >= 0; --i) {
      XWindow* child = desktop->GetChild(i);
      if (child && child->IsVisible() && !checks.IsHostWindow(child)) stack.push_back(child);
    }
    while (!stack.empty()) {
      XWindow* at = stack.back();
      stack.pop_back();
      const auto* items = dynamic_cast<const XItemGeometry*>(at);
      if (items && items->GetItemCountOf(kind) > 0) {
        *window = at;
        return items;
      }
      for (int i = at->GetChildCount() - 1; i >= 0; --i) {
        XWindow* child = at->GetChild(i);
        if (child && child->IsVisible()) stack.push_back(child);
      }
    }
    return nullptr;
  }

  void Step(SequenceOp op, Cursor& in) {
    sandbox::SandboxHost& host = session.Host();
    XDesktop* desktop = session.Desktop();
    switch (op) {
      case SequenceOp::kBlock: {
        const std::vector<uint8_t> block = in.Take(in.U16());
        if (block.size() < 4) {
          checks.BlockDelivered(block, false);
          host.Messages().Deliver(block.empty() ? nullptr : block.data(),
                                  static_cast<int>(block.size()));
          break;
        }
        // Through the server, so that the session (and the checks) see what arrived.
        mutated = true;
        session.Server().PushRaw(fuzzinput::GetU16(block.data()),
                                 fuzzinput::GetU16(block.data() + 2),
                                 sandbox::Block(block.begin() + 4, block.end()));
        break;
      }
      case SequenceOp::kPush: {
        const uint16_t id = in.U16();
        sandbox::ClanServer& server = session.Server();
        if (!server.PushClanData(id)) server.Push(id);
        break;
      }
      case SequenceOp::kClick: {
        const uint32_t top = in.U32();
        const uint32_t id = in.U32();
        const uint8_t button = in.U8();
        if (XWindow* window = Find(top, id)) ClickAt(Centre(window->GetWindowRect()), button);
        break;
      }
      case SequenceOp::kClickPoint: {
        const int x = static_cast<int16_t>(in.U16());
        const int y = static_cast<int16_t>(in.U16());
        ClickAt(POINT{x, y}, in.U8());
        break;
      }
      case SequenceOp::kKey: {
        const unsigned key = in.U8();
        desktop->FeedKeyDown(key, in.U8() & (kMouseFlagShift | kMouseFlagControl));
        break;
      }
      case SequenceOp::kType: {
        const uint32_t top = in.U32();
        const uint32_t id = in.U32();
        const std::vector<uint8_t> text = in.Take(in.U8());
        if (top || id) {
          if (XWindow* window = Find(top, id)) ClickAt(Centre(window->GetWindowRect()), 0);
        }
        for (uint8_t c : text) desktop->FeedChar(c);
        break;
      }
      case SequenceOp::kGameEvent:
        session.FireGameEvent((in.U8() & 1) ? kEventChangeWorld : kEventLeaveWorld);
        break;
      case SequenceOp::kDeferred: {
        const std::vector<uint8_t> block = in.Take(in.U16());
        host.Events().FireEvent(block.empty() ? nullptr : block.data(),
                                static_cast<int>(block.size()), kEventDeferred, kSourceTypeGame,
                                nullptr);
        break;
      }
      case SequenceOp::kToggle:
        session.ToggleClanWindow();
        break;
      case SequenceOp::kAnswer:
        host.Ui().Answer((in.U8() & 1) ? kAnswerYes : kAnswerNo);
        break;
      case SequenceOp::kRole:
        session.ActAs(kRoles[in.U8() % 6]);
        break;
      case SequenceOp::kRow: {
        const uint8_t row = in.U8();
        const uint8_t button = in.U8();
        XWindow* window = nullptr;
        const XItemGeometry* list = FirstShown(XItemKind::kRow, &window);
        int first = 0;
        int count = 0;
        RECT place;
        if (list) list->GetShownItems(XItemKind::kRow, &first, &count);
        if (count > 0 && list->GetItemPlace(XItemKind::kRow, first + row % count, -1, &place))
          ClickAt(Centre(place), button);
        break;
      }
      case SequenceOp::kMenu: {
        const uint16_t key = in.U16();
        XWindow* window = nullptr;
        const XItemGeometry* menu = FirstShown(XItemKind::kMenuItem, &window);
        if (!menu) break;
        const int count = menu->GetItemCountOf(XItemKind::kMenuItem);
        int index = key % count;
        for (int i = 0; i < count; ++i) {
          if (menu->GetItemKey(XItemKind::kMenuItem, i) == key) index = i;
        }
        RECT place;
        if (menu->GetItemPlace(XItemKind::kMenuItem, index, -1, &place)) ClickAt(Centre(place), 0);
        break;
      }
      case SequenceOp::kPick: {
        const uint32_t player = in.U32();
        if (host.Ui().Picking() && session.FindCharacter(player)) {
          const sandbox::ActorKey key = sandbox::ClanServer::ActorKeyOf(player);
          host.Ui().Pick(key.a, key.b);
        }
        break;
      }
      case SequenceOp::kWheel: {
        const int delta = static_cast<int8_t>(in.U8());
        XWindow* window = nullptr;
        if (FirstShown(XItemKind::kRow, &window))
          desktop->FeedMouseWheel(delta, Centre(window->GetWindowRect()));
        break;
      }
      case SequenceOp::kTicks:
        for (int i = in.U8() % 8; i >= 0; --i) session.Tick();
        break;
    }
  }

  // The steps in which the player acts: the module may send then, and only then (besides what
  // it asks by itself, SoakChecks::CheckAsked).
  static bool Asks(SequenceOp op) {
    switch (op) {
      case SequenceOp::kClick:
      case SequenceOp::kClickPoint:
      case SequenceOp::kKey:
      case SequenceOp::kType:
      case SequenceOp::kToggle:
      case SequenceOp::kAnswer:
      case SequenceOp::kRow:
      case SequenceOp::kMenu:
      case SequenceOp::kPick:
      case SequenceOp::kWheel:
        return true;
      default:
        return false;
    }
  }

  void Run(const uint8_t* data, size_t size) {
    Cursor in(data, size);
    Reset(in.U8());
    for (size_t steps = 0; !in.AtEnd() && steps < kMaxSteps; ++steps) {
      tick += kStepMs;
      SetTickCountForTesting(tick);
      const SequenceOp op = static_cast<SequenceOp>(in.U8() % 16);
      checks.EventBegins();
      mutated = false;
      Step(op, in);
      session.Settle(kSettleTicks);
      const std::vector<sandbox::Block>& blocks = session.Delivered();
      for (; delivered < blocks.size(); ++delivered) {
        checks.BlockDelivered(blocks[delivered], !mutated);
      }
      const std::string unasked = checks.CheckAsked(Asks(op));
      Require(unasked.empty(), unasked);
      checks.EventEnded();
    }
    session.Desktop()->Render();
    const std::string failure = checks.Check();
    Require(failure.empty(), failure);
  }

  sandbox::SandboxSession session;
  sandbox::SoakChecks checks;
  const sandbox::ClanWorld world;
  DWORD tick = 1000000;  // the module's clock (GetTickCount)
  bool mutated = false;  // the step delivered the input's own bytes as a block
  size_t delivered = 0;  // of the session's delivered blocks, those the checks were told of
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Sequences* sequences = new Sequences();  // lives to the end of the process
  sequences->Run(data, size);
  return 0;
}
