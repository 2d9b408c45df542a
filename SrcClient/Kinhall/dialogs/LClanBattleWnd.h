// LClanBattleWnd: the server's clan battle notice (message 1062) and the player's answer to it.
//
// The dialog listens to 1062 from its creation on, open or closed, and again after every Reset
// (the controller withdraws its listeners when a 1062 fails). Each 1062 replaces the text and the
// token and opens the dialog at (250, 190); accept sends the token back as 1062 and closes, the
// close button only closes.
//
// 1062 from the server: [token: u32][text length n: i16][n bytes of text, rich text markup].
// A payload without a whole token, or whose length is missing or does not fit the payload, is
// logged with the conversion line and still opens the dialog, empty: accept then only closes, so
// no token is sent under a text that is not its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"

class StaticBox;
class XButton;

class LClanBattleWnd : public ClanMainWnd {
 public:
  // IClanWnd: the window and its three controls from node 100000; 0 on failure.
  int Create(XWindow* parent, IResObject* node, int id) override;
  // 1062: Decode, then Open, whatever the decoding found. Other ids are ignored. Always 1.
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;
  // Showing first moves the window's top-left corner to (250, 190).
  void Show(bool show) override;

  // ClanMainWnd
  int Open() override;
  int Close() override;
  // Forgets the token and listens to 1062 again.
  void Reset() override;

  // The token accept sends, 0 when there is nothing to answer.
  uint32_t GetToken() const { return m_token; }

 private:
  // Takes the token and the text of a 1062 payload in place of the ones before (see above).
  void Decode(const uint8_t* data, size_t length);
  void OnAccept();
  // The close button: no answer is sent.
  void OnClose();

  XButton* m_acceptButton = nullptr;  // 100001
  XButton* m_closeButton = nullptr;   // 100002
  StaticBox* m_textView = nullptr;    // 100003
  uint32_t m_token = 0;               // of the 1062 on screen
  bool m_answerable = false;          // the view shows a whole 1062: accept sends its token
};
