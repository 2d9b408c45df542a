/*
 * Composes the picture a tester sees from the desktop's surface and the overlays above it. Update
 * lets the desktop render, copies back the areas that changed or carried an overlay, and then
 * draws the game screen's overlays and the key map on top. m_laid carries the overlay rectangles
 * from one Update to the next, so that the old ones can be wiped. SetKeyMap only stores rows; they
 * appear at the next Update that is told overlays may change or finds something dirty.
 */
#include "sandbox/play/PlayFrame.h"

#include <algorithm>
#include <cstring>

#include "host/trellis/Drawing.h"
#include "host/trellis/XDesktop.h"
#include "sandbox/host/GbkCodec.h"
#include "sandbox/session/GameScreen.h"

namespace sandbox {

namespace {

constexpr int kKeyMapWidth = 520;
constexpr int kKeyMapRow = 20;
constexpr int kKeyMapPadding = 18;
constexpr int kKeyColumn = 110;  // where the descriptions start

// The bounds are exclusive on the right and bottom. A rectangle wholly outside comes back
// inverted, not zeroed: left 1100 and right 1200 on a width of 1024 give 1100 and 1024, which
// IsEmpty counts as empty.
RECT Clip(const RECT& rc, int width, int height) {
  return RECT{std::max<LONG>(rc.left, 0), std::max<LONG>(rc.top, 0),
              std::min<LONG>(rc.right, width), std::min<LONG>(rc.bottom, height)};
}

bool IsEmpty(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

}  // namespace

// The size is fixed here for the life of the frame. Without a desktop or its surface it is 1024 by
// 768.
PlayFrame::PlayFrame(XDesktop* desktop, GameScreen& screen) : m_desktop(desktop), m_screen(screen) {
  IEasel* surface = m_desktop ? m_desktop->GetEasel() : nullptr;
  m_frame =
      IEasel::Create(surface ? surface->GetWidth() : 1024, surface ? surface->GetHeight() : 768);
  m_font = XFontCreate::CreateFontA("sandbox", 14, 0);
}

PlayFrame::~PlayFrame() {
  XFontCreate::ReleaseFont(m_font);
  if (m_frame) m_frame->Release();
}

void PlayFrame::SetKeyMap(const std::vector<std::pair<std::string, std::string>>& rows) {
  m_keyMap.clear();
  for (const auto& [key, what] : rows) {
    std::string gbkKey;
    std::string gbkWhat;
    // Text that has no GBK form is kept as it came, so the row is still listed.
    if (!Utf8ToGbk(key, &gbkKey)) gbkKey = key;
    if (!Utf8ToGbk(what, &gbkWhat)) gbkWhat = what;
    m_keyMap.emplace_back(gbkKey, gbkWhat);
  }
}

void PlayFrame::Restore(const RECT& rc) {
  IEasel* surface = m_desktop->GetEasel();
  // Both surfaces limit the copy, since the desktop's may differ in size from the frame.
  const RECT area = Clip(rc, std::min(surface->GetWidth(), m_frame->GetWidth()),
                         std::min(surface->GetHeight(), m_frame->GetHeight()));
  if (IsEmpty(area)) return;
  const size_t bytes = static_cast<size_t>(area.right - area.left) * sizeof(WPixel);
  for (int y = area.top; y < area.bottom; ++y) {
    // Pitch and left are added in the same unit, pixels; only the length given to memcpy is in
    // bytes.
    std::memcpy(m_frame->GetBits() + y * m_frame->GetPitch() + area.left,
                surface->GetBits() + y * surface->GetPitch() + area.left, bytes);
  }
}

std::vector<RECT> PlayFrame::Update(bool overlaysMayChange) {
  std::vector<RECT> changed;
  if (!m_desktop || !m_desktop->GetEasel() || !m_frame) return changed;
  const RECT all{0, 0, m_frame->GetWidth(), m_frame->GetHeight()};
  // Read before Render, so that it tells what this call is about to draw.
  const RECT dirty = m_whole ? all : m_desktop->GetDirtyRect();
  if (m_whole) m_desktop->InvalidateScreen(all);
  m_desktop->Render();
  // Nothing moved, so the frame and m_laid stay as they are, with the overlays still in place.
  if (IsEmpty(dirty) && !overlaysMayChange && !m_whole) return changed;
  m_whole = false;

  std::vector<RECT> laid = m_screen.OverlayRects();
  for (const RECT& rc : KeyMapRects()) laid.push_back(rc);
  // Everything that changed below the overlays, where they were and where they will be comes
  // from the desktop again; then the overlays are laid on top.
  if (!IsEmpty(dirty)) changed.push_back(dirty);
  // Both the old and the new places are restored: the old ones to wipe an overlay that moved or
  // went, the new ones so that it is not blended over its own earlier pixels.
  changed.insert(changed.end(), m_laid.begin(), m_laid.end());
  changed.insert(changed.end(), laid.begin(), laid.end());
  for (RECT& rc : changed) {
    rc = Clip(rc, m_frame->GetWidth(), m_frame->GetHeight());
    // All copying must end before any overlay is drawn, because the rectangles may overlap and a
    // later copy would erase part of an overlay.
    Restore(rc);
  }
  changed.erase(std::remove_if(changed.begin(), changed.end(), IsEmpty), changed.end());
  m_frame->SetClipRect(nullptr);
  m_screen.DrawOverlays(m_frame);
  DrawKeyMap(m_frame);
  m_frame->SetClipRect(nullptr);
  m_laid = std::move(laid);
  return changed;
}

// Update restores and DrawKeyMap paints by this same rectangle, so they cannot disagree. Twenty
// rows on 1024 by 768 give a height of 20 * 20 + 36 = 436, left 252 and top 166 - 20 = 146; a long
// list stops at 8 from the top.
std::vector<RECT> PlayFrame::KeyMapRects() const {
  if (m_keyMap.empty() || !m_frame) return {};
  const int height = static_cast<int>(m_keyMap.size()) * kKeyMapRow + 2 * kKeyMapPadding;
  const int left = (m_frame->GetWidth() - kKeyMapWidth) / 2;
  const int top = std::max(8, (m_frame->GetHeight() - height) / 2 - 20);
  return {RECT{left, top, left + kKeyMapWidth, top + height}};
}

void PlayFrame::DrawKeyMap(IEasel* easel) const {
  const std::vector<RECT> rects = KeyMapRects();
  if (rects.empty()) return;
  const RECT& panel = rects.front();
  easel->FillRect(&panel, WPixel(16, 18, 30), kBlendNormal, 225);
  const WPixel edge(200, 170, 100);
  easel->DrawLine(POINT{panel.left, panel.top}, POINT{panel.right - 1, panel.top}, edge);
  easel->DrawLine(POINT{panel.left, panel.bottom - 1}, POINT{panel.right - 1, panel.bottom - 1},
                  edge);
  easel->DrawLine(POINT{panel.left, panel.top}, POINT{panel.left, panel.bottom - 1}, edge);
  easel->DrawLine(POINT{panel.right - 1, panel.top}, POINT{panel.right - 1, panel.bottom - 1},
                  edge);
  // Without a font the panel and its edges still show, only without text.
  if (!m_font) return;
  int y = panel.top + kKeyMapPadding;
  for (const auto& [key, what] : m_keyMap) {
    easel->DrawString(m_font, panel.left + kKeyMapPadding, y, key.c_str(), WPixel(255, 220, 120),
                      &panel);
    easel->DrawString(m_font, panel.left + kKeyColumn, y, what.c_str(), WPixel(230, 230, 235),
                      &panel);
    y += kKeyMapRow;
  }
}

}  // namespace sandbox
