// SendInvWnd: invites a player into the clan, typed by name or picked in the game world.
//
// Flow: the member page sets the return window (the clan panel) and prepares the window (Open:
// the name emptied, the window placed at (5, 95), the only listener of 1042), then asks the server
// for the right to invite (request 1042 with 0). The server's answer shows the window, which
// closes the return window meanwhile and reopens it when it closes. Send trims the typed name and
// sends request 527: [target id: u32, 0 for a typed name][target name: 32, at most 31 bytes]. Pick
// puts the host in its cursor-pick mode with an InvitePicker; the character clicked becomes the
// target (SetTarget).
//
// The host may hold the picker from BeginPick, whatever BeginPick answers, until it releases it.
// The window unbinds it when it closes (a pick answered later only ends the pick mode). When the
// window goes, or a new pick starts, it asks the host to end the mode; a picker the host has not
// released by then was never held, and the window frees it. So no picker of the module outlives
// the window, and none is freed while the host may still call it.
#pragma once

#include <cstdint>
#include <string>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"

class InvitePicker;
class IPicker;
class XButton;
class XEdit;

class SendInvWnd : public ClanMainWnd {
 public:
  enum : size_t {
    kRequestSize = 36,    // request 527
    kNameFieldSize = 32,  // its name field: at most 31 bytes and a zero byte
  };

  SendInvWnd() = default;
  ~SendInvWnd() override;

  // IClanWnd: the window, its four controls and their signals; 0 (after the log line) on failure.
  int Create(XWindow* parent, IResObject* node, int id) override;
  // Showing closes the return window first; hiding reopens it and forgets it.
  void Show(bool show) override;
  // 1042: show the window with the focus in the name. Always 1.
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;

  // ClanMainWnd. Open prepares the window (it stays hidden until 1042 arrives); Close stops
  // listening, unbinds a pick in progress and hides; Reset forgets the return window.
  int Open() override;
  int Close() override;
  void Reset() override;

  // Set by the member page before Open: the window hidden while this one shows (the clan panel;
  // null for none).
  void SetReturnWindow(ClanMainWnd* window) { m_returnWindow = window; }
  ClanMainWnd* GetReturnWindow() const { return m_returnWindow; }

  // The pick's answer: the player with that id and name becomes the target (the player himself is
  // refused with a notice). Nothing without a name.
  void SetTarget(uint32_t playerId, const char* name);

  uint32_t GetTargetId() const { return m_targetId; }
  const std::string& GetTargetName() const { return m_targetName; }
  // The picker the host may hold for this window, null when none.
  IPicker* GetPicker() const;

 private:
  friend class InvitePicker;

  void OnSend();
  void OnPick();
  void OnCloseClicked();
  // Whether the id is the player's own. Only a known own id (not 0) matches: a typed target has
  // id 0, and without the player's object the own id is 0 too.
  bool IsPlayerId(uint32_t playerId) const;
  // The picker tells the window when the host lets it go.
  void PickerReleased(InvitePicker* picker);
  // Ends the pick mode of the window's picker and frees a picker the host did not hold.
  void EndPicker();

  XEdit* m_nameEdit = nullptr;       // 50002
  XButton* m_sendButton = nullptr;   // 50003
  XButton* m_closeButton = nullptr;  // 50004
  XButton* m_pickButton = nullptr;   // 50005
  std::string m_targetName;          // the name last taken, picked or typed
  uint32_t m_targetId = 0;           // the picked player's id; 0 for a typed name
  ClanMainWnd* m_returnWindow = nullptr;
  InvitePicker* m_picker = nullptr;  // held by the host; told of the window's end
};
