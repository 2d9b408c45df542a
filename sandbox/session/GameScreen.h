// What the game itself shows around the module's windows, so the sandbox's pictures look like the
// game screen: a simple world behind everything (the player's character in the middle of the
// road, the other characters of the scene around it, each with its name and head title),
// and on top of the windows the host's own UI: game notices (event 4158) as fading lines near the
// top, the UI service's message boxes with their text and yes/no buttons, the cursor-pick mode,
// the mouse pointer and a status line.
//
// The world is a toolkit window at the bottom of the desktop that takes no mouse hits; the
// overlays are drawn onto the desktop's surface after the windows, when a picture is made.
// Clicks on a drawn message box belong to the box (Click), as the game's boxes are modal.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Win32.h"
#include "host/trellis/Drawing.h"

class XDesktop;
class XWindow;

namespace sandbox {

class Actor;
class SandboxHost;

class GameScreen {
 public:
  // The characters standing around the player, asked for every picture; the first ones get the
  // places in front (kCharacterPlaces), the rest are not drawn.
  using CharacterSource = std::function<std::vector<Actor*>()>;
  static constexpr int kCharacterPlaces = 6;
  // The status line's strip along the bottom of the screen.
  static constexpr int kStatusHeight = 24;

  GameScreen(SandboxHost& host, XDesktop* desktop);
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;
  ~GameScreen();

  // A notice of the module; it fades over the next few frames.
  void AddNotice(uint32_t type, const std::string& gbkText);
  // One frame of the game's clock passes (one scenario step).
  void NextFrame() { ++m_frame; }
  // Whether a notice is shown and fading, so that the frames passing change the pictures.
  bool NoticesFading() const;
  // The status line at the bottom (GBK).
  void SetStatus(std::string gbkText) { m_status = std::move(gbkText); }
  void SetCharacterSource(CharacterSource source);
  // Where the feet of the character at a place (0 to kCharacterPlaces - 1) stand; the player
  // stands at place -1, in the middle.
  POINT FeetOf(int place) const;

  // Draws the whole screen with the overlays and writes it as a PNG.
  bool SavePicture(const std::string& path);
  // The host's overlays (notices, boxes, pick mode, status line, pointer) drawn onto easel: the
  // desktop's surface or a copy of it. Every pixel they touch lies in one of OverlayRects().
  void DrawOverlays(IEasel* easel);
  std::vector<RECT> OverlayRects() const;
  // The world behind the module's windows: a window of the desktop, not one of the module's.
  const XWindow* WorldWindow() const;
  // The drawn pointer; off for a host that shows the system's own (the play window).
  void SetPointerShown(bool shown) { m_pointerShown = shown; }
  // The character standing at pt (the figure and the name above it), the front ones first; the
  // player included. Null for the bare world.
  Actor* CharacterAt(POINT pt) const;
  // The lines an open box shows (GBK, wrapped); empty when it is not open.
  std::vector<std::string> BoxLines(int handle) const;
  // A click at pt on a drawn message box: its yes or no button answers the box. True when the
  // point lies on a box (which then takes the click, answered or not).
  bool Click(POINT pt);
  bool CoversPoint(POINT pt) const;
  // Where the yes (kAnswerYes) or no button of an open box is drawn; false when it is not open.
  bool ButtonOf(int handle, int answer, RECT* rect) const;

 private:
  class World;
  struct BoxLayout {
    int handle;
    RECT frame;
    RECT yes;
    RECT no;
    std::vector<std::string> lines;
  };
  struct ShownNotice {
    uint32_t type;
    std::string text;
    int frame;
  };

  struct NoticeLayout {
    const ShownNotice* notice;
    RECT band;
    int age;
  };

  std::vector<BoxLayout> LayOutBoxes() const;  // open boxes, the oldest (topmost) first
  std::vector<NoticeLayout> LayOutNotices() const;
  std::vector<std::string> Wrap(const std::string& text, int width) const;
  RECT PickHintBand() const;
  RECT PointerRect() const;
  void DrawNotices(IEasel* easel);
  void DrawBoxes(IEasel* easel);
  void DrawPickMode(IEasel* easel);
  void DrawPointer(IEasel* easel);
  void DrawStatus(IEasel* easel);

  SandboxHost& m_host;
  XDesktop* m_desktop;
  std::unique_ptr<World> m_world;
  ITTFont* m_font = nullptr;
  ITTFont* m_bigFont = nullptr;
  std::vector<ShownNotice> m_notices;
  int m_frame = 0;
  std::string m_status;
  bool m_pointerShown = true;
  std::string m_yesLabel;
  std::string m_noLabel;
  std::string m_pickHint;
};

}  // namespace sandbox
