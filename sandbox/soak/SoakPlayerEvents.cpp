// The player's events: clicks anywhere and aimed at what the module shows (controls, list rows,
// header cells, menu items), drags, the wheel, keys, typed text (GBK, valid and not), answers to
// the host's boxes and the cursor pick. Clicks go where a player's would: on a box when one lies
// above the point.
#include <algorithm>

#include "host/trellis/XDesktop.h"
#include "host/trellis/XItemGeometry.h"
#include "host/trellis/XWindow.h"
#include "sandbox/host/GbkCodec.h"
#include "sandbox/soak/SoakEvents.h"

namespace sandbox {

namespace {

const std::vector<unsigned> kKeys = {VK_ESCAPE, VK_RETURN, VK_TAB, VK_BACK, VK_DELETE, VK_SPACE,
                                     VK_LEFT,   VK_RIGHT,  VK_UP,  VK_DOWN, VK_HOME,   VK_END,
                                     VK_PRIOR,  VK_NEXT,   'F',    'A',     'C',       'V'};
// Texts a player types, in UTF-8 (GBK at run time): names of the world, words of the filter.
const std::vector<std::string> kTypedWords = {"凌云阁", "慕容云海", "沈青衣", "外挂", "破军堂",
                                              "氏族",   "龙",       "族人",   "坏蛋"};

// Halving drops the fraction: left 10 and right 13 give 11. A rectangle of no width gives its left
// edge.
POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

std::string PointText(POINT pt) { return std::to_string(pt.x) + "," + std::to_string(pt.y); }

// The window's ids from its top-level window down: 186/10200/10205.
std::string PathOf(const XWindow* window) {
  std::string path;
  // Stops at the window without a parent and leaves that one's id out. The path above grows from
  // 10205 to 10200/10205 to 186/10200/10205; null or a window with no parent gives an empty text.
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

}  // namespace

// A click as the player makes it: the host's message boxes lie above every window and take the
// clicks on them.
SoakEvents::Outcome SoakEvents::ClickAt(POINT pt, int button, const std::string& what) {
  const std::string side = button == kMouseButtonRight ? "right " : "";
  GameScreen& screen = m_session.Screen();
  // Only a left click is offered to the boxes, and before the cover test: the other way round, a
  // click on a box would end there without reaching it. A point under a box gives the desktop a
  // mouse move but no press.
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

std::string SoakEvents::TypedText() {
  std::string bytes;
  // Units, not bytes: a word of four Chinese characters adds eight bytes. Units are joined without
  // regard to what came before, so a lone lead byte may pair with the first byte of the next unit.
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
        // The lead runs from 0x81 to 0xFE and the trail from 0x40 to 0xFE. GBK has no trail 0x7F,
        // so that draw becomes 0x80, which is therefore twice as likely as any other.
        bytes += static_cast<char>(0x81 + m_random.Below(0x7E));
        uint32_t trail = 0x40 + m_random.Below(0xBF);
        if (trail == 0x7F) trail = 0x80;
        bytes += static_cast<char>(trail);
        break;
      }
      case 6:  // a lead byte alone, a byte that never leads, a control character
        // A drawn 0x00 does not end the string, which keeps its own length, so Type feeds it like
        // the other bytes.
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

SoakEvents::Outcome SoakEvents::ClickAnywhere() {
  // Reaches 20 pixels beyond each edge of a 1024 by 768 screen, so some clicks fall outside it.
  const POINT pt{m_random.Between(-20, 1043), m_random.Between(-20, 787)};
  return ClickAt(pt, m_random.Chance(80) ? kMouseButtonLeft : kMouseButtonRight, "anywhere");
}

SoakEvents::Outcome SoakEvents::ClickControl() {
  std::vector<XWindow*> all = ShownWith([](XWindow*) { return true; });
  if (all.empty()) return ClickAnywhere();
  std::vector<XWindow*> interactive;
  for (XWindow* window : all) {
    if (IsInteractive(window)) interactive.push_back(window);
  }
  // Three clicks in four aim at an interactive window if one is shown; the rest draw from all
  // shown windows, interactive ones included.
  XWindow* target =
      m_random.Chance(75) && !interactive.empty() ? m_random.Pick(interactive) : m_random.Pick(all);
  const RECT& rc = target->GetWindowRect();
  POINT pt = Centre(rc);
  // Right and bottom are exclusive, hence the minus one. An empty rectangle would turn the range
  // round (left and right both 50 give 50 to 49), so it keeps the centre.
  if (m_random.Chance(30) && rc.right > rc.left && rc.bottom > rc.top) {
    pt = POINT{m_random.Between(rc.left, rc.right - 1), m_random.Between(rc.top, rc.bottom - 1)};
  }
  return ClickAt(pt, m_random.Chance(85) ? kMouseButtonLeft : kMouseButtonRight, PathOf(target));
}

// Needs HasList to hold, since the pick does not test for an empty set. One click in five tries a
// header cell, one a cell and three a row.
SoakEvents::Outcome SoakEvents::ClickRow() {
  XWindow* window = m_random.Pick(Lists());
  const auto* list = dynamic_cast<const XItemGeometry*>(window);
  // Drawn even when a header cell follows, which ignores it and takes the left button. The number
  // and order of draws decide what a seed replays, so moving this one changes the events after it.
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
      // For cells the shown range counts rows, while the item count gives the columns. With first
      // 12 and count 8 the row is 12 to 19, but the column may be any of the list's, so
      // GetItemPlace has the last word.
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
  // Reached when the chosen kind had nothing in view or no place; the list may still show items of
  // another kind.
  return ClickAt(Centre(window->GetWindowRect()), button, "the empty " + path);
}

SoakEvents::Outcome SoakEvents::ClickMenuItem() {
  XWindow* window = m_random.Pick(Menus());
  const auto* menu = dynamic_cast<const XItemGeometry*>(window);
  const int count = menu->GetItemCountOf(XItemKind::kMenuItem);
  const int index = static_cast<int>(m_random.Below(static_cast<uint32_t>(count)));
  RECT place;
  // An item without a place turns into a click on the menu's centre. Otherwise the trace names the
  // item's key, not the index drawn here.
  if (!menu->GetItemPlace(XItemKind::kMenuItem, index, -1, &place)) {
    return ClickAt(Centre(window->GetWindowRect()), kMouseButtonLeft, "menu " + PathOf(window));
  }
  return ClickAt(Centre(place), kMouseButtonLeft,
                 "item " + std::to_string(menu->GetItemKey(XItemKind::kMenuItem, index)) + " of " +
                     PathOf(window));
}

SoakEvents::Outcome SoakEvents::Drag() {
  std::vector<XWindow*> windows = ShownModuleWindows();
  POINT from{m_random.Between(0, 1023), m_random.Between(0, 767)};
  if (!windows.empty() && m_random.Chance(70)) {
    const RECT& rc = m_random.Pick(windows)->GetWindowRect();
    // The max keeps the range valid for a window of no size: top and bottom both 80 give 80 to 80
    // instead of 80 to 79.
    from = POINT{m_random.Between(rc.left, std::max(rc.left, rc.right - 1)),
                 m_random.Between(rc.top, std::max(rc.top, rc.bottom - 1))};
  }
  const int button = m_random.Chance(85) ? kMouseButtonLeft : kMouseButtonRight;
  // A box over the start makes this a single click through ClickAt, so the desktop sees no button
  // go down.
  if (m_session.Screen().CoversPoint(from)) return ClickAt(from, button, "a drag's start");
  POINT to = from;
  Desktop()->FeedMouseMove(from);
  Desktop()->FeedMouseDown(button, from);
  const int moves = 1 + static_cast<int>(m_random.Below(4));
  for (int i = 0; i < moves; ++i) {
    // Each step starts from the last, so four moves can carry the cursor 1600 pixels sideways, far
    // off the screen. The release comes in the same event, so this drag leaves no button down for
    // the next one.
    to.x += m_random.Between(-400, 400);
    to.y += m_random.Between(-300, 300);
    Desktop()->FeedMouseMove(to);
  }
  Desktop()->FeedMouseUp(button, to);
  return {"drag from " + PointText(from) + " to " + PointText(to), {}};
}

SoakEvents::Outcome SoakEvents::Wheel() {
  std::vector<XWindow*> lists = Started() ? Lists() : std::vector<XWindow*>{};
  POINT pt{m_random.Between(0, 1023), m_random.Between(0, 767)};
  if (!lists.empty() && m_random.Chance(70)) pt = Centre(m_random.Pick(lists)->GetWindowRect());
  const int delta = m_random.Chance(50) ? m_random.Between(1, 6) : -m_random.Between(1, 6);
  Desktop()->FeedMouseWheel(delta, pt);
  return {"wheel " + std::to_string(delta) + " at " + PointText(pt), {}};
}

SoakEvents::Outcome SoakEvents::Key() {
  const unsigned key = m_random.Pick(kKeys);
  unsigned modifiers = 0;
  if (m_random.Chance(15)) modifiers |= kMouseFlagShift;
  // F always comes with Control here. Shift is drawn separately, so F may carry both flags.
  if (m_random.Chance(15) || key == 'F') modifiers |= kMouseFlagControl;
  Desktop()->FeedKeyDown(key, modifiers);
  return {"key " + std::to_string(key) + " modifiers " + std::to_string(modifiers), {}};
}

SoakEvents::Outcome SoakEvents::Type() {
  std::string where = "the focus";
  std::vector<XWindow*> edits =
      ShownWith([](XWindow* window) { return window->GetWindowType() == kWindowTypeEdit; });
  if (!edits.empty() && m_random.Chance(60)) {
    XWindow* edit = m_random.Pick(edits);
    where = PathOf(edit);
    const POINT pt = Centre(edit->GetWindowRect());
    if (!m_session.Screen().CoversPoint(pt)) Desktop()->Click(pt, kMouseButtonLeft);
  }
  const std::string text = TypedText();
  // One call per byte, so a double-byte character arrives in two. The unsigned type keeps 0x81 as
  // 129, where a signed char would give -127.
  for (unsigned char c : text) Desktop()->FeedChar(c);
  return {"type " + std::to_string(text.size()) + " bytes into " + where, {}};
}

SoakEvents::Outcome SoakEvents::AnswerBox() {
  UiService& ui = Host().Ui();
  // Needs HasBox to hold, as the oldest box is read without a test for null.
  const MessageBox* box = ui.OldestOpenBox();
  const int handle = box->handle;
  const bool yes = m_random.Chance(60);
  const int answer = yes ? kAnswerYes : kAnswerNo;
  const size_t sentBefore = Host().Connection().Count();
  // WindowsGone sets m_liveBoxesFrom to the newest handle plus one: with boxes up to 7 it becomes
  // 8, so box 7 is stale and a later box 8 is not. The message count above has to be read before
  // the answer, or the comparison below could not show what the answer sent.
  const bool stale = !m_session.IsStarted() || handle < m_liveBoxesFrom;
  RECT button;
  std::string how = "answered";
  // About half the answers press the button on the screen. The others, and those for which
  // ButtonOf finds no button, go straight to the service.
  if (m_random.Chance(50) && m_session.Screen().ButtonOf(handle, answer, &button)) {
    m_session.Screen().Click(Centre(button));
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

SoakEvents::Outcome SoakEvents::DropBoxes() {
  const size_t open = Host().Ui().OpenBoxCount();
  Host().Ui().CloseAllBoxes();
  m_checks.BoxesDropped();
  return {"drop " + std::to_string(open) + " open boxes", {}};
}

SoakEvents::Outcome SoakEvents::Pick() {
  UiService& ui = Host().Ui();
  if (m_random.Chance(25)) {
    ui.CancelPick();
    return {"cancel the pick", {}};
  }
  const std::vector<uint32_t> ids = {10005, 12001, 11002, 20010, 20001, 10002, 10035, 30001};
  const uint32_t id = m_random.Pick(ids);
  // An id for which the session has no character ends the event without touching the pick.
  if (!m_session.CharacterOf(id)) return {"pick " + std::to_string(id) + " (unknown)", {}};
  const ActorKey key = ClanServer::ActorKeyOf(id);
  ui.Pick(key.a, key.b);
  return {"pick " + std::to_string(id), {}};
}

}  // namespace sandbox
