// NonClanPanel: the panel a player without an established clan opens: the clans being founded,
// the introduction of the one chosen, supporting it, and founding the player's own clan.
//
// Flow: the window manager sets the mode (0 without a clan, 100 while the player's clan is being
// founded) and opens the panel: it listens to 516, 520 and 1031 and asks the server for the list
// with the mode; the panel shows itself at (200, 100) when the list arrives. Choosing a row asks
// the controller for that clan (Request 516 with its id), which answers at once from its list with
// 516 carrying the id as data: the introduction is built from the cached entry. Support (518)
// closes the panel; "found" sends 536 (the founding dialog opens on the server's 514). 520 (an
// invitation answered) and 1031 (founding ended) close it.
//
// Columns: 0 clan name (data: clan id; highlighted when the player founded it or it is the
// list's key), 1 founder, 2 FoundingTimeText, 3 supporters ("%3d人").
#pragma once

#include <cstdint>
#include <string>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"

class ListCtrl;
class StaticBox;
class XButton;
struct FoundingList;

class NonClanPanel : public ClanMainWnd {
 public:
  // The columns the list is filled with; a script list with fewer shows the ones it has.
  enum : int { kColumnCount = 4 };

  // IClanWnd: the window, its six controls and their signals; 0 (after the log line) on failure.
  int Create(XWindow* parent, IResObject* node, int id) override;
  // Showing first moves the window's top-left corner to (200, 100).
  void Show(bool show) override;
  // 516 without data: FillClanList, then show; 516 with data (a clan id): ShowIntro; 520, 1031:
  // Close. Always 1.
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;

  // ClanMainWnd. Open listens and asks for the list (the window stays hidden until it comes);
  // Close stops listening and hides.
  int Open() override;
  int Close() override;

  // The list mode (0, or 100 while the player's clan is being founded), set before Open.
  void SetMode(int8_t mode) { m_mode = mode; }
  int8_t GetMode() const { return m_mode; }
  // The clan id last sent with a support request.
  uint32_t GetChosenClan() const { return m_chosenClan; }

  // Rebuilds the list; nothing more without a list.
  void FillClanList(const FoundingList* list);
  // A row was chosen (-1: none): clears the introduction and asks for the row's clan.
  void ShowChosen(int row);
  // Shows the introduction of the clan with that id from the list; nothing when it is not there.
  void ShowIntro(uint32_t clanId, const FoundingList* list);

 private:
  void OnSelChanged(uint32_t row);
  void OnSupport();
  void OnFound();
  void OnCloseClicked();

  ListCtrl* m_clanList = nullptr;      // 40004
  XButton* m_closeButton1 = nullptr;   // 40008
  XButton* m_closeButton2 = nullptr;   // 40001
  XButton* m_foundButton = nullptr;    // 40003
  StaticBox* m_introView = nullptr;    // 40006
  XButton* m_supportButton = nullptr;  // 40007
  uint32_t m_chosenClan = 0;
  int8_t m_mode = 0;
};

// A founding time "year-month-day hour:minute:second" as month, day and hour, each right-aligned
// in two characters ("%2d月%2d日%2d时", cut after 12 bytes on a character boundary); the parts that
// cannot be read are 0.
std::string FoundingTimeText(const char* time);
