// The picture the play window shows: the desktop's surface with the host's overlays on top (the
// game screen's notices, boxes, pick mode and status line, and the console's key map), kept up to
// date from the desktop's dirty rectangle so that only what changed is copied and shown again.
//
// The desktop's own surface never carries the overlays: they are laid on a copy of it, and
// where they were the copy is restored from the desktop before they are laid again. A frame made
// so is, pixel for pixel, what GameScreen::SavePicture writes without the pointer.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/Win32.h"

class IEasel;
class ITTFont;
class XDesktop;

namespace sandbox {

class GameScreen;

class PlayFrame {
 public:
  PlayFrame(XDesktop* desktop, GameScreen& screen);
  PlayFrame(const PlayFrame&) = delete;
  PlayFrame& operator=(const PlayFrame&) = delete;
  ~PlayFrame();

  // The key map over everything: rows of a key and what it does (UTF-8); none when empty.
  void SetKeyMap(const std::vector<std::pair<std::string, std::string>>& rows);

  // Draws what the desktop invalidated and, when overlaysMayChange (an input, a host tick that
  // brought something, the notices' clock), lays the overlays again. Answers the rectangles of
  // the frame that changed since the last call (they may overlap); empty when nothing did.
  std::vector<RECT> Update(bool overlaysMayChange);

  // The frame; its pixels change only inside Update.
  IEasel* Surface() const { return m_frame; }

 private:
  void Restore(const RECT& rc);
  std::vector<RECT> KeyMapRects() const;
  void DrawKeyMap(IEasel* easel) const;

  XDesktop* m_desktop;
  GameScreen& m_screen;
  IEasel* m_frame = nullptr;
  ITTFont* m_font = nullptr;
  bool m_whole = true;       // the next Update copies everything
  std::vector<RECT> m_laid;  // where the overlays lie in the frame now
  std::vector<std::pair<std::string, std::string>> m_keyMap;  // GBK
};

}  // namespace sandbox
