// ClanIntroWnd: shows the icon, name and introduction of one clan, asked from the server by id.
//
// Flow: the caller (the invitation window) sets the clan id and opens the window, which listens to
// 529 and sends request 529 with the 4-byte id itself (not through the controller); the answer,
// which the window decodes, fills it and shows it at (5, 95). Close forgets the clan.
//
// Payload of 529: [icon index: u16][clan name: 32, zero-terminated within the field]
// [introduction: the rest, up to its zero byte].
#pragma once

#include <cstddef>
#include <cstdint>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"

class StaticBox;
class XButton;

class ClanIntroWnd : public ClanMainWnd {
 public:
  enum : size_t { kMinimumSize = 34 };  // the icon index and the name field

  // IClanWnd: the window, its three controls and their signals; 0 (after the log line) on failure.
  int Create(XWindow* parent, IResObject* node, int id) override;
  // Showing first moves the window's top-left corner to (5, 95).
  void Show(bool show) override;
  // 529: FillIntro, then show (a rejected payload too). Always 1.
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;

  // ClanMainWnd. Open clears the view, listens and sends the request (the window shows when the
  // answer comes); Close forgets the clan, clears the view, stops listening and hides.
  int Open() override;
  int Close() override;

  void SetClanId(uint32_t clanId) { m_clanId = clanId; }
  uint32_t GetClanId() const { return m_clanId; }

  // Shows a 529 payload in place of the answer shown before: the name as the window's title and
  // the view's, the icon, the filtered introduction. A payload shorter than 34 bytes logs one
  // conversion error and leaves the view empty.
  void FillIntro(const uint8_t* payload, size_t length);

 private:
  void OnCloseClicked();

  StaticBox* m_introView = nullptr;   // 70002
  XButton* m_closeButton1 = nullptr;  // 70001
  XButton* m_closeButton2 = nullptr;  // 70004
  uint32_t m_clanId = 0;              // 0 at construction and after Close
};
