// What the soak checks after every event: the window tree, the wire, the host's bookkeeping and
// two things the module's windows show (a question waiting for its box, the member list).
//
// Window tree: every window is held by the window its parent link names, once, at a sane depth,
// with a rectangle that is not inverted; what the desktop points at (focus, capture, hover, the
// press and the drag) is inside its tree, and the focus is shown and enabled; the toolkit's dump
// says exactly what the tree holds; the module's top-level windows are the ones it made at its
// start, all still on the desktop, until DestroyWindows or Release, and none after them.
//
// Wire: every frame the module sent is one the server could decode (its transcript says "drop"
// for a frame that is too short, of no known request, of the wrong size or malformed), and was
// asked for (CheckAsked).
//
// Host: while the module runs it listens once to class 10 and to the host events 1, 2 and 3, and
// each character's clan part once to its event 4186; once it is released nothing of it listens,
// the host holds no picker of it, and the images and fonts it used are given back (the counts of
// the toolkit are those from before its first start).
//
// Questions: with no box open, and none closed unanswered since the start, no window of the module
// waits for an answer (takes no clicks).
//
// Member list: every row the shown member page shows is a member the module knows (GetMemberName),
// once the server sent a list whole to a page that listens (BlockDelivered keeps track of that).
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

class ITTFont;
class XItemGeometry;
class XWindow;

namespace sandbox {

class SandboxSession;

class SoakChecks {
 public:
  explicit SoakChecks(SandboxSession& session);

  // Before the first start: what the host holds without the module.
  void TakeBaseline();
  // The module started (its windows are the desktop's new children; no box of it was dropped
  // yet, its member page listens) or its windows went.
  void ModuleStarted();
  // A start that failed half way: the windows it made so far stay on the desktop, and with them
  // the images and fonts they use, until a start resumes it or the library goes.
  void ModuleHalfStarted();
  void WindowsDestroyed() { m_moduleWindows.clear(); }
  void ModuleReleased() {
    m_moduleWindows.clear();
    m_halfStarted = false;
  }
  // The host's open boxes were closed unanswered: the windows that asked them may wait until they
  // are shown again.
  void BoxesDropped() { m_boxesDropped = true; }
  // A block the server delivered to the module; valid: as the server made it, not mutated.
  void BlockDelivered(const std::vector<uint8_t>& block, bool valid);

  // The session forgot its history (SandboxSession::ForgetHistory): the server's notes start
  // again from the first.
  void HistoryForgotten() { m_serverNotesSeen = 0; }

  // A window the host put on the desktop before the module started (the game screen's world).
  bool IsHostWindow(const XWindow* window) const { return m_hostWindows.count(window) > 0; }

  // Empty when everything holds; otherwise what does not.
  std::string Check();
  // Whether CheckTree compares the toolkit's dump with the tree (on by default): it writes out
  // every window, the costliest of the checks, which the sequence fuzz target leaves out.
  void SetCompareDump(bool compare) { m_compareDump = compare; }

  // An event begins: what goes on the wire from now on is checked by CheckAsked.
  void EventBegins();
  // After the event: empty when it sent nothing, or asked (the player acted or another game
  // module asked), or sent only what the module asks by itself: the automatic refusal (520,
  // flag 0) of an invitation (528) that arrived while the player refuses invitations, the list
  // of clans being founded (516) that the non-clan panel asks for when a member list (1033)
  // with result code 1 opens it, and the clan's record and member list (1035, 1033) that the
  // clan panel asks for when it opens again as the rights editor closes itself on a member list
  // that no longer lets the player edit.
  std::string CheckAsked(bool asked) const;
  // After an event that Check does not follow (the sequence fuzz target checks once an input):
  // notes whether the member page is shown, as Check does, so that the next Check knows when
  // it was shown again.
  void EventEnded() { NoteMemberPage(); }

 private:
  std::string CheckTree();
  std::string CheckModuleWindows();
  std::string CheckWire();
  std::string CheckSubscriptions();
  std::string CheckReleased();
  std::string CheckQuestions();
  std::string CheckMemberRows();
  std::vector<XWindow*> ModuleTopLevelWindows();
  bool ClanPanelShown() const;
  // The member page's list when it is shown, else null; tracks its showing (CheckMemberRows).
  const XItemGeometry* NoteMemberPage();

  SandboxSession& m_session;
  std::set<const XWindow*> m_tree;  // every window under the desktop at the last check
  std::set<const XWindow*> m_hostWindows;
  std::set<const XWindow*> m_moduleWindows;
  size_t m_serverNotesSeen = 0;
  size_t m_sentBefore = 0;          // frames on the wire when the event began
  size_t m_deliveredBefore = 0;     // blocks the session delivered when the event began
  bool m_panelShownBefore = false;  // the clan panel, when the event began
  size_t m_baseEventSubscriptions = 0;
  int m_baseImages = 0;
  struct FontUse {
    const ITTFont* font;
    int uses;
  };
  std::vector<FontUse> m_baseFonts;
  // A box of this start was dropped unanswered: the window that asked it may wait until it is
  // shown again.
  bool m_boxesDropped = false;
  bool m_halfStarted = false;  // see ModuleHalfStarted
  bool m_compareDump = true;
  // The last member list (1033) that arrived was mutated or did not complete its list, or the
  // member page stopped listening (a 1033 with a result code) and was not shown again since.
  bool m_memberListOpen = false;
  bool m_memberPageDeaf = false;
  bool m_memberListShown = false;  // at the last check
  bool m_deafThisEvent = false;    // the page stopped listening in the current event
};

}  // namespace sandbox
