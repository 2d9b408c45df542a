// RecvInvWnd: shows an invitation the server delivered and sends the player's answer.
//
// Flow: the window is armed (closed, listening to 528) from its creation on. An invitation
// (the controller posts it and notifies it a host turn later) fills the text and opens the window
// at (250, 190), which then stops listening, so a second invitation waits in the controller's
// pending queue. Accept and refuse send 520 ([answer: u8, 1 accept / 0 refuse][clan id: u32]
// [echo value: u32]) and close; Escape refuses. Closing arms the window again and asks the
// controller for the next invitation it holds back. The check box opens or closes the inviting
// clan's introduction (ClanIntroWnd).
//
// Payload of 528 (72 bytes): [clan id: u32][echo value: u32][clan name: 32][inviter name: 32],
// the texts zero-terminated within their fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"

class StaticBox;
class XButton;
class XCheckBox;

class RecvInvWnd : public ClanMainWnd {
 public:
  enum : size_t {
    kInvitationSize = 72,
    kAnswerSize = 9,
  };

  // IClanWnd: the window, its four controls and their signals, armed; 0 (after the log line) on
  // failure.
  int Create(XWindow* parent, IResObject* node, int id) override;
  // Showing first moves the window's top-left corner to (250, 190).
  void Show(bool show) override;
  // 528: FillInvitation, then Open. Always 1.
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;

  // ClanMainWnd. Open stops listening and shows; Close clears the text, listens again, hides and
  // hands on the next held-back message; Reset closes.
  int Open() override;
  int Close() override;
  void Reset() override;
  // Escape refuses the invitation.
  void OnEscape() override;

  // Reads a 528 payload into the clan id, the echo value and the text. A payload shorter than 72
  // bytes logs one conversion error and leaves nothing to answer: accept and refuse then only
  // close, rather than answer the invitation before it again.
  void FillInvitation(const uint8_t* payload, size_t length);

  uint32_t GetClanId() const { return m_clanId; }
  uint32_t GetEchoValue() const { return m_echoValue; }

 private:
  enum Answer : uint8_t { kRefuse = 0, kAccept = 1 };

  void OnAccept();
  void OnRefuse();
  void SendAnswer(Answer answer);
  // Opens the inviting clan's introduction, or closes it when it is open.
  void ToggleIntro();
  void OnIntroCheck(uint32_t check);

  XButton* m_acceptButton = nullptr;  // 60003
  XButton* m_refuseButton = nullptr;  // 60004
  XCheckBox* m_introCheck = nullptr;  // 60002
  StaticBox* m_inviteView = nullptr;  // 60001
  uint32_t m_clanId = 0;              // the inviting clan
  uint32_t m_echoValue = 0;           // sent back unchanged with the answer
  bool m_answerable = false;          // the invitation shown was read whole
};
