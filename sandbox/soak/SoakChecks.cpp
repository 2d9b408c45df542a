#include "sandbox/soak/SoakChecks.h"

#include "host/HostActors.h"
#include "host/IKinhall.h"
#include "host/trellis/CTrellisHelper.h"
#include "host/trellis/Drawing.h"
#include "host/trellis/XDesktop.h"
#include "host/trellis/XItemGeometry.h"
#include "host/trellis/XWindow.h"
#include "sandbox/session/SandboxSession.h"

namespace sandbox {

namespace {

constexpr int kMaxDepth = 64;
// The fonts whose use counts must come back after a release: the sizes a window script asks for.
constexpr int kProbeFontSizes[] = {9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24};
constexpr int kMemberListId = 10205;  // the member page's list
constexpr int kClanPanelId = 186;
constexpr uint8_t kMemberListComplete = 4;  // flag of the last message of a member list

// A type without a keyword is shown by number, as in "window 12 (type40)".
std::string Describe(const XWindow* window) {
  return "window " + std::to_string(window->GetID()) + " (" +
         std::string(CTrellisHelper::GetTypeKeyword(window->GetWindowType())
                         ? CTrellisHelper::GetTypeKeyword(window->GetWindowType())
                         : "type" + std::to_string(window->GetWindowType())) +
         ")";
}

// The toolkit's dump line of a window, made from what the window answers.
void DumpLine(std::string& out, const XWindow* window, int depth) {
  // The text built here must equal the toolkit's own line character for character, since CheckTree
  // compares the two dumps as whole strings.
  const char* keyword = CTrellisHelper::GetTypeKeyword(window->GetWindowType());
  const std::string type = keyword ? keyword : "type" + std::to_string(window->GetWindowType());
  const RECT& r = window->GetWindowRect();
  out += std::string(static_cast<size_t>(depth) * 2, ' ') + std::to_string(window->GetID()) + " " +
         type + " (" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ") " +
         (window->IsVisible() ? "visible" : "hidden") + " \"" + window->GetWindowTextA() + "\"\n";
}

struct TreeWalk {
  std::set<const XWindow*> windows;
  bool dumping = true;
  std::string dump;
  std::string failure;
};

void Walk(const XWindow* window, int depth, TreeWalk& walk) {
  for (int i = 0; i < window->GetChildCount() && walk.failure.empty(); ++i) {
    const XWindow* child = window->GetChild(i);
    if (!child) {
      walk.failure = Describe(window) + " holds a null child";
      return;
    }
    if (!walk.windows.insert(child).second) {
      walk.failure = Describe(child) + " is held twice in the tree";
      return;
    }
    if (child->GetParent() != window) {
      walk.failure =
          Describe(child) + " is held by " + Describe(window) + " but names another parent";
      return;
    }
    const RECT& r = child->GetWindowRect();
    if (r.right < r.left || r.bottom < r.top) {
      walk.failure = Describe(child) + " has an inverted rectangle";
      return;
    }
    if (depth >= kMaxDepth) {
      walk.failure = Describe(child) + " lies deeper than " + std::to_string(kMaxDepth);
      return;
    }
    if (walk.dumping) DumpLine(walk.dump, child, depth);
    Walk(child, depth + 1, walk);
  }
}

}  // namespace

// Only the reference is stored, so the session must outlive this object, and no check is
// meaningful before TakeBaseline.
SoakChecks::SoakChecks(SandboxSession& session) : m_session(session) {}

void SoakChecks::TakeBaseline() {
  XDesktop* desktop = m_session.Desktop();
  m_hostWindows.clear();
  for (int i = 0; i < desktop->GetChildCount(); ++i) m_hostWindows.insert(desktop->GetChild(i));
  m_baseEventSubscriptions = m_session.Host().Events().SubscriptionCount();
  // CheckWire starts from this point, so frames dropped earlier are not held against the module.
  m_serverNotesSeen = m_session.Server().Transcript().size();
  // The desktop makes its scroll bar image when a scroll bar is first drawn and keeps it.
  desktop->GetSysScrollBarBitmap();
  // Counted after the scroll bar image exists; otherwise a module that caused the first scroll bar
  // to be drawn would seem to have kept an image.
  m_baseImages = CImageLoader::GetInstance()->GetImageCount();
  m_baseFonts.clear();
  for (int size : kProbeFontSizes) {
    for (int bold : {0, 1}) {
      // The font is created only to learn its pointer. Its use count is read after the release, so
      // the probe's own use is not part of the baseline.
      ITTFont* font = XFontCreate::CreateFontA("", size, bold);
      XFontCreate::ReleaseFont(font);
      if (font) m_baseFonts.push_back(FontUse{font, XFontCreate::GetUseCount(font)});
    }
  }
}

// Whatever was not on the desktop at the baseline counts as the module's, so a window the host
// adds later would be taken for one too.
std::vector<XWindow*> SoakChecks::ModuleTopLevelWindows() {
  std::vector<XWindow*> windows;
  XDesktop* desktop = m_session.Desktop();
  for (int i = 0; i < desktop->GetChildCount(); ++i) {
    XWindow* child = desktop->GetChild(i);
    if (!m_hostWindows.count(child)) windows.push_back(child);
  }
  return windows;
}

void SoakChecks::ModuleHalfStarted() {
  m_moduleWindows.clear();
  for (XWindow* window : ModuleTopLevelWindows()) m_moduleWindows.insert(window);
  m_halfStarted = true;
}

void SoakChecks::ModuleStarted() {
  m_halfStarted = false;
  m_moduleWindows.clear();
  for (XWindow* window : ModuleTopLevelWindows()) m_moduleWindows.insert(window);
  m_boxesDropped = false;
  m_memberListOpen = false;
  m_memberPageDeaf = false;
}

void SoakChecks::BlockDelivered(const std::vector<uint8_t>& block, bool valid) {
  // A member list the server sends comes whole within one event; a mutated one may start a
  // list that nothing completes (see CheckMemberRows).
  if (block.size() >= 4 && (block[0] | (block[1] << 8)) == 1033) {
    if (block[2] != 0 || block[3] != 0) {
      // A failed 1033 takes the page's listener away; it listens again when shown again.
      m_memberPageDeaf = true;
      m_deafThisEvent = true;
      m_memberListOpen = true;
    } else if (!m_memberPageDeaf) {
      m_memberListOpen = !valid || block.size() < 5 || (block[4] & kMemberListComplete) == 0;
    }
  }
}

std::string SoakChecks::Check() {
  std::string failure = CheckTree();
  if (failure.empty()) failure = CheckModuleWindows();
  if (failure.empty()) failure = CheckWire();
  if (failure.empty()) failure = m_session.IsStarted() ? CheckSubscriptions() : CheckReleased();
  if (failure.empty()) failure = CheckQuestions();
  if (failure.empty()) failure = CheckMemberRows();
  return failure;
}

std::string SoakChecks::CheckTree() {
  XDesktop* desktop = m_session.Desktop();
  TreeWalk walk;
  walk.dumping = m_compareDump;
  Walk(desktop, 0, walk);
  if (!walk.failure.empty()) return walk.failure;
  m_tree = walk.windows;
  // What the desktop points at lies in its tree (pointers compared, never followed first).
  const struct {
    const char* what;
    const XWindow* window;
  } references[] = {
      {"focus", desktop->GetFocusWindow()},      {"capture", desktop->GetCaptureWindow()},
      {"hover", desktop->GetHoverWindow()},      {"press", desktop->GetPressWindow()},
      {"drag target", desktop->GetDragTarget()},
  };
  for (const auto& reference : references) {
    if (reference.window && reference.window != desktop && !m_tree.count(reference.window)) {
      return std::string("the desktop's ") + reference.what + " is a window outside its tree";
    }
  }
  if (const XWindow* focus = desktop->GetFocusWindow(); focus && focus != desktop) {
    if (!focus->IsShown()) return "the focus is on a hidden " + Describe(focus);
    if (!focus->IsEffectivelyEnabled()) return "the focus is on a disabled " + Describe(focus);
  }
  if (m_compareDump && desktop->DumpTree() != walk.dump) {
    return "the toolkit's dump differs from its tree";
  }
  return {};
}

std::string SoakChecks::CheckModuleWindows() {
  const std::vector<XWindow*> now = ModuleTopLevelWindows();
  // The equal count and the membership test in the loop together prove the sets equal: a window
  // replaced by another keeps the count but fails the test.
  if (now.size() != m_moduleWindows.size()) {
    return "the desktop holds " + std::to_string(now.size()) + " windows of the module, not " +
           std::to_string(m_moduleWindows.size());
  }
  const RECT& screen = m_session.Desktop()->GetWindowRect();
  for (const XWindow* window : now) {
    if (!m_moduleWindows.count(window)) {
      return "a top-level " + Describe(window) + " came that the module's start did not make";
    }
    // A window kept on the desktop is never dragged off it, not even in part.
    const RECT& r = window->GetWindowRect();
    // Windows larger than the screen are left out, since they cannot fit. On a screen of 800 by
    // 600 at (0,0), a window 200 wide with its left edge at 650 ends at 850 and is reported.
    if (window->IsVisible() && window->HasWndTraits(kWndTraitKeepOnScreen) &&
        window->GetWidth() <= screen.right - screen.left &&
        window->GetHeight() <= screen.bottom - screen.top &&
        (r.left < screen.left || r.top < screen.top || r.right > screen.right ||
         r.bottom > screen.bottom)) {
      return Describe(window) + ", kept on the desktop, lies at (" + std::to_string(r.left) + "," +
             std::to_string(r.top) + "," + std::to_string(r.right) + "," +
             std::to_string(r.bottom) + ")";
    }
  }
  return {};
}

std::string SoakChecks::CheckWire() {
  const std::vector<std::string>& notes = m_session.Server().Transcript();
  // The position is kept between calls, so a note that passed is not read again. Returning on a
  // drop does not advance it, so the next call reports the same note.
  for (; m_serverNotesSeen < notes.size(); ++m_serverNotesSeen) {
    const std::string& note = notes[m_serverNotesSeen];
    if (note.compare(0, 4, "drop") == 0)
      return "the module sent a frame the server dropped: " + note;
  }
  return {};
}

std::string SoakChecks::CheckSubscriptions() {
  SandboxHost& host = m_session.Host();
  // None would mean that the running module is deaf to clan messages, two that a block is handled
  // twice.
  if (host.Messages().SinkCount(kMessageClassClan) != 1) {
    return std::to_string(host.Messages().SinkCount(kMessageClassClan)) +
           " sinks listen to class 10, not 1";
  }
  for (unsigned id : {kEventLeaveWorld, kEventChangeWorld, kEventDeferred}) {
    const size_t count = host.Events().SubscriberCount(id, kSourceTypeGame, nullptr);
    if (count != 1) {
      return std::to_string(count) + " sinks listen to host event " + std::to_string(id) +
             ", not 1";
    }
  }
  // SceneCharacters leaves out the player, whose part has to be checked as well.
  std::vector<Actor*> characters = m_session.SceneCharacters();
  characters.push_back(&host.Player());
  for (Actor* actor : characters) {
    // A character without a clan part is no failure in itself, but then it must have no listener;
    // one left behind by a removed part is caught this way.
    const size_t expected = actor->GetPart(kPartKinhall) ? 1 : 0;
    const size_t count =
        host.Events().SubscriberCount(kEventCharacterData, kSourceTypeActor, actor);
    if (count != expected) {
      return "the character " + std::to_string(actor->GetId()) + " has " + std::to_string(count) +
             " listeners to its event 4186, not " + std::to_string(expected);
    }
  }
  return {};
}

std::string SoakChecks::CheckReleased() {
  SandboxHost& host = m_session.Host();
  if (host.Messages().SinkCount(kMessageClassClan) != 0) {
    return "a sink still listens to class 10 after the release";
  }
  const size_t subscriptions = host.Events().SubscriptionCount();
  if (subscriptions != m_baseEventSubscriptions) {
    return std::to_string(subscriptions) + " event subscriptions after the release, not " +
           std::to_string(m_baseEventSubscriptions);
  }
  if (host.Ui().Picking()) return "the host still holds a picker of the released module";
  if (m_halfStarted) return {};  // its windows hold their images and fonts
  const int images = CImageLoader::GetInstance()->GetImageCount();
  if (images != m_baseImages) {
    return std::to_string(images) + " images held after the release, not " +
           std::to_string(m_baseImages);
  }
  for (const FontUse& base : m_baseFonts) {
    const int uses = XFontCreate::GetUseCount(base.font);
    if (uses != base.uses) {
      return "a font of size " + std::to_string(base.font->GetSize()) + " has " +
             std::to_string(uses) + " uses after the release, not " + std::to_string(base.uses);
    }
  }
  return {};
}

bool SoakChecks::ClanPanelShown() const {
  if (!m_session.IsStarted()) return false;
  XDesktop* desktop = m_session.Desktop();
  for (int i = 0; i < desktop->GetChildCount(); ++i) {
    const XWindow* window = desktop->GetChild(i);
    if (window && window->GetID() == kClanPanelId && !m_hostWindows.count(window))
      return window->IsVisible();
  }
  return false;
}

void SoakChecks::EventBegins() {
  m_sentBefore = m_session.Host().Connection().Count();
  m_deliveredBefore = m_session.Delivered().size();
  m_panelShownBefore = ClanPanelShown();
  m_deafThisEvent = false;
}

// Requests go out for what the player does (or another game module asks); an event of the
// server or the game alone, or the answers it brings, sends nothing but what the module answers
// by itself.
std::string SoakChecks::CheckAsked(bool asked) const {
  const std::vector<Frame>& frames = m_session.Host().Connection().Frames();
  if (frames.size() <= m_sentBefore || asked) return {};
  const std::vector<Block>& delivered = m_session.Delivered();
  bool invited = false;
  bool founding = false;
  bool memberList = false;
  for (size_t i = m_deliveredBefore; i < delivered.size(); ++i) {
    const Block& block = delivered[i];
    if (block.size() < 4) continue;
    const unsigned id = block[0] | block[1] << 8;
    const unsigned code = block[2] | block[3] << 8;
    invited |= id == 528;
    founding |= id == 1033 && code == 1;
    memberList |= id == 1033;
  }
  const bool panelReopened = memberList && !m_panelShownBefore && ClanPanelShown();
  const bool refuses = m_session.Host().Ui().RefusesInvitations() != 0;
  for (size_t i = m_sentBefore; i < frames.size(); ++i) {
    const Frame& frame = frames[i];
    const std::vector<uint8_t> payload = frame.Payload();
    const bool refusal =
        frame.MessageId() == 520 && invited && refuses && !payload.empty() && payload[0] == 0;
    const bool foundingList = frame.MessageId() == 516 && founding;
    const bool panelData =
        (frame.MessageId() == 1033 || frame.MessageId() == 1035) && panelReopened;
    if (frame.MessageClass() == kMessageClassClan && (refusal || foundingList || panelData))
      continue;
    return "the module sent " + std::to_string(frame.MessageClass()) + "/" +
           std::to_string(frame.MessageId()) + " though nobody asked for it";
  }
  return {};
}

// A window waits for the answer to its question (it takes no clicks) only while a box is open.
std::string SoakChecks::CheckQuestions() {
  if (!m_session.IsStarted() || m_boxesDropped || m_session.Host().Ui().OpenBoxCount() > 0)
    return {};
  for (XWindow* window : ModuleTopLevelWindows()) {
    if (window && window->IsVisible() && window->IsTransparent()) {
      return "window " + std::to_string(window->GetID()) +
             " takes no clicks, waiting for an answer, though no box is open";
    }
  }
  return {};
}

// The member page shows the module's own member list: every row it shows is a member the
// module knows (GetMemberName, which other game modules ask). Only 1033 and 1051 change that
// list, and the page rebuilds on every complete 1033 while it is shown and closes with 1051.
// Between the first message of a list (which empties it) and the last (which the page waits
// for) the two differ by design, and a 1033 with a result code takes the page's listener away
// until it is shown again; so the check waits for a list the server sent whole to a page that
// listens.
const XItemGeometry* SoakChecks::NoteMemberPage() {
  XWindow* window =
      m_session.Module() ? m_session.Desktop()->FindWindowByID(kMemberListId) : nullptr;
  const auto* list = dynamic_cast<const XItemGeometry*>(window);
  const bool shown = list && window->IsShown();
  // Shown again, the page listens again and fills from the module's list as it is.
  // (Not when the failed 1033 came in the same event: it may answer what the page asked as it
  // showed.)
  if (shown && !m_memberListShown && !m_deafThisEvent) m_memberListOpen = m_memberPageDeaf = false;
  m_memberListShown = shown;
  return shown ? list : nullptr;
}

std::string SoakChecks::CheckMemberRows() {
  IKinhall* module = m_session.Module();
  const XItemGeometry* list = NoteMemberPage();
  if (!list || m_memberListOpen) return {};
  const int rows = list->GetItemCountOf(XItemKind::kRow);
  for (int row = 0; row < rows; ++row) {
    const uint32_t id = static_cast<uint32_t>(list->GetItemKey(XItemKind::kRow, row));
    if (!module->GetMemberName(id)) {
      return "the member page shows member " + std::to_string(id) + " in row " +
             std::to_string(row) + ", whom the module does not know";
    }
  }
  return {};
}

}  // namespace sandbox
