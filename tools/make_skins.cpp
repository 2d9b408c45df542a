// Draws the window skins of the clan windows as RGBA PNG files: window frames, nine-grid skins of
// lists, text boxes and menus, a list header strip, buttons and tab buttons in their four states.
//
//   make-skins <output folder> [<cursor folder>]
//
// (the committed images live in data/Data/Ui/Clan, the cursors in data/Cursor)
//
// Buttons and frames are drawn at the size the window script gives them (the toolkit draws a
// button's image at its top-left, unscaled); the nine-grid skins are 24 x 24 with 8-pixel corners
// ("paramlist" 0,0,8,8, 8,0,8,8, 16,0,8,8, 0,8,8,8, 16,8,8,8, 0,16,8,8, 8,16,8,8, 16,16,8,8,
// 8,8,8,8, 8,8,8,8). The output is deterministic, so the committed files can be re-made.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace {

struct Rgb {
  int r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return Rgb{static_cast<int>(std::lround(a.r + (b.r - a.r) * t)),
             static_cast<int>(std::lround(a.g + (b.g - a.g) * t)),
             static_cast<int>(std::lround(a.b + (b.b - a.b) * t))};
}

class Image {
 public:
  Image(int width, int height) : m_w(width), m_h(height), m_px(size_t(width) * height * 4, 0) {}

  void Set(int x, int y, Rgb c, int alpha = 255) {
    if (x < 0 || y < 0 || x >= m_w || y >= m_h) return;
    uint8_t* p = &m_px[(size_t(y) * m_w + x) * 4];
    p[0] = static_cast<uint8_t>(std::clamp(c.r, 0, 255));
    p[1] = static_cast<uint8_t>(std::clamp(c.g, 0, 255));
    p[2] = static_cast<uint8_t>(std::clamp(c.b, 0, 255));
    p[3] = static_cast<uint8_t>(alpha);
  }
  void Fill(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Set(x, y, c);
  }
  // A vertical gradient from top to bottom over [y0, y1).
  void Gradient(int x0, int y0, int x1, int y1, Rgb top, Rgb bottom) {
    for (int y = y0; y < y1; ++y) {
      const Rgb c = Mix(top, bottom, y1 - y0 > 1 ? double(y - y0) / (y1 - y0 - 1) : 0.0);
      for (int x = x0; x < x1; ++x) Set(x, y, c);
    }
  }
  // A one-pixel frame on [x0, x1) x [y0, y1).
  void Frame(int x0, int y0, int x1, int y1, Rgb light, Rgb dark) {
    for (int x = x0; x < x1; ++x) {
      Set(x, y0, light);
      Set(x, y1 - 1, dark);
    }
    for (int y = y0; y < y1; ++y) {
      Set(x0, y, light);
      Set(x1 - 1, y, dark);
    }
  }
  int Width() const { return m_w; }
  int Height() const { return m_h; }

  bool Save(const std::string& path) const {
    return stbi_write_png(path.c_str(), m_w, m_h, 4, m_px.data(), m_w * 4) != 0;
  }
  bool SaveTga(const std::string& path) const {
    return stbi_write_tga(path.c_str(), m_w, m_h, 4, m_px.data()) != 0;
  }

 private:
  int m_w, m_h;
  std::vector<uint8_t> m_px;
};

// The palette: dark wood and old gold.
const Rgb kGold{214, 176, 96};
const Rgb kGoldDark{120, 90, 44};
const Rgb kWood{56, 40, 24};
const Rgb kWoodDark{30, 22, 14};
const Rgb kInk{18, 13, 9};

// A top-level window: gold border, a title strip of titleHeight pixels, a dark body and small
// diamonds in the corners.
Image WindowFrame(int w, int h, int titleHeight) {
  Image img(w, h);
  img.Gradient(0, 0, w, h, kWood, kWoodDark);
  img.Gradient(2, 2, w - 2, titleHeight, Rgb{128, 86, 40}, Rgb{78, 52, 26});
  for (int x = 2; x < w - 2; ++x) img.Set(x, titleHeight, kGold);
  img.Frame(0, 0, w, h, kGold, kGoldDark);
  img.Frame(1, 1, w - 1, h - 1, kGoldDark, kInk);
  for (int corner = 0; corner < 4; ++corner) {
    const int cx = corner % 2 == 0 ? 7 : w - 8;
    const int cy = corner < 2 ? titleHeight + 7 : h - 8;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        if (std::abs(dx) + std::abs(dy) <= 3) img.Set(cx + dx, cy + dy, kGoldDark);
  }
  return img;
}

// A nine-grid skin: a bevelled border two pixels wide around a flat fill.
Image NineGrid(Rgb outer, Rgb inner, Rgb fill) {
  Image img(24, 24);
  img.Fill(0, 0, 24, 24, fill);
  img.Frame(0, 0, 24, 24, outer, outer);
  img.Frame(1, 1, 23, 23, inner, inner);
  return img;
}

// The list header strip, tiled across the list's top.
Image HeaderStrip() {
  Image img(8, 18);
  img.Gradient(0, 0, 8, 17, Rgb{104, 76, 40}, Rgb{64, 46, 26});
  for (int x = 0; x < 8; ++x) img.Set(x, 17, kGoldDark);
  return img;
}

enum State { kUp, kDown, kHover, kDisable };
const char* const kStateNames[] = {"up", "down", "hover", "disable"};

// A bevelled push button in one of its states.
Image Button(int w, int h, State state) {
  Image img(w, h);
  Rgb top{132, 94, 48}, bottom{84, 58, 30}, border = kGold;
  if (state == kHover) {
    top = Rgb{162, 118, 62};
    bottom = Rgb{104, 74, 38};
  } else if (state == kDown) {
    top = Rgb{70, 48, 24};
    bottom = Rgb{110, 78, 40};
  } else if (state == kDisable) {
    top = Rgb{84, 80, 74};
    bottom = Rgb{60, 56, 52};
    border = Rgb{120, 114, 104};
  }
  img.Gradient(1, 1, w - 1, h - 1, top, bottom);
  img.Frame(0, 0, w, h, border, kGoldDark);
  if (state != kDown) {
    for (int x = 2; x < w - 2; ++x) img.Set(x, 1, Mix(top, Rgb{255, 240, 200}, 0.35));
  }
  return img;
}

// The close button: a button with an X.
Image CloseButton(State state) {
  Image img = Button(20, 18, state);
  const Rgb mark = state == kDisable ? Rgb{150, 144, 136} : Rgb{255, 232, 170};
  for (int i = 0; i < 8; ++i) {
    for (int t = 0; t < 2; ++t) {
      img.Set(6 + i + t, 5 + i, mark);
      img.Set(13 - i + t, 5 + i, mark);
    }
  }
  return img;
}

// A tab: rounded top corners, open bottom; the active tab is lighter with a gold top line.
Image Tab(int w, int h, bool active, State state) {
  Image img(w, h);
  Rgb top = active ? Rgb{150, 104, 50} : Rgb{78, 56, 32};
  Rgb bottom = active ? Rgb{92, 64, 32} : Rgb{50, 36, 22};
  if (state == kHover) {
    top = Mix(top, Rgb{220, 170, 100}, 0.3);
  } else if (state == kDown) {
    std::swap(top, bottom);
  } else if (state == kDisable) {
    top = Rgb{76, 72, 68};
    bottom = Rgb{52, 50, 46};
  }
  img.Gradient(0, 0, w, h, top, bottom);
  const Rgb edge = active ? kGold : kGoldDark;
  for (int x = 2; x < w - 2; ++x) img.Set(x, 0, edge);
  for (int y = 2; y < h; ++y) {
    img.Set(0, y, edge);
    img.Set(w - 1, y, edge);
  }
  img.Set(1, 1, edge);
  img.Set(w - 2, 1, edge);
  // The corners outside the rounding are transparent.
  img.Set(0, 0, kInk, 0);
  img.Set(1, 0, kInk, 0);
  img.Set(0, 1, kInk, 0);
  img.Set(w - 1, 0, kInk, 0);
  img.Set(w - 2, 0, kInk, 0);
  img.Set(w - 1, 1, kInk, 0);
  if (!active) {
    for (int x = 0; x < w; ++x) img.Set(x, h - 1, kGold);
  }
  return img;
}

// The cursor of the invitation pick: an arrow with its tip at the top-left corner and a small
// person with a plus sign beside it, on a transparent ground.
Image InviteCursor() {
  Image img(32, 32);
  const Rgb white{255, 250, 236};
  // The arrow: a filled triangle with a dark outline.
  for (int y = 0; y < 18; ++y) {
    for (int x = 0; x <= y * 2 / 3 && x < 12; ++x) {
      const bool edge = x == 0 || x == y * 2 / 3 || x == 11 || y == 17;
      img.Set(x, y, edge ? kInk : white);
    }
  }
  for (int y = 12; y < 22; ++y) {
    const int x0 = 4 + (y - 12) / 2;
    img.Set(x0, y, kInk);
    img.Set(x0 + 1, y, white);
    img.Set(x0 + 2, y, white);
    img.Set(x0 + 3, y, kInk);
  }
  // The person: a head and shoulders in gold.
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx)
      if (dx * dx + dy * dy <= 9) img.Set(21 + dx, 17 + dy, kGold);
  for (int y = 22; y < 30; ++y)
    for (int x = 15 + (29 - y) / 3; x <= 27 - (29 - y) / 3; ++x) img.Set(x, y, kGold);
  // The plus sign.
  const Rgb green{110, 220, 120};
  for (int i = 0; i < 7; ++i) {
    img.Set(25 + i, 13, green);
    img.Set(25 + i, 14, green);
    img.Set(28, 10 + i, green);
    img.Set(29, 10 + i, green);
  }
  return img;
}

bool Save(const Image& img, const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name + ".png";
  if (img.Save(path)) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

// A scroll arrow for the icon chooser: a button with a triangle pointing left or right.
Image ArrowButton(int w, int h, bool right, State state) {
  Image img = Button(w, h, state);
  const Rgb mark = state == kDisable ? Rgb{150, 144, 136} : Rgb{255, 232, 170};
  const int cx = w / 2;
  const int cy = h / 2;
  for (int i = 0; i < 6; ++i) {
    const int x = right ? cx - 3 + i : cx + 2 - i;
    for (int y = cy - 5 + i; y <= cy + 5 - i; ++y) img.Set(x, y, mark);
  }
  return img;
}

// A flat field of the positions chart that can be clicked: dark with a thin border, lighter
// under the pointer.
Image Field(int w, int h, State state) {
  Image img(w, h);
  Rgb fill{30, 22, 14}, border = kGoldDark;
  if (state == kHover) {
    fill = Rgb{58, 42, 24};
    border = kGold;
  } else if (state == kDown) {
    fill = Rgb{20, 14, 9};
    border = kGold;
  } else if (state == kDisable) {
    fill = Rgb{36, 32, 28};
    border = Rgb{90, 84, 76};
  }
  img.Fill(1, 1, w - 1, h - 1, fill);
  img.Frame(0, 0, w, h, border, border);
  return img;
}

// A caption that fills a window's title strip and can be clicked: the strip's own gradient,
// lighter under the pointer.
Image TitleStrip(int w, int h, State state) {
  Image img(w, h);
  Rgb top{128, 86, 40}, bottom{78, 52, 26};
  if (state == kHover) {
    top = Rgb{156, 108, 52};
    bottom = Rgb{100, 68, 34};
  } else if (state == kDown) {
    std::swap(top, bottom);
  }
  img.Gradient(0, 0, w, h, top, bottom);
  return img;
}

// One check box of 16 x 16 pixels at x0: a 12-pixel box, ticked or not, read-only boxes grey.
void DrawCheck(Image& img, int x0, bool ticked, bool readOnly) {
  const Rgb box = readOnly ? Rgb{44, 40, 36} : Rgb{22, 17, 12};
  const Rgb edge = readOnly ? Rgb{110, 104, 96} : kGold;
  const int left = x0 + 2;
  img.Fill(left, 2, left + 12, 14, box);
  img.Frame(left, 2, left + 12, 14, edge, edge);
  if (!ticked) return;
  const Rgb mark = readOnly ? Rgb{190, 184, 168} : Rgb{120, 230, 140};
  // A tick: down from (2, 6) to (5, 9), then up to (10, 4), two pixels thick.
  for (int i = 0; i <= 3; ++i) {
    img.Set(left + 2 + i, 6 + i, mark);
    img.Set(left + 2 + i, 7 + i, mark);
  }
  for (int i = 0; i <= 5; ++i) {
    img.Set(left + 5 + i, 9 - i, mark);
    img.Set(left + 5 + i, 10 - i, mark);
  }
}

// The four frames of a rights cell, side by side: unticked, ticked, and the two read-only ones.
Image CheckCells() {
  Image img(16 * 4, 16);
  for (int f = 0; f < 4; ++f) DrawCheck(img, f * 16, f % 2 == 1, f >= 2);
  return img;
}

// A read-only check box alone, for the check boxes of a window that only shows rights.
Image FixedCheck(bool ticked) {
  Image img(16, 16);
  DrawCheck(img, 0, ticked, true);
  return img;
}

// The founding dialogs, the text input, the positions chart, the unit list and the rights windows.
bool SaveDialogSkins(const std::string& out) {
  struct FrameSize {
    const char* name;
    int w, h, title;
  };
  const FrameSize frames[] = {
      {"create_clan_frame", 320, 306, 26}, {"create_union_frame", 300, 136, 26},
      {"input_frame", 300, 132, 26},       {"positions_frame", 536, 332, 26},
      {"unit_frame", 320, 300, 26},        {"rights_frame", 520, 440, 26},
      {"person_frame", 270, 382, 26},
  };
  bool ok = Save(CheckCells(), out, "check_cells") &&
            Save(FixedCheck(false), out, "check_fixed_off") &&
            Save(FixedCheck(true), out, "check_fixed_on");
  for (const FrameSize& f : frames) ok = ok && Save(WindowFrame(f.w, f.h, f.title), out, f.name);
  for (int s = kUp; s <= kDisable && ok; ++s) {
    const State state = static_cast<State>(s);
    const std::string suffix = std::string("_") + kStateNames[s];
    ok = Save(ArrowButton(24, 38, false, state), out, "arrow_left" + suffix) &&
         Save(ArrowButton(24, 38, true, state), out, "arrow_right" + suffix) &&
         Save(Button(164, 24, state), out, "button164" + suffix) &&
         Save(Field(164, 22, state), out, "field164" + suffix) &&
         Save(Field(106, 20, state), out, "field106" + suffix) &&
         Save(TitleStrip(316, 24, state), out, "title_strip" + suffix);
  }
  return ok;
}

struct ButtonSize {
  const char* name;
  int w, h;
};

const ButtonSize kButtonSizes[] = {
    {"button76", 76, 24}, {"button90", 90, 26}, {"button48", 48, 20}};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make-skins <output folder> [<cursor folder>]\n");
    return 2;
  }
  const std::string out = argv[1];
  bool ok = Save(WindowFrame(560, 440, 26), out, "panel_frame") &&
            Save(WindowFrame(360, 380, 26), out, "edit_frame") &&
            Save(NineGrid(kGoldDark, kInk, Rgb{26, 20, 14}), out, "skin_box") &&
            Save(NineGrid(kGold, kWoodDark, Rgb{44, 32, 20}), out, "skin_menu") &&
            Save(HeaderStrip(), out, "list_header");
  for (int s = kUp; s <= kDisable && ok; ++s) {
    const State state = static_cast<State>(s);
    for (const ButtonSize& size : kButtonSizes) {
      ok = ok &&
           Save(Button(size.w, size.h, state), out, std::string(size.name) + "_" + kStateNames[s]);
    }
    ok = ok && Save(CloseButton(state), out, std::string("close_") + kStateNames[s]);
    ok = ok && Save(Tab(84, 26, true, state), out, std::string("tab_active_") + kStateNames[s]);
    ok = ok && Save(Tab(84, 26, false, state), out, std::string("tab_inactive_") + kStateNames[s]);
  }
  ok = ok && SaveDialogSkins(out);
  // The windows of the player without a clan and of invitations.
  ok = ok && Save(WindowFrame(520, 420, 26), out, "nonclan_frame") &&
       Save(WindowFrame(320, 160, 26), out, "invite_frame") &&
       Save(WindowFrame(340, 200, 26), out, "invitation_frame") &&
       Save(WindowFrame(240, 320, 26), out, "intro_frame");
  if (ok && argc > 2) {
    const std::string path = std::string(argv[2]) + "/AddFriend.tga";
    ok = InviteCursor().SaveTga(path);
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  }
  return ok ? 0 : 1;
}
