// The event table and what every event works with: which kinds can happen now and one of them by
// weight (one draw of the seed's generator), the module's shown windows, lists and menus, the
// characters around the player, and the corpora of valid blocks that mutated events start from.
// The events themselves are in SoakPlayerEvents.cpp, SoakGameEvents.cpp and SoakServerEvents.cpp.
#include "sandbox/soak/SoakEvents.h"

#include "host/trellis/XDesktop.h"
#include "host/trellis/XItemGeometry.h"
#include "host/trellis/XWindow.h"

namespace sandbox {

namespace {

constexpr size_t kCorpusPerId = 4;  // valid blocks kept per message id

}  // namespace

// Every id the module handles, for blocks that arrive under another message's id.
const std::vector<uint16_t> SoakEvents::kHandledIds = {
    514,  515,  516,  518,  520,  527,  528,  529,  536,  1031, 1033, 1034,
    1035, 1036, 1037, 1038, 1042, 1043, 1044, 1047, 1051, 1057, 1059, 1061,
    1062, 1071, 1087, 1094, 2092, 2096, 2097, 2098, 2104, 2108, 2109, 2112};

// The table is built on the first call and lives until the program ends, so Choose can hand out
// references into it. Row order matters as much as the weights: Choose maps a drawn number to a
// row by running sum, so moving, adding or reweighting a row changes which events a given seed
// plays.
const std::vector<SoakEvents::EventKind>& SoakEvents::Events() {
  static const std::vector<EventKind> kEvents = {
      {"click anywhere", 6, &SoakEvents::Always, &SoakEvents::ClickAnywhere},
      {"click control", 24, &SoakEvents::HasShownWindow, &SoakEvents::ClickControl},
      {"click row", 14, &SoakEvents::HasList, &SoakEvents::ClickRow},
      {"click menu item", 100, &SoakEvents::HasMenu, &SoakEvents::ClickMenuItem},
      {"drag", 3, &SoakEvents::Always, &SoakEvents::Drag},
      {"wheel", 3, &SoakEvents::Always, &SoakEvents::Wheel},
      {"key", 8, &SoakEvents::Always, &SoakEvents::Key},
      {"type", 6, &SoakEvents::Always, &SoakEvents::Type},
      {"answer box", 30, &SoakEvents::HasBox, &SoakEvents::AnswerBox},
      {"drop boxes", 1, &SoakEvents::HasBox, &SoakEvents::DropBoxes},
      {"pick", 4, &SoakEvents::Picking, &SoakEvents::Pick},
      {"toggle", 5, &SoakEvents::Started, &SoakEvents::Toggle},
      {"toggle with nothing shown", 20, &SoakEvents::NothingShown, &SoakEvents::Toggle},
      {"host event 1/2", 2, &SoakEvents::Always, &SoakEvents::GameEvent},
      {"host event 3", 3, &SoakEvents::Always, &SoakEvents::DeferredEvent},
      {"role", 3, &SoakEvents::Always, &SoakEvents::SwitchRole},
      {"destroy windows", 1, &SoakEvents::Started, &SoakEvents::DestroyWindows},
      {"release", 1, &SoakEvents::Started, &SoakEvents::Release},
      {"release and start", 1, &SoakEvents::Started, &SoakEvents::Restart},
      {"start", 30, &SoakEvents::Stopped, &SoakEvents::Start},
      {"unload", 1, &SoakEvents::Always, &SoakEvents::Unload},
      {"queries", 3, &SoakEvents::Started, &SoakEvents::Queries},
      {"without a service", 4, &SoakEvents::Started, &SoakEvents::WithoutService},
      {"world", 2, &SoakEvents::Always, &SoakEvents::ChangeWorld},
      {"push", 8, &SoakEvents::Always, &SoakEvents::PushValid},
      {"push mutated", 9, &SoakEvents::HasCorpus, &SoakEvents::PushMutated},
      {"character data", 2, &SoakEvents::Always, &SoakEvents::CharacterValid},
      {"character data mutated", 3, &SoakEvents::HasCharacterCorpus, &SoakEvents::CharacterMutated},
      {"ticks", 2, &SoakEvents::Always, &SoakEvents::Ticks},
  };
  return kEvents;
}

// Compares the act, not the row, so both toggle rows count as asking. An act missing from the list
// counts as not asked for, and with asked false SoakChecks::CheckAsked tolerates only the few
// frames the module sends by itself; a new act that plays the player or another game module
// belongs here.
bool SoakEvents::Asks(Act act) {
  static const Act kAsking[] = {
      &SoakEvents::ClickAnywhere, &SoakEvents::ClickControl, &SoakEvents::ClickRow,
      &SoakEvents::ClickMenuItem, &SoakEvents::Drag,         &SoakEvents::Wheel,
      &SoakEvents::Key,           &SoakEvents::Type,         &SoakEvents::AnswerBox,
      &SoakEvents::Pick,          &SoakEvents::Toggle,       &SoakEvents::Queries,
  };
  for (Act asking : kAsking) {
    if (act == asking) return true;
  }
  return false;
}

// WithoutService is not in the list of Asks itself: it stands for the act in m_innerAct, which
// must therefore already be the one in question when this is called.
bool SoakEvents::Asked(const EventKind& kind) const {
  return Asks(kind.act == &SoakEvents::WithoutService ? m_innerAct : kind.act);
}

// A weight counts only against the other kinds possible at this moment, not against the whole
// table. At least one kind must be possible, or total is 0 and back() is taken of an empty vector.
const SoakEvents::EventKind& SoakEvents::Choose() {
  int total = 0;
  std::vector<const EventKind*> possible;
  for (const EventKind& kind : Events()) {
    if (!(this->*kind.possible)()) continue;
    possible.push_back(&kind);
    total += kind.weight;
  }
  int pick = static_cast<int>(m_random.Below(static_cast<uint32_t>(total)));
  // Walks the running sum. If the possible kinds begin with click anywhere (6), drag (3) and wheel
  // (3), a pick of 10 leaves 4 after the first and 1 after the second, and 1 is below 3, so wheel
  // is chosen.
  for (const EventKind* kind : possible) {
    if (pick < kind->weight) return *kind;
    pick -= kind->weight;
  }
  return *possible.back();
}

// ---- what the events work with ------------------------------------------------------------------

std::vector<XWindow*> SoakEvents::ShownWith(const std::function<bool(XWindow*)>& keep) {
  std::vector<XWindow*> found;
  // The lambda names itself to recurse, which is why it is a std::function captured by reference.
  // Parents come before their children in the result.
  std::function<void(XWindow*)> walk = [&](XWindow* window) {
    for (int i = 0; i < window->GetChildCount(); ++i) {
      XWindow* child = window->GetChild(i);
      // A hidden window ends the descent, so a child marked visible under a hidden parent is not
      // found.
      if (!child || !child->IsVisible()) continue;
      // A window that keep turns down is still searched for children that match.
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

// Host windows are told apart by the set SoakChecks::TakeBaseline recorded, so that must have run
// before the module started. The result is empty while the session is not started.
std::vector<XWindow*> SoakEvents::ShownModuleWindows() {
  std::vector<XWindow*> windows;
  if (!m_session.IsStarted()) return windows;
  XDesktop* desktop = Desktop();
  for (int i = 0; i < desktop->GetChildCount(); ++i) {
    XWindow* child = desktop->GetChild(i);
    if (child && child->IsVisible() && !m_checks.IsHostWindow(child)) windows.push_back(child);
  }
  return windows;
}

std::vector<XWindow*> SoakEvents::Lists() {
  return ShownWith([](XWindow* window) {
    const auto* list = dynamic_cast<const XItemGeometry*>(window);
    // A list without cells is left out, so whoever picks from the result has at least one cell to
    // aim at.
    return list && list->GetItemCountOf(XItemKind::kCell) > 0;
  });
}

std::vector<XWindow*> SoakEvents::Menus() {
  return ShownWith([](XWindow* window) {
    const auto* menu = dynamic_cast<const XItemGeometry*>(window);
    return menu && menu->GetItemCountOf(XItemKind::kMenuItem) > 0;
  });
}

std::vector<Actor*> SoakEvents::Characters() {
  std::vector<Actor*> characters = m_session.SceneCharacters();
  // The player always comes first, so the result is never empty.
  characters.insert(characters.begin(), &Host().Player());
  return characters;
}

// ---- the corpora --------------------------------------------------------------------------------

// Valid blocks the server sent since the last event join the corpora (mutated ones do not); the
// checks learn of every block.
void SoakEvents::TakeCorpus() {
  // Read once for the whole batch: every block since the last call is judged by the flag as it is
  // now, so this must run before m_mutating changes for another event.
  const bool valid = !m_mutating;
  const std::vector<Block>& delivered = m_session.Delivered();
  // The index persists between calls so that each block is taken once. If the session's list is
  // emptied, the index has to go back too, or new blocks are skipped until the list outgrows it.
  for (; m_deliveredSeen < delivered.size(); ++m_deliveredSeen) {
    const Block& block = delivered[m_deliveredSeen];
    // Comes before the filter because a mutated 1033 may leave a member list open, which the
    // checks have to know.
    m_checks.BlockDelivered(block, valid);
    if (!valid || block.size() < 4) continue;
    // The id is little-endian: bytes 09 04 give 0x0409, which is 1033.
    std::vector<std::vector<uint8_t>>& kept =
        m_corpus[static_cast<uint16_t>(block[0] | (block[1] << 8))];
    // The oldest block makes room, so a fifth block of an id pushes out the first and the corpus
    // follows the recent state of the run.
    if (kept.size() >= kCorpusPerId) kept.erase(kept.begin());
    kept.push_back(block);
  }
  const std::vector<FiredEvent>& fired = Host().Events().Fired();
  for (; m_firedSeen < fired.size(); ++m_firedSeen) {
    const FiredEvent& event = fired[m_firedSeen];
    // Two bytes are enough here, against four above, because character data carries an id but no
    // result code.
    if (!valid || event.id != kEventCharacterData || event.data.size() < 2) continue;
    std::vector<std::vector<uint8_t>>& kept =
        m_characterCorpus[static_cast<uint16_t>(event.data[0] | (event.data[1] << 8))];
    if (kept.size() >= kCorpusPerId) kept.erase(kept.begin());
    kept.push_back(event.data);
  }
}

}  // namespace sandbox
