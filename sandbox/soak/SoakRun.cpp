// Map:
//   Soak            one seed: the session, the generator, the checks, the corpora of valid
//                   blocks the server sent (class 10 blocks, character data) that mutations start
//                   from
//   the event table each kind with its weight and whether it can happen now (a box to answer, a
//                   list in view, the module running ...); Choose picks among those that can
//   the player      clicks anywhere and aimed (controls, list rows, header cells, menu items),
//                   drags, the wheel, keys, typed text, box answers, the cursor pick
//   the game        toggle, host events 1, 2 and 3, roles, DestroyWindows, release, start,
//                   unload, the part queries other game modules make
//   the server      pushes (valid and mutated), character data (valid and mutated), ticks
//   RunSoak         the loop: clock, event, settle, draw, checks
#include "sandbox/soak/SoakRun.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>

#include "host/IKinhall.h"
#include "host/Win32.h"
#include "host/trellis/XDesktop.h"
#include "host/trellis/XItemGeometry.h"
#include "host/trellis/XWindow.h"
#include "platform/win32/TestClock.h"
#include "sandbox/host/GbkCodec.h"
#include "sandbox/server/ServerMessages.h"
#include "sandbox/session/SandboxSession.h"
#include "sandbox/soak/SoakChecks.h"
#include "sandbox/soak/SoakMutation.h"
#include "sandbox/soak/SoakRandom.h"
#include "sandbox/soak/SoakWatchdog.h"

namespace sandbox {

std::string SoakReplayCommand(uint64_t seed, int count) {
  return "kinhall-sandbox --soak " + std::to_string(seed) + " " + std::to_string(count);
}

namespace {

constexpr DWORD kClockStart = 1000000;
constexpr size_t kCorpusPerId = 4;  // valid blocks kept per message id
constexpr int kFullDrawEvery = 25;  // events between two full redraws
constexpr size_t kTranscriptTail = 40;

// Messages the server sends on its own, by id (ClanServer::Push).
const std::vector<uint16_t> kPushIds = {528,  1062, 2097, 2108, 1047, 2092,
                                        2104, 1061, 1051, 514,  2096, 1031};
// Every id the module handles, for blocks that arrive under another message's id.
const std::vector<uint16_t> kHandledIds = {514,  515,  516,  518,  520,  527,  528,  529,  536,
                                           1031, 1033, 1034, 1035, 1036, 1037, 1038, 1042, 1043,
                                           1044, 1047, 1051, 1057, 1059, 1061, 1062, 1071, 1087,
                                           1094, 2092, 2096, 2097, 2098, 2104, 2108, 2109, 2112};
const std::vector<uint16_t> kCharacterIds = {1047, 2092, 2104};
const std::vector<unsigned> kKeys = {VK_ESCAPE, VK_RETURN, VK_TAB, VK_BACK, VK_DELETE, VK_SPACE,
                                     VK_LEFT,   VK_RIGHT,  VK_UP,  VK_DOWN, VK_HOME,   VK_END,
                                     VK_PRIOR,  VK_NEXT,   'F',    'A',     'C',       'V'};
const std::vector<Role> kRoles = {
    Role::kLeader,     Role::kLeader, Role::kViceLeader, Role::kMember,   Role::kNoClan,
    Role::kViceLeader, Role::kMember, Role::kNoClan,     Role::kFounding, Role::kOtherLeader};
const char* const kRoleNames[] = {"leader", "vice", "member", "noclan", "founding", "otherleader"};
// Texts a player types, in UTF-8 (GBK at run time): names of the world, words of the filter.
const std::vector<std::string> kTypedWords = {"凌云阁", "慕容云海", "沈青衣", "外挂", "破军堂",
                                              "氏族",   "龙",       "族人",   "坏蛋"};

uint64_t Mix(uint64_t digest, const std::string& text) {
  for (unsigned char c : text) digest = (digest ^ c) * 0x100000001B3ull;
  return digest;
}
uint64_t Mix(uint64_t digest, uint64_t value) { return Mix(digest, std::to_string(value)); }

POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

std::string PointText(POINT pt) { return std::to_string(pt.x) + "," + std::to_string(pt.y); }

// The window's ids from its top-level window down: 186/10200/10205.
std::string PathOf(const XWindow* window) {
  std::string path;
  for (; window && window->GetParent(); window = window->GetParent()) {
    path = std::to_string(window->GetID()) + (path.empty() ? "" : "/" + path);
  }
  return path;
}

bool IsInteractive(const XWindow* window) {
  const int type = window->GetWindowType();
  return type == kWindowTypeButton || type == kWindowTypeCheckBox || type == kWindowTypeEdit ||
         type == kWindowTypeScrollBar || type >= kWindowTypeUser ||
         dynamic_cast<const XItemGeometry*>(window) != nullptr;
}

class Soak {
 public:
  explicit Soak(const SoakOptions& options)
      : m_options(options),
        m_random(options.seed),
        m_session(std::make_unique<SandboxSession>(
            SessionOptions{options.modulePath, options.dataRoot, false})),
        m_checks(*m_session) {}

  SoakResult Run();

 private:
  struct Outcome {
    std::string action;
    std::string failure;  // the event itself found something wrong
  };
  struct EventKind {
    const char* name;
    int weight;
    bool (Soak::*possible)();
    Outcome (Soak::*act)();
  };

  static const std::vector<EventKind>& Events();
  const EventKind& Choose();
  void Finish();
  void TakeCorpus(bool valid);

  // ---- what the events work with ----
  XDesktop* Desktop() { return m_session->Desktop(); }
  SandboxHost& Host() { return m_session->Host(); }
  std::vector<XWindow*> ShownModuleWindows();
  std::vector<XWindow*> ShownWith(const std::function<bool(XWindow*)>& keep);
  std::vector<Actor*> Characters();
  Outcome ClickAt(POINT pt, int button, const std::string& what);
  std::string TypedText();
  // The windows that asked the boxes open now are gone.
  void WindowsGone();

  // ---- possible now ----
  bool Always() { return true; }
  bool Started() { return m_session->IsStarted(); }
  bool Stopped() { return !m_session->IsStarted(); }
  bool HasShownWindow() { return !ShownModuleWindows().empty(); }
  bool NothingShown() { return Started() && ShownModuleWindows().empty(); }
  bool HasList() { return Started() && !Lists().empty(); }
  bool HasMenu() { return Started() && !Menus().empty(); }
  bool HasBox() { return Host().Ui().OpenBoxCount() > 0; }
  bool Picking() { return Host().Ui().Picking(); }
  bool HasCorpus() { return !m_corpus.empty(); }
  bool HasCharacterCorpus() { return !m_characterCorpus.empty(); }
  std::vector<XWindow*> Lists();
  std::vector<XWindow*> Menus();

  // ---- the player ----
  Outcome ClickAnywhere();
  Outcome ClickControl();
  Outcome ClickRow();
  Outcome ClickMenuItem();
  Outcome Drag();
  Outcome Wheel();
  Outcome Key();
  Outcome Type();
  Outcome AnswerBox();
  Outcome DropBoxes();
  Outcome Pick();
  // ---- the game ----
  Outcome Toggle();
  Outcome GameEvent();
  Outcome DeferredEvent();
  Outcome SwitchRole();
  Outcome DestroyWindows();
  Outcome Release();
  Outcome Restart();
  Outcome Start();
  Outcome Unload();
  Outcome Queries();
  Outcome WithoutService();
  Outcome ChangeWorld();
  // ---- the server ----
  Outcome PushValid();
  Outcome PushMutated();
  Outcome CharacterValid();
  Outcome CharacterMutated();
  Outcome Ticks();

  const SoakOptions& m_options;
  SoakRandom m_random;
  std::unique_ptr<SandboxSession> m_session;
  SoakChecks m_checks;
  DWORD m_clock = kClockStart;
  bool m_mutating = false;  // the current event sends mutated bytes: keep them out of the corpora
  // Valid blocks the server sent, by id, the newest last.
  std::map<uint16_t, std::vector<std::vector<uint8_t>>> m_corpus;
  std::map<uint16_t, std::vector<std::vector<uint8_t>>> m_characterCorpus;
  // Boxes with a smaller handle were asked by windows that are gone (DestroyWindows, a release):
  // their answers reach nothing.
  int m_liveBoxesFrom = 0;
  size_t m_deliveredSeen = 0;
  size_t m_firedSeen = 0;
};

const std::vector<Soak::EventKind>& Soak::Events() {
  static const std::vector<EventKind> kEvents = {
      {"click anywhere", 6, &Soak::Always, &Soak::ClickAnywhere},
      {"click control", 24, &Soak::HasShownWindow, &Soak::ClickControl},
      {"click row", 14, &Soak::HasList, &Soak::ClickRow},
      {"click menu item", 100, &Soak::HasMenu, &Soak::ClickMenuItem},
      {"drag", 3, &Soak::Always, &Soak::Drag},
      {"wheel", 3, &Soak::Always, &Soak::Wheel},
      {"key", 8, &Soak::Always, &Soak::Key},
      {"type", 6, &Soak::Always, &Soak::Type},
      {"answer box", 30, &Soak::HasBox, &Soak::AnswerBox},
      {"drop boxes", 1, &Soak::HasBox, &Soak::DropBoxes},
      {"pick", 4, &Soak::Picking, &Soak::Pick},
      {"toggle", 5, &Soak::Started, &Soak::Toggle},
      {"toggle with nothing shown", 20, &Soak::NothingShown, &Soak::Toggle},
      {"host event 1/2", 2, &Soak::Always, &Soak::GameEvent},
      {"host event 3", 3, &Soak::Always, &Soak::DeferredEvent},
      {"role", 3, &Soak::Always, &Soak::SwitchRole},
      {"destroy windows", 1, &Soak::Started, &Soak::DestroyWindows},
      {"release", 1, &Soak::Started, &Soak::Release},
      {"release and start", 1, &Soak::Started, &Soak::Restart},
      {"start", 30, &Soak::Stopped, &Soak::Start},
      {"unload", 1, &Soak::Always, &Soak::Unload},
      {"queries", 3, &Soak::Started, &Soak::Queries},
      {"without a service", 4, &Soak::Started, &Soak::WithoutService},
      {"world", 2, &Soak::Always, &Soak::ChangeWorld},
      {"push", 8, &Soak::Always, &Soak::PushValid},
      {"push mutated", 9, &Soak::HasCorpus, &Soak::PushMutated},
      {"character data", 2, &Soak::Always, &Soak::CharacterValid},
      {"character data mutated", 3, &Soak::HasCharacterCorpus, &Soak::CharacterMutated},
      {"ticks", 2, &Soak::Always, &Soak::Ticks},
  };
  return kEvents;
}

const Soak::EventKind& Soak::Choose() {
  int total = 0;
  std::vector<const EventKind*> possible;
  for (const EventKind& kind : Events()) {
    if (!(this->*kind.possible)()) continue;
    possible.push_back(&kind);
    total += kind.weight;
  }
  int pick = static_cast<int>(m_random.Below(static_cast<uint32_t>(total)));
  for (const EventKind* kind : possible) {
    if (pick < kind->weight) return *kind;
    pick -= kind->weight;
  }
  return *possible.back();
}

// ---- what the events work with ------------------------------------------------------------------

std::vector<XWindow*> Soak::ShownWith(const std::function<bool(XWindow*)>& keep) {
  std::vector<XWindow*> found;
  std::function<void(XWindow*)> walk = [&](XWindow* window) {
    for (int i = 0; i < window->GetChildCount(); ++i) {
      XWindow* child = window->GetChild(i);
      if (!child || !child->IsVisible()) continue;
      if (keep(child)) found.push_back(child);
      walk(child);
    }
  };
  for (XWindow* top : ShownModuleWindows()) {
    if (keep(top)) found.push_back(top);
    walk(top);
  }
  return found;
}

std::vector<XWindow*> Soak::ShownModuleWindows() {
  std::vector<XWindow*> windows;
  if (!m_session->IsStarted()) return windows;
  XDesktop* desktop = Desktop();
  for (int i = 0; i < desktop->GetChildCount(); ++i) {
    XWindow* child = desktop->GetChild(i);
    if (child && child->IsVisible() && !m_checks.IsHostWindow(child)) windows.push_back(child);
  }
  return windows;
}

std::vector<XWindow*> Soak::Lists() {
  return ShownWith([](XWindow* window) {
    const auto* list = dynamic_cast<const XItemGeometry*>(window);
    return list && list->GetItemCountOf(XItemKind::kCell) > 0;
  });
}

std::vector<XWindow*> Soak::Menus() {
  return ShownWith([](XWindow* window) {
    const auto* menu = dynamic_cast<const XItemGeometry*>(window);
    return menu && menu->GetItemCountOf(XItemKind::kMenuItem) > 0;
  });
}

std::vector<Actor*> Soak::Characters() {
  std::vector<Actor*> characters = m_session->SceneCharacters();
  characters.insert(characters.begin(), &Host().Player());
  return characters;
}

// A click as the player makes it: the host's message boxes lie above every window and take the
// clicks on them.
Soak::Outcome Soak::ClickAt(POINT pt, int button, const std::string& what) {
  const std::string side = button == kMouseButtonRight ? "right " : "";
  GameScreen& screen = m_session->Screen();
  if (button == kMouseButtonLeft && screen.Click(pt)) {
    Desktop()->FeedMouseMove(pt);
    return {side + "click " + what + " at " + PointText(pt) + " on a box", {}};
  }
  if (screen.CoversPoint(pt)) {
    Desktop()->FeedMouseMove(pt);
    return {side + "click " + what + " at " + PointText(pt) + " under a box", {}};
  }
  Desktop()->Click(pt, button);
  return {side + "click " + what + " at " + PointText(pt), {}};
}

std::string Soak::TypedText() {
  std::string bytes;
  const int units = 1 + static_cast<int>(m_random.Below(10));
  for (int i = 0; i < units; ++i) {
    switch (m_random.Below(8)) {
      case 0:
      case 1:
        bytes += static_cast<char>('a' + m_random.Below(26));
        break;
      case 2:
        bytes += static_cast<char>(m_random.Chance(50) ? '0' + m_random.Below(10) : ' ');
        break;
      case 3:
      case 4: {
        std::string gbk;
        if (Utf8ToGbk(m_random.Pick(kTypedWords), &gbk)) bytes += gbk;
        break;
      }
      case 5: {  // any double-byte character
        bytes += static_cast<char>(0x81 + m_random.Below(0x7E));
        uint32_t trail = 0x40 + m_random.Below(0xBF);
        if (trail == 0x7F) trail = 0x80;
        bytes += static_cast<char>(trail);
        break;
      }
      case 6:  // a lead byte alone, a byte that never leads, a control character
        bytes += static_cast<char>(m_random.Pick(
            std::vector<int>{0x81, 0xFE, 0x80, 0xFF, 0x08, 0x0D, 0x1B, 0x7F, 0x09, 0x00}));
        break;
      default:
        bytes += static_cast<char>(0x20 + m_random.Below(0x5F));
        break;
    }
  }
  return bytes;
}

// ---- the player ---------------------------------------------------------------------------------

Soak::Outcome Soak::ClickAnywhere() {
  const POINT pt{m_random.Between(-20, 1043), m_random.Between(-20, 787)};
  return ClickAt(pt, m_random.Chance(80) ? kMouseButtonLeft : kMouseButtonRight, "anywhere");
}

Soak::Outcome Soak::ClickControl() {
  std::vector<XWindow*> all = ShownWith([](XWindow*) { return true; });
  if (all.empty()) return ClickAnywhere();
  std::vector<XWindow*> interactive;
  for (XWindow* window : all) {
    if (IsInteractive(window)) interactive.push_back(window);
  }
  XWindow* target =
      m_random.Chance(75) && !interactive.empty() ? m_random.Pick(interactive) : m_random.Pick(all);
  const RECT& rc = target->GetWindowRect();
  POINT pt = Centre(rc);
  if (m_random.Chance(30) && rc.right > rc.left && rc.bottom > rc.top) {
    pt = POINT{m_random.Between(rc.left, rc.right - 1), m_random.Between(rc.top, rc.bottom - 1)};
  }
  return ClickAt(pt, m_random.Chance(85) ? kMouseButtonLeft : kMouseButtonRight, PathOf(target));
}

Soak::Outcome Soak::ClickRow() {
  XWindow* window = m_random.Pick(Lists());
  const auto* list = dynamic_cast<const XItemGeometry*>(window);
  const int button = m_random.Chance(65) ? kMouseButtonLeft : kMouseButtonRight;
  const std::string path = PathOf(window);
  RECT place;
  switch (m_random.Below(5)) {
    case 0: {  // a header cell
      int first = 0;
      int count = 0;
      list->GetShownItems(XItemKind::kHeaderCell, &first, &count);
      const int column = first + static_cast<int>(m_random.Below(static_cast<uint32_t>(count)));
      if (count > 0 && list->GetItemPlace(XItemKind::kHeaderCell, column, -1, &place)) {
        return ClickAt(Centre(place), kMouseButtonLeft,
                       "header " + std::to_string(column) + " of " + path);
      }
      break;
    }
    case 1: {  // a cell (check boxes and images take their own presses)
      int first = 0;
      int count = 0;
      list->GetShownItems(XItemKind::kCell, &first, &count);
      const int row = first + static_cast<int>(m_random.Below(static_cast<uint32_t>(count)));
      const int columns = list->GetItemCountOf(XItemKind::kCell);
      const int column = static_cast<int>(m_random.Below(static_cast<uint32_t>(columns)));
      if (count > 0 && list->GetItemPlace(XItemKind::kCell, row, column, &place)) {
        return ClickAt(
            Centre(place), button,
            "cell " + std::to_string(row) + "," + std::to_string(column) + " of " + path);
      }
      break;
    }
    default: {  // a row in view
      int first = 0;
      int count = 0;
      list->GetShownItems(XItemKind::kRow, &first, &count);
      const int row = first + static_cast<int>(m_random.Below(static_cast<uint32_t>(count)));
      if (count > 0 && list->GetItemPlace(XItemKind::kRow, row, -1, &place)) {
        return ClickAt(Centre(place), button, "row " + std::to_string(row) + " of " + path);
      }
      break;
    }
  }
  return ClickAt(Centre(window->GetWindowRect()), button, "the empty " + path);
}

Soak::Outcome Soak::ClickMenuItem() {
  XWindow* window = m_random.Pick(Menus());
  const auto* menu = dynamic_cast<const XItemGeometry*>(window);
  const int count = menu->GetItemCountOf(XItemKind::kMenuItem);
  const int index = static_cast<int>(m_random.Below(static_cast<uint32_t>(count)));
  RECT place;
  if (!menu->GetItemPlace(XItemKind::kMenuItem, index, -1, &place)) {
    return ClickAt(Centre(window->GetWindowRect()), kMouseButtonLeft, "menu " + PathOf(window));
  }
  return ClickAt(Centre(place), kMouseButtonLeft,
                 "item " + std::to_string(menu->GetItemKey(XItemKind::kMenuItem, index)) + " of " +
                     PathOf(window));
}

Soak::Outcome Soak::Drag() {
  std::vector<XWindow*> windows = ShownModuleWindows();
  POINT from{m_random.Between(0, 1023), m_random.Between(0, 767)};
  if (!windows.empty() && m_random.Chance(70)) {
    const RECT& rc = m_random.Pick(windows)->GetWindowRect();
    from = POINT{m_random.Between(rc.left, std::max(rc.left, rc.right - 1)),
                 m_random.Between(rc.top, std::max(rc.top, rc.bottom - 1))};
  }
  const int button = m_random.Chance(85) ? kMouseButtonLeft : kMouseButtonRight;
  if (m_session->Screen().CoversPoint(from)) return ClickAt(from, button, "a drag's start");
  POINT to = from;
  Desktop()->FeedMouseMove(from);
  Desktop()->FeedMouseDown(button, from);
  const int moves = 1 + static_cast<int>(m_random.Below(4));
  for (int i = 0; i < moves; ++i) {
    to.x += m_random.Between(-400, 400);
    to.y += m_random.Between(-300, 300);
    Desktop()->FeedMouseMove(to);
  }
  Desktop()->FeedMouseUp(button, to);
  return {"drag from " + PointText(from) + " to " + PointText(to), {}};
}

Soak::Outcome Soak::Wheel() {
  std::vector<XWindow*> lists = Started() ? Lists() : std::vector<XWindow*>{};
  POINT pt{m_random.Between(0, 1023), m_random.Between(0, 767)};
  if (!lists.empty() && m_random.Chance(70)) pt = Centre(m_random.Pick(lists)->GetWindowRect());
  const int delta = m_random.Chance(50) ? m_random.Between(1, 6) : -m_random.Between(1, 6);
  Desktop()->FeedMouseWheel(delta, pt);
  return {"wheel " + std::to_string(delta) + " at " + PointText(pt), {}};
}

Soak::Outcome Soak::Key() {
  const unsigned key = m_random.Pick(kKeys);
  unsigned modifiers = 0;
  if (m_random.Chance(15)) modifiers |= kMouseFlagShift;
  if (m_random.Chance(15) || key == 'F') modifiers |= kMouseFlagControl;
  Desktop()->FeedKeyDown(key, modifiers);
  return {"key " + std::to_string(key) + " modifiers " + std::to_string(modifiers), {}};
}

Soak::Outcome Soak::Type() {
  std::string where = "the focus";
  std::vector<XWindow*> edits =
      ShownWith([](XWindow* window) { return window->GetWindowType() == kWindowTypeEdit; });
  if (!edits.empty() && m_random.Chance(60)) {
    XWindow* edit = m_random.Pick(edits);
    where = PathOf(edit);
    const POINT pt = Centre(edit->GetWindowRect());
    if (!m_session->Screen().CoversPoint(pt)) Desktop()->Click(pt, kMouseButtonLeft);
  }
  const std::string text = TypedText();
  for (unsigned char c : text) Desktop()->FeedChar(c);
  return {"type " + std::to_string(text.size()) + " bytes into " + where, {}};
}

Soak::Outcome Soak::AnswerBox() {
  UiService& ui = Host().Ui();
  const MessageBox* box = ui.OldestOpenBox();
  const int handle = box->handle;
  const bool yes = m_random.Chance(60);
  const int answer = yes ? kAnswerYes : kAnswerNo;
  const size_t sentBefore = Host().Connection().Count();
  const bool stale = !m_session->IsStarted() || handle < m_liveBoxesFrom;
  RECT button;
  std::string how = "answered";
  if (m_random.Chance(50) && m_session->Screen().ButtonOf(handle, answer, &button)) {
    m_session->Screen().Click(Centre(button));
    how = "clicked";
  } else {
    ui.AnswerBox(handle, answer);
  }
  Outcome outcome{how + (yes ? " yes" : " no") + " to box " + std::to_string(handle), {}};
  // A box asked by a window that is gone reaches nothing: its answer sends nothing.
  if (stale && Host().Connection().Count() != sentBefore) {
    outcome.failure = "an answer to a box of a window that is gone sent a message";
  }
  return outcome;
}

Soak::Outcome Soak::DropBoxes() {
  const size_t open = Host().Ui().OpenBoxCount();
  Host().Ui().CloseAllBoxes();
  m_checks.BoxesDropped();
  return {"drop " + std::to_string(open) + " open boxes", {}};
}

Soak::Outcome Soak::Pick() {
  UiService& ui = Host().Ui();
  if (m_random.Chance(25)) {
    ui.CancelPick();
    return {"cancel the pick", {}};
  }
  const std::vector<uint32_t> ids = {10005, 12001, 11002, 20010, 20001, 10002, 10035, 30001};
  const uint32_t id = m_random.Pick(ids);
  if (!m_session->CharacterOf(id)) return {"pick " + std::to_string(id) + " (unknown)", {}};
  const ActorKey key = ClanServer::ActorKeyOf(id);
  ui.Pick(key.a, key.b);
  return {"pick " + std::to_string(id), {}};
}

// ---- the game -----------------------------------------------------------------------------------

Soak::Outcome Soak::Toggle() {
  return {"toggle answered " + std::to_string(m_session->ToggleClanWindow()), {}};
}

Soak::Outcome Soak::GameEvent() {
  const unsigned id = m_random.Chance(50) ? kEventLeaveWorld : kEventChangeWorld;
  m_session->FireGameEvent(id);
  Outcome outcome{"host event " + std::to_string(id), {}};
  // The module drops its clan data and closes every window at once (the server's answers to
  // what they ask on closing come later).
  for (XWindow* window : ShownModuleWindows()) {
    if (outcome.failure.empty()) {
      outcome.failure = "window " + std::to_string(window->GetID()) + " is still shown";
    }
  }
  return outcome;
}

// A block as the host's loop returns a posted one ([kind][posted length][id][length][payload],
// 520 bytes), made of a valid payload and then mutated; sometimes of another size.
Soak::Outcome Soak::DeferredEvent() {
  m_mutating = true;
  const uint16_t id = m_random.Chance(80) ? m_random.Pick(std::vector<uint16_t>{528, 2097, 2108})
                                          : m_random.Pick(kHandledIds);
  std::vector<uint8_t> payload;
  auto found = m_corpus.find(id);
  if (found != m_corpus.end() && !found->second.empty()) {
    const std::vector<uint8_t>& block = m_random.Pick(found->second);
    payload.assign(block.begin() + 4, block.end());
  } else {
    payload.resize(m_random.Index(300));
    for (uint8_t& byte : payload) byte = static_cast<uint8_t>(m_random.Below(256));
  }
  std::vector<uint8_t> event(kDeferredEventHeader, 0);
  const uint32_t kind =
      m_random.Chance(90) ? static_cast<uint32_t>(kPostKindDeferred) : ExtremeValue(m_random, 3);
  std::memcpy(event.data(), &kind, 4);
  event.push_back(static_cast<uint8_t>(id));
  event.push_back(static_cast<uint8_t>(id >> 8));
  const uint32_t length = m_random.Chance(70) ? static_cast<uint32_t>(payload.size())
                                              : ExtremeValue(m_random, payload.size());
  for (int i = 0; i < 4; ++i) event.push_back(static_cast<uint8_t>(length >> (8 * i)));
  event.insert(event.end(), payload.begin(), payload.end());
  std::string how;
  if (m_random.Chance(40)) MutateBytes(m_random, &event, kDeferredEventHeader, &how);
  const uint32_t posted = static_cast<uint32_t>(event.size() - kDeferredEventHeader);
  std::memcpy(event.data() + 4, &posted, 4);
  if (m_random.Chance(85)) event.resize(kDeferredEventSize, 0);
  Host().Events().FireEvent(event.data(), static_cast<int>(event.size()), kEventDeferred,
                            kSourceTypeGame, nullptr);
  return {"host event 3 of " + std::to_string(event.size()) + " bytes, id " + std::to_string(id) +
              " length " + std::to_string(length) + how,
          {}};
}

Soak::Outcome Soak::SwitchRole() {
  const Role role = m_random.Pick(kRoles);
  m_session->ActAs(role);
  return {std::string("as ") + kRoleNames[static_cast<int>(role)], {}};
}

void Soak::WindowsGone() {
  const std::vector<MessageBox>& boxes = Host().Ui().Boxes();
  m_liveBoxesFrom = boxes.empty() ? 0 : boxes.back().handle + 1;
}

Soak::Outcome Soak::DestroyWindows() {
  m_session->DestroyWindows();
  WindowsGone();
  m_checks.WindowsDestroyed();
  return {"DestroyWindows", {}};
}

Soak::Outcome Soak::Release() {
  m_session->Release();
  WindowsGone();
  m_checks.ModuleReleased();
  return {"release", {}};
}

Soak::Outcome Soak::Start() {
  Outcome outcome{m_session->IsLoaded() ? "start" : "load and start", {}};
  std::string error;
  if (!m_session->Start(&error)) {
    outcome.failure = "the module did not start: " + error;
    return outcome;
  }
  m_checks.ModuleStarted();
  return outcome;
}

Soak::Outcome Soak::Restart() {
  Release();
  Outcome outcome = Start();
  outcome.action = "release and start";
  return outcome;
}

// The host's duty before the library goes: nothing it holds may call into the module's code.
Soak::Outcome Soak::Unload() {
  Host().Ui().CloseAllBoxes();
  if (Host().Ui().Picking()) Host().Ui().CancelPick();
  m_session->UnloadModule();
  WindowsGone();
  m_checks.ModuleReleased();
  return {"unload", {}};
}

// What other game modules ask: member names, union information, the characters' clan parts.
Soak::Outcome Soak::Queries() {
  IKinhall* module = m_session->Module();
  const ClanWorld& world = m_session->Server().World();
  std::vector<uint32_t> ids = {0, 1, 0xFFFFFFFFu, Host().Player().GetId()};
  for (const auto& [playerId, player] : world.players) {
    if (ids.size() >= 24) break;
    ids.push_back(playerId);
  }
  const uint32_t id = m_random.Pick(ids);
  Outcome outcome{"queries (member " + std::to_string(id) + ")", {}};
  if (const char* name = module->GetMemberName(id); name && strnlen(name, 4096) == 4096) {
    outcome.failure = "the member name of " + std::to_string(id) + " has no end";
    return outcome;
  }
  if (m_random.Chance(20))
    module->RequestUnionInfo(m_random.Between(0, 300), m_random.Between(0, 9));
  const std::vector<Actor*> characters = Characters();
  for (Actor* actor : characters) {
    auto* part = static_cast<IKinhallPart*>(actor->GetPart(kPartKinhall));
    if (!part) continue;
    const char* name = part->GetClanName();
    if (name && strnlen(name, 4096) == 4096) {
      outcome.failure =
          "the clan name of character " + std::to_string(actor->GetId()) + " has no end";
      return outcome;
    }
    part->GetClanByte();
    part->HasClan();
    part->HasKey(m_random.Below(16));
    part->GetUnionId();
    part->GetUnionByte();
    part->HoldsCity(static_cast<uint8_t>(m_random.Below(8)));
    Actor* other = m_random.Pick(characters);
    const ActorKey key = ClanServer::ActorKeyOf(other->GetId());
    part->IsHostileTo(key.a, key.b);
    part->GetCamp(key.a, key.b);
  }
  return outcome;
}

// Every host service may be missing: one of them is taken away for one event of the player, the
// server or the game, and the answers that event brings are handled without it too. The
// module's life (start, release, unload) is left out: a start without a service fails for good,
// and a release without the event service could not unsubscribe.
Soak::Outcome Soak::WithoutService() {
  const HostService services[] = {
      HostService::kMessages, HostService::kParty,      HostService::kText,
      HostService::kLog,      HostService::kScripts,    HostService::kResources,
      HostService::kEvents,   HostService::kConnection, HostService::kPlayer,
      HostService::kScene,    HostService::kUi,         HostService::kGameData,
  };
  const char* const names[] = {"messages", "party",      "text",   "log",   "scripts", "resources",
                               "events",   "connection", "player", "scene", "ui",      "gamedata"};
  const size_t which = m_random.Index(std::size(services));
  using Act = Outcome (Soak::*)();
  std::vector<Act> acts = {&Soak::ClickControl, &Soak::Key,           &Soak::Type,
                           &Soak::Toggle,       &Soak::PushValid,     &Soak::Queries,
                           &Soak::GameEvent,    &Soak::DeferredEvent, &Soak::CharacterValid};
  if (HasList()) acts.push_back(&Soak::ClickRow);
  if (HasMenu()) acts.push_back(&Soak::ClickMenuItem);
  if (HasBox()) acts.push_back(&Soak::AnswerBox);
  if (HasCorpus()) acts.push_back(&Soak::PushMutated);
  if (!HasShownWindow()) acts.erase(acts.begin());  // nothing to aim at
  const Act act = m_random.Pick(acts);
  Host().TakeAway(services[which]);
  Outcome outcome = (this->*act)();
  m_session->Settle();
  Host().GiveBack(services[which]);
  outcome.action = std::string("without ") + names[which] + ": " + outcome.action;
  return outcome;
}

// The world changes behind the module's back: a member's rights, the clan's size, the player's
// settings for clan titles and invitations.
Soak::Outcome Soak::ChangeWorld() {
  ClanServer& server = m_session->Server();
  ClanWorld& world = server.MutableWorld();
  const Player* me = world.FindPlayer(server.Acting().playerId);
  Clan* clan = me ? world.FindClan(me->clanId) : nullptr;
  switch (m_random.Below(4)) {
    case 0: {
      if (!clan || clan->memberIds.empty()) break;
      const uint32_t id = m_random.Pick(clan->memberIds);
      const uint32_t mask = m_random.Chance(80) ? m_random.Below(32) : ExtremeValue(m_random, 0);
      world.FindPlayer(id)->rights = mask;
      return {"rights " + std::to_string(id) + " " + std::to_string(mask), {}};
    }
    case 1: {
      if (!clan) break;
      // New members, ids from 800000, every third online; at most 700 in all.
      const size_t size = std::min<size_t>(700, clan->memberIds.size() + 1 + m_random.Index(300));
      std::string prefix;
      Utf8ToGbk("新人", &prefix);
      for (uint32_t id = 800000; clan->memberIds.size() < size; ++id) {
        if (world.FindPlayer(id)) continue;
        Player player;
        player.id = id;
        player.name = prefix + std::to_string(id - 800000);
        player.level = static_cast<int16_t>(1 + (id * 37) % 150);
        player.profession = static_cast<int8_t>(id % 6);
        player.online = id % 3 == 0;
        world.players[id] = player;
        world.Join(*clan, world.players[id]);
      }
      return {"clan members " + std::to_string(clan->memberIds.size()), {}};
    }
    case 2: {
      const int off = m_random.Chance(50) ? 1 : 0;
      Host().Ui().SetClanTitlesOff(off);
      return {std::string("clan titles ") + (off ? "off" : "on"), {}};
    }
    default:
      break;
  }
  const int refuses = m_random.Chance(50) ? 1 : 0;
  Host().Ui().SetRefusesInvitations(refuses);
  return {std::string("refuses invitations ") + (refuses ? "yes" : "no"), {}};
}

// ---- the server ---------------------------------------------------------------------------------

Soak::Outcome Soak::PushValid() {
  ClanServer& server = m_session->Server();
  const uint32_t choice = m_random.Below(10);
  if (choice < 2) {  // the clan's data as the server has it now
    const ClanWorld& world = server.World();
    const Player* me = world.FindPlayer(server.Acting().playerId);
    const Clan* clan = me ? world.FindClan(me->clanId) : nullptr;
    if (!clan) return {"push the clan's data (the player has none)", {}};
    if (choice == 0) {
      server.PushRaw(1035, 0, EncodeClanRecord(world, *clan));
      return {"push 1035", {}};
    }
    for (const Block& message : EncodeMemberList(world, *clan)) server.PushRaw(1033, 0, message);
    return {"push 1033", {}};
  }
  if (choice == 2) {  // a key change for a character
    const std::vector<Actor*> characters = Characters();
    Actor* actor = m_random.Pick(characters);
    const uint8_t flag = m_random.Chance(60) ? 1 : 0;
    const uint32_t key = m_random.Chance(10) ? 0xFFFFFFFFu : m_random.Below(12);
    server.PushKeyData(ClanServer::ActorKeyOf(actor->GetId()), flag, key);
    return {"push 1061 to " + std::to_string(actor->GetId()) + " flag " + std::to_string(flag) +
                " key " + std::to_string(key),
            {}};
  }
  const uint16_t id = m_random.Pick(kPushIds);
  const bool pushed = server.Push(id);
  Outcome outcome{"push " + std::to_string(id) + (pushed ? "" : " (nothing to push)"), {}};
  if (id == 1051 && pushed && m_session->IsStarted()) {
    // "Clan data void": the module drops its data and closes every window.
    m_session->Settle();
    for (XWindow* window : ShownModuleWindows()) {
      if (outcome.failure.empty()) {
        outcome.failure = "window " + std::to_string(window->GetID()) + " is shown after 1051";
      }
    }
  }
  return outcome;
}

Soak::Outcome Soak::PushMutated() {
  m_mutating = true;
  // Ids first, so that rare messages are mutated as often as the frequent ones.
  std::vector<uint16_t> ids;
  for (const auto& entry : m_corpus) ids.push_back(entry.first);
  const uint16_t original = m_random.Pick(ids);
  std::vector<uint8_t> block = m_random.Pick(m_corpus[original]);
  uint16_t id = original;
  uint16_t code = static_cast<uint16_t>(block[2] | (block[3] << 8));
  std::string how;
  const uint32_t choice = m_random.Below(20);
  if (choice == 0) {
    id = m_random.Pick(kHandledIds);
    how = " as " + std::to_string(id);
  } else if (choice == 1) {
    code =
        static_cast<uint16_t>(m_random.Chance(50) ? m_random.Below(12) : ExtremeValue(m_random, 0));
    how = " code " + std::to_string(code);
  }
  if (choice > 1 || m_random.Chance(50)) MutateBytes(m_random, &block, 4, &how);
  m_session->Server().PushRaw(id, code, Block(block.begin() + 4, block.end()));
  return {"push " + std::to_string(original) + " mutated:" + how, {}};
}

Soak::Outcome Soak::CharacterValid() {
  const std::vector<Actor*> characters = Characters();
  Actor* actor = m_random.Pick(characters);
  const uint16_t id = m_random.Pick(kCharacterIds);
  const bool pushed = m_session->Server().PushCharacterData(id, actor->GetId(),
                                                            ClanServer::ActorKeyOf(actor->GetId()));
  return {"character data " + std::to_string(id) + " of " + std::to_string(actor->GetId()) +
              (pushed ? "" : " (unknown)"),
          {}};
}

// Character data as the host hands it to a clan part (event 4186), mutated.
Soak::Outcome Soak::CharacterMutated() {
  m_mutating = true;
  std::vector<uint16_t> ids;
  for (const auto& entry : m_characterCorpus) ids.push_back(entry.first);
  const uint16_t id = m_random.Pick(ids);
  std::vector<uint8_t> block = m_random.Pick(m_characterCorpus[id]);
  std::string how;
  MutateBytes(m_random, &block, m_random.Chance(90) ? 2 : 0, &how);
  const std::vector<Actor*> characters = Characters();
  Actor* actor = m_random.Pick(characters);
  Host().Events().FireEvent(block.data(), static_cast<int>(block.size()), kEventCharacterData,
                            kSourceTypeActor, actor);
  return {"character data " + std::to_string(id) + " to " + std::to_string(actor->GetId()) +
              " mutated:" + how,
          {}};
}

Soak::Outcome Soak::Ticks() {
  const int count = 1 + static_cast<int>(m_random.Below(4));
  for (int i = 0; i < count; ++i) m_session->Tick();
  return {std::to_string(count) + " ticks", {}};
}

// ---- the loop -----------------------------------------------------------------------------------

// Valid blocks the server sent since the last event join the corpora (mutated ones do not).
void Soak::TakeCorpus(bool valid) {
  const std::vector<Block>& delivered = m_session->Delivered();
  for (; m_deliveredSeen < delivered.size(); ++m_deliveredSeen) {
    const Block& block = delivered[m_deliveredSeen];
    m_checks.BlockDelivered(block, valid);
    if (!valid || block.size() < 4) continue;
    std::vector<std::vector<uint8_t>>& kept =
        m_corpus[static_cast<uint16_t>(block[0] | (block[1] << 8))];
    if (kept.size() >= kCorpusPerId) kept.erase(kept.begin());
    kept.push_back(block);
  }
  const std::vector<FiredEvent>& fired = Host().Events().Fired();
  for (; m_firedSeen < fired.size(); ++m_firedSeen) {
    const FiredEvent& event = fired[m_firedSeen];
    if (!valid || event.id != kEventCharacterData || event.data.size() < 2) continue;
    std::vector<std::vector<uint8_t>>& kept =
        m_characterCorpus[static_cast<uint16_t>(event.data[0] | (event.data[1] << 8))];
    if (kept.size() >= kCorpusPerId) kept.erase(kept.begin());
    kept.push_back(event.data);
  }
}

// Nothing the host holds may call into the module once its library goes.
void Soak::Finish() {
  Host().Ui().CloseAllBoxes();
  if (Host().Ui().Picking()) Host().Ui().CancelPick();
  m_session.reset();
  UseRealTickCount();
}

SoakResult Soak::Run() {
  SoakResult result;
  SetTickCountForTesting(m_clock);
  // The pointer starts at the same place for every seed, whatever ran before in the process.
  Desktop()->FeedMouseMove(POINT{0, 0});
  m_checks.TakeBaseline();
  uint64_t digest = 0xCBF29CE484222325ull;
  for (int index = 0; index < m_options.count; ++index) {
    m_clock += m_random.Chance(25) ? 0 : static_cast<DWORD>(m_random.Between(1, 2500));
    SetTickCountForTesting(m_clock);
    const EventKind& kind = Choose();
    const std::string where = "seed " + std::to_string(m_options.seed) + ", event " +
                              std::to_string(index) + " (" + kind.name + ")";
    if (m_options.watchdog) {
      m_options.watchdog->Arm(where + "; replay: " + SoakReplayCommand(m_options.seed, index + 1));
    } else {
      SetSoakCrashPosition(where);
    }
    m_mutating = false;
    Outcome outcome = (this->*kind.act)();
    if (kind.act != &Soak::Ticks && !m_session->Settle() && outcome.failure.empty()) {
      outcome.failure = "the module and the server kept answering each other for 64 ticks";
    }
    TakeCorpus(!m_mutating);
    XDesktop* desktop = Desktop();
    if ((index + 1) % kFullDrawEvery == 0) {
      desktop->RenderAll();
    } else {
      desktop->Render();
    }
    if (outcome.failure.empty()) outcome.failure = m_checks.Check();
    if (m_options.watchdog) m_options.watchdog->Disarm();

    ++result.eventCounts[kind.name];
    result.eventsRun = index + 1;
    digest = Mix(digest, outcome.action);
    digest = Mix(digest, Host().Connection().Count());
    digest = Mix(digest, m_session->Delivered().size());
    digest = Mix(digest, Host().Log().Count());
    if (m_options.trace) *m_options.trace << "#" << index << " " << outcome.action << "\n";
    if (!outcome.failure.empty()) {
      result.ok = false;
      result.failedEvent = index;
      result.failedAction = outcome.action;
      result.failure = outcome.failure;
      const std::vector<std::string>& lines = m_session->Record().Lines();
      const size_t from = lines.size() > kTranscriptTail ? lines.size() - kTranscriptTail : 0;
      result.transcriptTail.assign(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
      break;
    }
  }
  result.digest = digest;
  Finish();
  return result;
}

}  // namespace

SoakResult RunSoak(const SoakOptions& options) {
  Soak soak(options);
  return soak.Run();
}

}  // namespace sandbox
