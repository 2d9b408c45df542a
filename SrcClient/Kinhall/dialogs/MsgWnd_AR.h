// MsgWnd_AR: the dialog through which a clan answers an alliance message of the server: an
// application of another clan to join the player's union (2097) or an invitation of the player's
// clan into a union (2108).
//
// The dialog listens to both messages from its creation on, open or closed, and again after every
// Reset. Each message delivered replaces the one shown (a copy of its payload, at most 256 bytes;
// a longer one is ignored) and opens the dialog at (250, 190) with the message as coloured text:
// the sending clan in red, the city and the union in blue, the sending player in green (names
// holding a '<' would break that markup: the text then shows as one plain line). Yes and no
// (Escape is no) answer with 2098 (55 bytes) or 2109 (138 bytes), built from the copied payload,
// and close. Closing asks the controller for the next alliance message it holds back.
//
// 2097 (at least 118 bytes): [city: i16][2: u32][union name: 32][38: u32][42: u32][46: u32]
//   [applying clan: 32][82: u32][applying player: 32]
// 2108 (at least 118 bytes): [city: i16][2: u32][union name: 32][38: u32][42: u32]
//   [inviting clan: 32][inviting player: 32][110: u32][114: u32]
// (numbers in brackets: offsets of values the answer echoes unchanged)
//
// A payload shorter than 118 bytes is logged with the conversion line; the dialog opens empty,
// never on the text of the message before, and yes or no only close it (logged again). A city
// index outside 1 to 5 shows the city as "无效"; the answer is sent as for any other city.
#pragma once

#include <cstddef>
#include <cstdint>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"

class StaticBox;
class XButton;

class MsgWnd_AR : public ClanMainWnd {
 public:
  enum : size_t {
    kPayloadSize = 256,       // the longest message kept; longer ones are ignored
    kMinPayloadLength = 118,  // both messages
    kApplicationAnswerSize = 55,
    kInvitationAnswerSize = 138,
    kTextSize = 512,  // the message text; at most 310 bytes with every name 32 bytes long
  };

  // IClanWnd: the window and its three controls from node 110000; 0 on failure.
  int Create(XWindow* parent, IResObject* node, int id) override;
  // 2097, 2108: keeps the message and opens the dialog (1); a payload longer than 256 bytes is
  // ignored (0). Other ids are ignored (1).
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;
  // Showing first moves the window's top-left corner to (250, 190).
  void Show(bool show) override;

  // ClanMainWnd
  int Open() override;
  // Hides the dialog, then has the controller deliver the next alliance message it holds back
  // (which may open the dialog again at once).
  int Close() override;
  // Listens to 2097 and 2108 again.
  void Reset() override;
  // Escape answers no.
  void OnEscape() override;

  uint16_t GetMsgId() const { return m_msgId; }
  size_t GetPayloadLength() const { return m_payloadLength; }

 private:
  // The text of the kept message into the view (see above).
  void Decode();
  // Sends the answer to the kept message (1 yes, 0 no), then closes.
  void Answer(uint8_t answer);
  void OnYes();
  void OnNo();

  XButton* m_yesButton = nullptr;   // 110002
  XButton* m_noButton = nullptr;    // 110003
  StaticBox* m_textView = nullptr;  // 110001
  uint16_t m_msgId = 0;             // 2097 or 2108: the message being answered
  uint8_t m_payload[kPayloadSize] = {};
  uint32_t m_payloadLength = 0;
};
