/*
 * Paints the game screen around the module's windows and answers where things on it are. A World
 * window at the bottom of the desktop draws scenery and characters, while notices, question boxes,
 * the pick hint, the status bar and the pointer are overlays painted straight onto the easel after
 * the windows. SavePicture runs that sequence and writes a PNG. Each LayOut method computes
 * rectangles afresh from the current notices or open boxes, and drawing, hit tests and
 * OverlayRects share them, so a click lands on what the picture shows. The desktop is borrowed and
 * must outlive the screen; the fonts and the World belong to the screen.
 */
#include "sandbox/session/GameScreen.h"

#include <algorithm>
#include <cstdlib>

#include "host/trellis/LineBreak.h"
#include "host/trellis/XDesktop.h"
#include "host/trellis/XWindow.h"
#include "sandbox/host/GbkCodec.h"
#include "sandbox/host/GbkText.h"
#include "sandbox/host/SandboxHost.h"

namespace sandbox {

namespace {

constexpr int kNoticeFrames = 6;  // a notice stays this many frames, fading
constexpr int kMaxNotices = 4;    // lines shown at once, newest at the bottom
constexpr int kNoticeTop = 56;
constexpr int kBoxWidth = 380;
constexpr int kBoxStackOffset = 18;  // each older box sits this much up and left of the next
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 26;
constexpr int kShadow = 4;         // a box's shadow, right and below it
constexpr int kPointerWidth = 12;  // the drawn arrow
constexpr int kPointerHeight = 15;
constexpr int kPickMarkRadius = 12;  // the cross drawn when the picker has no cursor bitmap

// When the conversion fails, the UTF-8 bytes themselves are returned, so a label is never lost,
// though it may then draw as other characters.
std::string Gbk(const char* utf8) {
  std::string gbk;
  return Utf8ToGbk(utf8, &gbk) ? gbk : std::string(utf8);
}

RECT Rect(int left, int top, int right, int bottom) { return RECT{left, top, right, bottom}; }

// The right and bottom edges lie one past the last pixel, so callers pass y + 1 to fill a single
// row.
void Fill(IEasel* easel, int left, int top, int right, int bottom, WPixel colour, int alpha = 255) {
  const RECT rc = Rect(left, top, right, bottom);
  easel->FillRect(&rc, colour, kBlendNormal, alpha);
}

// The right and bottom lines are drawn at right - 1 and bottom - 1, which keeps the outline inside
// the area that Fill covers for the same rectangle.
void Outline(IEasel* easel, const RECT& rc, WPixel colour) {
  easel->DrawLine(POINT{rc.left, rc.top}, POINT{rc.right - 1, rc.top}, colour);
  easel->DrawLine(POINT{rc.left, rc.bottom - 1}, POINT{rc.right - 1, rc.bottom - 1}, colour);
  easel->DrawLine(POINT{rc.left, rc.top}, POINT{rc.left, rc.bottom - 1}, colour);
  easel->DrawLine(POINT{rc.right - 1, rc.top}, POINT{rc.right - 1, rc.bottom - 1}, colour);
}

// A triangle with a horizontal base: apex (x, top), base from left to right at bottom.
void FillTriangle(IEasel* easel, int x, int top, int left, int right, int bottom, WPixel colour) {
  const int height = std::max(1, bottom - top);
  for (int y = top; y < bottom; ++y) {
    const int t = y - top;
    // Both edges move from the apex in proportion to the depth t. With x 100, left 80 and height
    // 40, row t = 20 starts at 100 - 20 * 20 / 40 = 90. The extra pixel on the right makes the
    // apex row one pixel wide instead of empty.
    const int l = x - (x - left) * t / height;
    const int r = x + (right - x) * t / height;
    Fill(easel, l, y, r + 1, y + 1, colour);
  }
}

void FillCircle(IEasel* easel, int cx, int cy, int radius, WPixel colour) {
  for (int dy = -radius; dy <= radius; ++dy) {
    // Finds the widest dx that still lies within the circle on this row. For radius 10 and dy 6 it
    // stops at 8, since 64 + 36 = 100, and the row is 17 pixels wide with its centre.
    int dx = 0;
    while ((dx + 1) * (dx + 1) + dy * dy <= radius * radius) ++dx;
    Fill(easel, cx - dx, cy + dy, cx + dx + 1, cy + dy + 1, colour);
  }
}

// Weight 0 gives a and 256 gives b. Halfway between 58 and 176, weight 128 gives 58 + 118 * 128 /
// 256 = 117.
WPixel Mix(WPixel a, WPixel b, int weightOfB) {  // weightOfB 0..256
  const auto mix = [weightOfB](int x, int y) { return x + (y - x) * weightOfB / 256; };
  return WPixel(mix(a.Red(), b.Red()), mix(a.Green(), b.Green()), mix(a.Blue(), b.Blue()));
}

// The outline reaches one pixel beyond the text on every side, so a band behind it needs at least
// that much margin. The coloured text goes last, or the dark copies would cover it.
void DrawCentred(IEasel* easel, ITTFont* font, int cx, int y, const std::string& text,
                 WPixel colour) {
  if (!font || text.empty()) return;
  const int width = font->GetTextWidth(text.c_str());
  // A dark outline keeps light text readable over the sky and the windows.
  for (const POINT d : {POINT{-1, 0}, POINT{1, 0}, POINT{0, -1}, POINT{0, 1}}) {
    easel->DrawString(font, cx - width / 2 + d.x, y + d.y, text.c_str(), WPixel(20, 20, 20));
  }
  easel->DrawString(font, cx - width / 2, y, text.c_str(), colour);
}

}  // namespace

// ---- the world behind the windows ---------------------------------------------------------------

namespace {

// Where the feet of a character stand in the world r: the player (place -1) in the middle of the
// road, the others in two rows on the grass beside it and two further back, so that the front
// four stay clear of a clan panel in the middle of the screen.
POINT PlaceFeet(const RECT& r, int place) {
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  struct Place {
    int xNum, xDen, yNum, yDen;
  };
  // Fractions of the world's width and height, so the places keep their proportions at any screen
  // size. At 1024 by 768, place 0 stands at x = 1024 * 5 / 18 = 284 and y = 768 * 59 / 64 = 708.
  static const Place kPlaces[GameScreen::kCharacterPlaces] = {
      {5, 18, 59, 64}, {13, 18, 59, 64},  // in front, left and right of the road
      {2, 15, 27, 32}, {13, 15, 27, 32},  // between the trees, left and right
      {3, 8, 23, 32},  {5, 8, 23, 32},    // further back, beside the road
  };
  // Any place outside the table, not just -1, falls back to the player's spot in the road; at 1024
  // by 768 that is (512, 624).
  if (place < 0 || place >= GameScreen::kCharacterPlaces) {
    return POINT{r.left + w / 2, r.top + h * 13 / 16};
  }
  const Place& p = kPlaces[place];
  return POINT{r.left + w * p.xNum / p.xDen, r.top + h * p.yNum / p.yDen};
}

// Clothes by place, so the characters tell apart in the pictures; the player wears blue.
WPixel ClothesOf(int place) {
  static const WPixel kClothes[GameScreen::kCharacterPlaces] = {
      WPixel(150, 52, 48),  WPixel(54, 120, 110), WPixel(130, 100, 40),
      WPixel(110, 60, 130), WPixel(90, 90, 90),   WPixel(160, 120, 150),
  };
  return place < 0 || place >= GameScreen::kCharacterPlaces ? WPixel(60, 70, 150) : kClothes[place];
}

}  // namespace

// The window that paints the scenery and the characters. It borrows its font from the screen and
// must be destroyed before that font is released. People fixes who stands where, and both the
// drawing and CharacterAt go through it, so the two agree on who is in front.
class GameScreen::World final : public XWindow {
 public:
  World(SandboxHost& host, ITTFont* font) : m_host(host), m_font(font) {
    SetTransparent(true);  // the world takes no clicks: they reach the desktop as in the game
    SetMovable(false);
  }

  void SetCharacterSource(CharacterSource source) { m_characters = std::move(source); }

  // Who stands where, in drawing order (far before near): the two places at the back, the
  // player (place -1), then the rows in front.
  struct Person {
    Actor* actor;
    int place;
  };
  std::vector<Person> People() const {
    const std::vector<Actor*> others = m_characters ? m_characters() : std::vector<Actor*>();
    // Characters beyond the number of places are neither drawn nor clickable.
    const int count = std::min<int>(static_cast<int>(others.size()), kCharacterPlaces);
    std::vector<Person> people;
    const auto add = [&](int place) {
      // A null entry leaves its place empty; the characters after it keep their own places rather
      // than moving up.
      if (place < count && others[static_cast<size_t>(place)]) {
        people.push_back(Person{others[static_cast<size_t>(place)], place});
      }
    };
    // The order follows the height of the feet in PlaceFeet: 23/32 of the screen for places 4 and
    // 5, 13/16 for the player, 27/32 for 3 and 2, 59/64 for 1 and 0. If a place moves there, this
    // order must follow, or a far figure would cover a near one.
    add(4);
    add(5);
    people.push_back(Person{&m_host.Player(), -1});
    for (int place = 3; place >= 0; --place) add(place);
    return people;
  }

  // Where a character standing at feet is drawn: the figure and its name (the head-title lines
  // above the name do not count).
  RECT FigureAt(POINT feet, const Actor& actor) const {
    const int line = m_font ? m_font->GetHeight() + 2 : 16;
    const int nameWidth = m_font ? m_font->GetTextWidth(actor.Name().c_str()) : 0;
    // At least as wide as the 32-pixel shadow under the feet, and wider when the name is, with 2
    // pixels to spare on each side.
    const int half = std::max(16, nameWidth / 2 + 2);
    // The clan and cities lines are drawn between the head and the name, so each one that is set
    // pushes the name up by a line. With a font 14 high a line is 16, and a character with both
    // reaches 72 + 3 * 16 = 120 pixels above its feet. The 72 and the line height must match
    // DrawCharacter.
    const int lines = 1 + (actor.Title().Text(kTitleTextClanName).empty() ? 0 : 1) +
                      (actor.Title().Text(kTitleTextCities).empty() ? 0 : 1);
    return RECT{feet.x - half, feet.y - 72 - line * lines, feet.x + half, feet.y};
  }

  void OnDraw(IEasel* easel, const RECT* rect) override {
    XWindow::OnDraw(easel, rect);
    const RECT& r = GetWindowRect();
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    // The horizon lies at 9/16 of the height, row 432 of 768. Sky, ground and people are then
    // painted back to front, each over the one before.
    const int horizon = r.top + height * 9 / 16;
    DrawSky(easel, r, horizon);
    DrawGround(easel, r, horizon, width, height);
    DrawPeople(easel, r);
  }

 private:
  void DrawSky(IEasel* easel, const RECT& r, int horizon) {
    const WPixel top(58, 92, 150);
    const WPixel low(176, 204, 226);
    for (int y = r.top; y < horizon; y += 4) {
      // The colour changes once per strip of 4 rows. The weight runs from 0 at the top to just
      // under 256 at the horizon: with a sky 432 high, the strip at 216 gets 128. The divisor is
      // kept at 1 or more for a window without height.
      const int weight = static_cast<int>((y - r.top) * 256 / std::max<long>(1, horizon - r.top));
      Fill(easel, r.left, y, r.right, std::min(y + 4, horizon), Mix(top, low, weight));
    }
    // Far mountains, then nearer hills.
    const int w = r.right - r.left;
    FillTriangle(easel, r.left + w / 6, horizon - 150, r.left - 80, r.left + w / 2, horizon,
                 WPixel(104, 122, 150));
    FillTriangle(easel, r.left + w * 3 / 5, horizon - 190, r.left + w / 4, r.right + 60, horizon,
                 WPixel(96, 112, 142));
    FillTriangle(easel, r.left + w * 7 / 8, horizon - 110, r.left + w * 2 / 3, r.right + 100,
                 horizon, WPixel(112, 130, 156));
  }

  void DrawGround(IEasel* easel, const RECT& r, int horizon, int width, int height) {
    for (int y = horizon, band = 0; y < r.bottom; y += 18, ++band) {
      const WPixel grass = band % 2 ? WPixel(78, 122, 64) : WPixel(84, 130, 68);
      Fill(easel, r.left, y, r.right, std::min(y + 18, static_cast<int>(r.bottom)), grass);
    }
    // A road from the horizon to the bottom of the screen.
    const int cx = r.left + width / 2;
    for (int y = horizon; y < r.bottom; ++y) {
      // Half the road's width is 20 at the horizon and grows evenly by a fifth of the screen's
      // width over the height of the ground. At width 1024 it comes close to 20 + 204 = 224 at the
      // bottom edge.
      const int half = 20 + static_cast<int>((y - horizon) * (width / 5) /
                                             std::max<long>(1, height - (horizon - r.top)));
      Fill(easel, cx - half, y, cx + half, y + 1, WPixel(176, 156, 116));
    }
    // Houses of a village on both sides, and trees.
    const struct {
      int x;
      int size;
    } houses[] = {{width / 8, 60}, {width / 4, 46}, {width * 3 / 4, 56}, {width * 7 / 8, 70}};
    for (const auto& house : houses) {
      const int x = r.left + house.x;
      // The size also sets the distance: a larger house stands lower on the ground and so looks
      // nearer. Size 60 gives a base 60 below the horizon, walls 40 high and a roof top 80 above
      // the base.
      const int base = horizon + house.size;
      Fill(easel, x - house.size / 2, base - house.size * 2 / 3, x + house.size / 2, base,
           WPixel(196, 180, 150));
      FillTriangle(easel, x, base - house.size * 3 / 2 + 10, x - house.size * 2 / 3,
                   x + house.size * 2 / 3, base - house.size * 2 / 3, WPixel(120, 60, 50));
      Fill(easel, x - 7, base - 22, x + 7, base, WPixel(92, 64, 44));
    }
    for (int i = 0; i < 7; ++i) {
      const int x = r.left + width / 16 + i * width / 7;
      // At width 1024 the road's centre is 512 and the limit 128, so only the fourth tree, at x =
      // 502, is left out.
      if (std::abs(x - cx) < width / 8) continue;  // not on the road
      const int base = horizon + 130 + (i % 3) * 30;
      Fill(easel, x - 4, base - 26, x + 4, base, WPixel(96, 70, 46));
      FillCircle(easel, x, base - 40, 22, WPixel(46, 96, 52));
    }
  }

  void DrawPeople(IEasel* easel, const RECT& r) {
    for (const Person& person : People()) {
      DrawCharacter(easel, PlaceFeet(r, person.place), ClothesOf(person.place), *person.actor);
    }
  }

  // A character with its head title: the name, then the lines the clan part sets (29 the clan
  // name, 30 the cities).
  void DrawCharacter(IEasel* easel, POINT feet, WPixel clothes, const Actor& actor) {
    const int x = feet.x;
    const int y0 = feet.y;
    Fill(easel, x - 16, y0 - 4, x + 16, y0, WPixel(60, 80, 50));  // shadow
    Fill(easel, x - 10, y0 - 46, x + 10, y0 - 4, clothes);
    Fill(easel, x - 14, y0 - 44, x - 10, y0 - 20, WPixel(222, 190, 160));
    Fill(easel, x + 10, y0 - 44, x + 14, y0 - 20, WPixel(222, 190, 160));
    FillCircle(easel, x, y0 - 56, 10, WPixel(232, 200, 170));
    Fill(easel, x - 10, y0 - 68, x + 10, y0 - 60, WPixel(40, 30, 30));  // hair

    // Without a font the figure is still drawn, just with no text over its head.
    if (!m_font) return;
    const int line = m_font->GetHeight() + 2;
    // The lines stack upwards from just above the hair: cities lowest, then the clan, then the
    // name. An empty line takes no room, so the name moves down to close the gap.
    int y = y0 - 72 - line;
    const std::string cities = actor.Title().Text(kTitleTextCities);
    const std::string clan = actor.Title().Text(kTitleTextClanName);
    if (!cities.empty()) {
      DrawCentred(easel, m_font, x, y, cities, WPixel(150, 220, 255));
      y -= line;
    }
    if (!clan.empty()) {
      DrawCentred(easel, m_font, x, y, clan, WPixel(140, 255, 140));
      y -= line;
    }
    DrawCentred(easel, m_font, x, y, actor.Name(), WPixel(255, 255, 255));
  }

  SandboxHost& m_host;
  ITTFont* m_font;
  // May be unset; the player then stands alone in the world.
  CharacterSource m_characters;
};

// ---- the screen ---------------------------------------------------------------------------------

GameScreen::GameScreen(SandboxHost& host, XDesktop* desktop)
    : m_host(host),
      m_desktop(desktop),
      m_yesLabel(Gbk("是")),
      m_noLabel(Gbk("否")),
      m_pickHint(Gbk("请点击一名玩家角色")) {
  // The fonts come before the World, which keeps the pointer it is given. Either may be null, and
  // the drawing and layout code checks for that.
  m_font = XFontCreate::CreateFontA("sandbox", 14, 0);
  m_bigFont = XFontCreate::CreateFontA("sandbox", 16, 1);
  m_world = std::make_unique<World>(host, m_font);
  if (m_desktop) {
    m_desktop->AddWindow(m_world.get());
    // Below every window that exists already (a desktop shared by earlier runs).
    while (m_desktop->GetChildCount() > 0 && m_desktop->GetChild(0) != m_world.get()) {
      // Child 0 is the bottom window. Raising whichever window is at the bottom until the World
      // arrives there keeps the others in order: A, B, World becomes B, World, A and then World,
      // A, B.
      XWindow* first = m_desktop->GetChild(0);
      first->BringToTopLevel();
    }
    const RECT all = m_desktop->GetWindowRect();
    m_world->SetWindowPos(&all);
  }
}

const XWindow* GameScreen::WorldWindow() const { return m_world.get(); }

GameScreen::~GameScreen() {
  // The order matters: the desktop must let go of the World before it is destroyed, and the World
  // must be gone before the font it draws with is released.
  if (m_desktop) m_desktop->RemoveWindow(m_world.get());
  m_world.reset();
  XFontCreate::ReleaseFont(m_bigFont);
  XFontCreate::ReleaseFont(m_font);
}

void GameScreen::SetCharacterSource(CharacterSource source) {
  m_world->SetCharacterSource(std::move(source));
}

POINT GameScreen::FeetOf(int place) const {
  // Without a desktop the places are worked out for a 1024 by 768 screen, so callers still get a
  // usable point.
  const RECT all = m_desktop ? m_desktop->GetWindowRect() : RECT{0, 0, 1024, 768};
  return PlaceFeet(all, place);
}

void GameScreen::AddNotice(uint32_t type, const std::string& gbkText) {
  m_notices.push_back(ShownNotice{type, gbkText, m_frame});
  // Only the newest 32 notices are kept, more than are ever shown at once, so the list stays
  // bounded however many arrive.
  if (m_notices.size() > 32) m_notices.erase(m_notices.begin());
}

// Returns false without a desktop or an easel, or when the PNG cannot be written. The windows must
// be rendered before the overlays, which would otherwise be painted over.
bool GameScreen::SavePicture(const std::string& path) {
  if (!m_desktop) return false;
  IEasel* easel = m_desktop->GetEasel();
  if (!easel) return false;
  m_desktop->RenderAll();
  DrawOverlays(easel);
  const bool written = easel->SavePng(path.c_str());
  // The overlays are not windows: the next picture redraws everything below them.
  m_desktop->InvalidateScreen(m_desktop->GetWindowRect());
  return written;
}

void GameScreen::DrawOverlays(IEasel* easel) {
  // Overlays may lie anywhere on the screen, so no clip rectangle may remain in force. What
  // follows goes from bottom to top: boxes cover notices, and the pointer covers everything.
  easel->SetClipRect(nullptr);
  DrawNotices(easel);
  DrawBoxes(easel);
  DrawPickMode(easel);
  DrawStatus(easel);
  DrawPointer(easel);
}

bool GameScreen::NoticesFading() const {
  for (const ShownNotice& notice : m_notices) {
    // A notice added at frame 10 shows in frames 10 to 15 and is gone at 16. LayOutNotices applies
    // the same test, so both agree on when the last one has vanished.
    if (m_frame - notice.frame < kNoticeFrames) return true;
  }
  return false;
}

std::vector<GameScreen::NoticeLayout> GameScreen::LayOutNotices() const {
  std::vector<NoticeLayout> layouts;
  ITTFont* font = m_bigFont ? m_bigFont : m_font;
  if (!font) return layouts;
  // These point into m_notices, and so do the layouts returned, so a layout must not be kept
  // across a call to AddNotice.
  std::vector<const ShownNotice*> shown;
  for (const ShownNotice& notice : m_notices) {
    if (m_frame - notice.frame < kNoticeFrames) shown.push_back(&notice);
  }
  // Drops the oldest from the front: with six still fading, the first two go and the newest four
  // remain.
  if (shown.size() > kMaxNotices) shown.erase(shown.begin(), shown.end() - kMaxNotices);
  const int cx = m_desktop->GetWidth() / 2;
  int y = kNoticeTop;
  for (const ShownNotice* notice : shown) {
    const int width = font->GetTextWidth(notice->text.c_str());
    // The band behind the text, which the text's dark outline stays inside.
    const RECT band =
        Rect(cx - width / 2 - 16, y - 3, cx + width / 2 + 16, y + font->GetHeight() + 3);
    layouts.push_back(NoticeLayout{notice, band, m_frame - notice->frame});
    // Each band is 6 taller than the font and the step is 10, which leaves 4 clear rows between
    // bands.
    y += font->GetHeight() + 10;
  }
  return layouts;
}

void GameScreen::DrawNotices(IEasel* easel) {
  ITTFont* font = m_bigFont ? m_bigFont : m_font;
  const int cx = m_desktop->GetWidth() / 2;
  for (const NoticeLayout& layout : LayOutNotices()) {
    // Newer lines are brighter; the band behind them fades with them.
    const int fade = layout.age * 256 / kNoticeFrames;
    const RECT& band = layout.band;
    // At age 3 the fade is 3 * 256 / 6 = 128 and the band's alpha 150 - 64 = 86; at age 5, the
    // last one shown, they are 213 and 44.
    Fill(easel, band.left, band.top, band.right, band.bottom, WPixel(0, 0, 0), 150 - fade / 2);
    DrawCentred(easel, font, cx, band.top + 3, layout.notice->text,
                Mix(WPixel(255, 230, 90), WPixel(120, 110, 80), fade));
  }
}

std::vector<std::string> GameScreen::Wrap(const std::string& text, int width) const {
  std::vector<std::string> lines;
  if (!m_font) return lines;
  // Paragraphs at "\n"; each broken by the rules of Chinese line breaking.
  size_t start = 0;
  // The test includes start == size, so an empty text gives one empty line and a text ending in a
  // newline gives a blank last line. After the last paragraph start becomes size + 1 and the loop
  // ends.
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string paragraph = text.substr(start, end - start);
    const char* rest = paragraph.c_str();
    int left = static_cast<int>(paragraph.size());
    if (left == 0) lines.emplace_back();
    while (left > 0) {
      // Takes as many bytes as fit on one line and goes on from there; the loop relies on each
      // call taking at least one byte.
      const int take = XLineBreak::FitBytes(m_font, rest, left, width, true);
      lines.emplace_back(rest, static_cast<size_t>(take));
      rest += take;
      left -= take;
    }
    start = end + 1;
  }
  return lines;
}

// The lines as they are wrapped on screen. Empty when no open box has that handle, and also when
// there is no font to measure with.
std::vector<std::string> GameScreen::BoxLines(int handle) const {
  for (const BoxLayout& box : LayOutBoxes()) {
    if (box.handle == handle) return box.lines;
  }
  return {};
}

// Lays out the open boxes only, in the order the UI service lists them, oldest first. Callers that
// search from the front therefore meet the topmost box first, while DrawBoxes walks the list
// backwards.
std::vector<GameScreen::BoxLayout> GameScreen::LayOutBoxes() const {
  std::vector<BoxLayout> boxes;
  std::vector<const MessageBox*> open;
  for (const MessageBox& box : m_host.Ui().Boxes()) {
    if (box.open) open.push_back(&box);
  }
  // DrawBoxes computes the same line height; the two must change together, or the text would run
  // into the buttons or leave a gap.
  const int lineHeight = (m_font ? m_font->GetHeight() : 14) + 4;
  const int cx = m_desktop->GetWidth() / 2;
  const int cy = m_desktop->GetHeight() / 2 - 40;
  for (size_t i = 0; i < open.size(); ++i) {
    BoxLayout layout;
    layout.handle = open[i]->handle;
    layout.lines = Wrap(open[i]->text, kBoxWidth - 40);
    // Three lines with a font 14 high give 40 + 3 * 18 + 26 + 20 = 140. The text starts 22 below
    // the top and ends at 76, and the buttons start at 100.
    const int height = 40 + static_cast<int>(layout.lines.size()) * lineHeight + kButtonHeight + 20;
    // The oldest box is the one the player answers first: it sits on top, up and left.
    const int shift = static_cast<int>(open.size() - 1 - i) * kBoxStackOffset;
    // With three boxes open the shifts are 36, 18 and 0, so the newest box is the centred one.
    const int left = cx - kBoxWidth / 2 - shift;
    const int top = cy - height / 2 - shift;
    layout.frame = Rect(left, top, left + kBoxWidth, top + height);
    const int buttonTop = top + height - kButtonHeight - 14;
    // The buttons mirror each other about the box's own centre, cx - shift, each 14 away from it.
    layout.yes =
        Rect(cx - shift - kButtonWidth - 14, buttonTop, cx - shift - 14, buttonTop + kButtonHeight);
    layout.no =
        Rect(cx - shift + 14, buttonTop, cx - shift + 14 + kButtonWidth, buttonTop + kButtonHeight);
    boxes.push_back(std::move(layout));
  }
  return boxes;
}

void GameScreen::DrawBoxes(IEasel* easel) {
  const std::vector<BoxLayout> boxes = LayOutBoxes();
  const int lineHeight = (m_font ? m_font->GetHeight() : 14) + 4;
  // Newest first, so the oldest ends on top.
  for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
    const RECT& f = box->frame;
    Fill(easel, f.left + kShadow, f.top + kShadow, f.right + kShadow, f.bottom + kShadow,
         WPixel(0, 0, 0), 90);
    Fill(easel, f.left, f.top, f.right, f.bottom, WPixel(34, 30, 26));
    Outline(easel, f, WPixel(200, 170, 100));
    Outline(easel, Rect(f.left + 3, f.top + 3, f.right - 3, f.bottom - 3), WPixel(110, 90, 60));
    // Every line centred alike, the last one of a wrapped text as the others.
    int y = f.top + 22;
    for (const std::string& line : box->lines) {
      if (m_font) {
        const int width = m_font->GetTextWidth(line.c_str());
        easel->DrawString(m_font, (f.left + f.right - width) / 2, y, line.c_str(),
                          WPixel(240, 230, 210));
      }
      y += lineHeight;
    }
    for (const auto& [rc, label] : {std::pair<RECT, std::string>{box->yes, m_yesLabel},
                                    std::pair<RECT, std::string>{box->no, m_noLabel}}) {
      Fill(easel, rc.left, rc.top, rc.right, rc.bottom, WPixel(96, 70, 40));
      Outline(easel, rc, WPixel(220, 190, 120));
      if (m_font) {
        const int w = m_font->GetTextWidth(label.c_str());
        easel->DrawString(m_font, (rc.left + rc.right - w) / 2,
                          (rc.top + rc.bottom - m_font->GetHeight()) / 2, label.c_str(),
                          WPixel(255, 240, 200));
      }
    }
  }
}

void GameScreen::DrawPickMode(IEasel* easel) {
  const UiService& ui = m_host.Ui();
  if (!ui.Picking()) return;
  const int cx = m_desktop->GetWidth() / 2;
  ITTFont* font = m_bigFont ? m_bigFont : m_font;
  if (font) {
    const RECT band = PickHintBand();
    Fill(easel, band.left, band.top, band.right, band.bottom, WPixel(40, 20, 60), 180);
    // Row 24 is 4 below the top of PickHintBand, so the two numbers belong together.
    DrawCentred(easel, font, cx, 24, m_pickHint, WPixel(220, 200, 255));
  }
  const POINT p = m_desktop->GetCursorPos();
  if (IBitmap* cursor = ui.PickCursor()) {
    // The bitmap's top left corner sits on the cursor position, with no offset for a hot spot;
    // PointerRect assumes the same.
    cursor->Draw(easel, p.x, p.y, cursor->GetWidth(), cursor->GetHeight(), 0, 0,
                 kBlitAlpha | kBlitMasked);
  } else {
    const WPixel c(255, 220, 60);
    easel->DrawLine(POINT{p.x - kPickMarkRadius, p.y}, POINT{p.x + kPickMarkRadius, p.y}, c);
    easel->DrawLine(POINT{p.x, p.y - kPickMarkRadius}, POINT{p.x, p.y + kPickMarkRadius}, c);
    Outline(easel, Rect(p.x - 7, p.y - 7, p.x + 8, p.y + 8), c);
  }
}

void GameScreen::DrawPointer(IEasel* easel) {
  if (!m_pointerShown || m_host.Ui().Picking()) return;  // the pick cursor replaces the pointer
  const POINT p = m_desktop->GetCursorPos();
  // A small arrow, outlined.
  for (int row = 0; row < 14; ++row) {
    // The arrow widens by a pixel a row up to row 9, then narrows: row 9 gives 9 and row 13 gives
    // 5. With the outline it covers 11 columns and 15 rows, which kPointerWidth and kPointerHeight
    // must enclose.
    const int w = std::min(row, 9 - std::max(0, row - 9));
    Fill(easel, p.x, p.y + row, p.x + w + 1, p.y + row + 1, WPixel(255, 255, 255));
    easel->DrawLine(POINT{p.x + w + 1, p.y + row}, POINT{p.x + w + 1, p.y + row}, WPixel(0, 0, 0));
  }
  easel->DrawLine(POINT{p.x, p.y}, POINT{p.x, p.y + 14}, WPixel(0, 0, 0));
}

void GameScreen::DrawStatus(IEasel* easel) {
  const int h = m_desktop->GetHeight();
  const int w = m_desktop->GetWidth();
  // The bar is drawn even when there is no status text, which is why OverlayRects lists it
  // unconditionally.
  Fill(easel, 0, h - kStatusHeight, w, h, WPixel(16, 16, 24), 200);
  if (m_font && !m_status.empty()) {
    easel->DrawString(m_font, 10, h - kStatusHeight + (kStatusHeight - m_font->GetHeight()) / 2,
                      m_status.c_str(), WPixel(210, 210, 220));
  }
}

RECT GameScreen::PickHintBand() const {
  ITTFont* font = m_bigFont ? m_bigFont : m_font;
  const int cx = m_desktop->GetWidth() / 2;
  const int width = font ? font->GetTextWidth(m_pickHint.c_str()) : 0;
  const int height = font ? font->GetHeight() : 0;
  return Rect(cx - width / 2 - 20, 20, cx + width / 2 + 20, 24 + height + 4);
}

// Must enclose whatever DrawPickMode or DrawPointer paints at the cursor. While picking, the mark
// is drawn whether or not the pointer is shown, so that case comes first.
RECT GameScreen::PointerRect() const {
  const POINT p = m_desktop->GetCursorPos();
  const UiService& ui = m_host.Ui();
  if (ui.Picking()) {
    if (const IBitmap* cursor = ui.PickCursor()) {
      return Rect(p.x, p.y, p.x + cursor->GetWidth(), p.y + cursor->GetHeight());
    }
    // The cross reaches 12 pixels each way from its centre, and the extra 1 takes in the last
    // column and row: 25 by 25 in all.
    return Rect(p.x - kPickMarkRadius, p.y - kPickMarkRadius, p.x + kPickMarkRadius + 1,
                p.y + kPickMarkRadius + 1);
  }
  // An empty rectangle stands for no pointer; OverlayRects leaves it out by comparing right with
  // left.
  if (!m_pointerShown) return Rect(0, 0, 0, 0);
  return Rect(p.x, p.y, p.x + kPointerWidth, p.y + kPointerHeight);
}

// The screen areas that DrawOverlays paints on, empty without a desktop. They may overlap, and an
// overlay added there needs its rectangle added here.
std::vector<RECT> GameScreen::OverlayRects() const {
  std::vector<RECT> rects;
  if (!m_desktop) return rects;
  for (const NoticeLayout& notice : LayOutNotices()) rects.push_back(notice.band);
  for (const BoxLayout& box : LayOutBoxes()) {
    const RECT& f = box.frame;
    rects.push_back(Rect(f.left, f.top, f.right + kShadow, f.bottom + kShadow));
  }
  if (m_host.Ui().Picking()) rects.push_back(PickHintBand());
  const int w = m_desktop->GetWidth();
  const int h = m_desktop->GetHeight();
  rects.push_back(Rect(0, h - kStatusHeight, w, h));
  const RECT pointer = PointerRect();
  if (pointer.right > pointer.left) rects.push_back(pointer);
  return rects;
}

// The result may be the player as well as one of the others, or null when the point is on no
// figure. The name above the head counts as part of the figure.
Actor* GameScreen::CharacterAt(POINT pt) const {
  const std::vector<World::Person> people = m_world->People();
  // The last drawn stands in front.
  for (auto person = people.rbegin(); person != people.rend(); ++person) {
    const RECT figure = m_world->FigureAt(FeetOf(person->place), *person->actor);
    if (PtInRect(&figure, pt)) return person->actor;
  }
  return nullptr;
}

// Only question boxes count; notices, the pick hint and the status bar do not block a point.
bool GameScreen::CoversPoint(POINT pt) const {
  for (const BoxLayout& box : LayOutBoxes()) {
    if (PtInRect(&box.frame, pt)) return true;
  }
  return false;
}

// Any answer other than kAnswerYes gets the no button. When the box is not open the result is
// false and rect is left untouched.
bool GameScreen::ButtonOf(int handle, int answer, RECT* rect) const {
  for (const BoxLayout& box : LayOutBoxes()) {
    if (box.handle != handle) continue;
    *rect = answer == kAnswerYes ? box.yes : box.no;
    return true;
  }
  return false;
}

bool GameScreen::Click(POINT pt) {
  for (const BoxLayout& box : LayOutBoxes()) {  // topmost first
    if (!PtInRect(&box.frame, pt)) continue;
    // The loop runs over its own copy of the layout, so answering a box may change the service's
    // list without upsetting it. The buttons are 28 pixels apart, so one click gives at most one
    // answer.
    if (PtInRect(&box.yes, pt)) m_host.Ui().AnswerBox(box.handle, kAnswerYes);
    if (PtInRect(&box.no, pt)) m_host.Ui().AnswerBox(box.handle, kAnswerNo);
    // A click on the frame beside the buttons answers nothing but is still used up, so it reaches
    // neither a box underneath nor the windows behind.
    return true;
  }
  return false;
}

}  // namespace sandbox
