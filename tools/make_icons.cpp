// Draws the clan icons of the sandbox's data: a shield in one of sixteen colours with an emblem,
// large (32 x 32) and small (16 x 16), as RGBA PNG files named by their resource id.
//
//   make-icons <output folder>
//
// Large icons are <1001 + n>.png, small icons <2001 + n>.png for n = 0 .. 15; Data/Scp/ClanIcon.res
// names the same ranges. The output is deterministic, so the committed files can be re-made.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace {

constexpr int kIconCount = 16;
constexpr int kLargeFirstId = 1001;
constexpr int kSmallFirstId = 2001;

struct Rgb {
  uint8_t r, g, b;
};

const Rgb kShieldColours[kIconCount] = {
    {178, 34, 34}, {30, 90, 170}, {34, 139, 34},  {218, 165, 32}, {128, 0, 128}, {0, 128, 128},
    {205, 92, 0},  {70, 70, 70},  {199, 21, 133}, {85, 107, 47},  {25, 25, 112}, {139, 69, 19},
    {0, 150, 200}, {160, 30, 60}, {90, 60, 150},  {120, 150, 30},
};

enum Emblem { kCircle, kDiamond, kCross, kStar, kChevron, kBars, kRing, kTriangle };

// Coordinates in the unit square: x to the right, y down, both 0 .. 1.
bool InShield(double x, double y) {
  if (x < 0.08 || x > 0.92 || y < 0.06) return false;
  if (y <= 0.55) return true;
  // The lower part narrows to a point at the bottom.
  const double t = (y - 0.55) / 0.39;
  if (t > 1.0) return false;
  const double half = 0.42 * std::sqrt(1.0 - t * t);
  return std::fabs(x - 0.5) <= half;
}

bool InEmblem(Emblem emblem, double x, double y) {
  const double dx = x - 0.5;
  const double dy = y - 0.45;
  const double r = std::sqrt(dx * dx + dy * dy);
  switch (emblem) {
    case kCircle:
      return r < 0.18;
    case kDiamond:
      return std::fabs(dx) + std::fabs(dy) < 0.22;
    case kCross:
      return (std::fabs(dx) < 0.06 && std::fabs(dy) < 0.25) ||
             (std::fabs(dy) < 0.06 && std::fabs(dx) < 0.22);
    case kStar: {
      const double a = std::atan2(dy, dx);
      const double edge = 0.1 + 0.12 * std::pow(std::fabs(std::cos(2.5 * a)), 3.0);
      return r < edge;
    }
    case kChevron:
      return std::fabs(dy + 0.5 * std::fabs(dx) - 0.02) < 0.06 && std::fabs(dx) < 0.28;
    case kBars:
      return std::fabs(dx) < 0.24 && std::fmod(std::fabs(dy) + 0.05, 0.16) < 0.07 &&
             std::fabs(dy) < 0.25;
    case kRing:
      return r > 0.12 && r < 0.2;
    case kTriangle:
      return dy > -0.2 && dy < 0.16 && std::fabs(dx) < (dy + 0.2) * 0.65;
  }
  return false;
}

// Four samples per pixel along each axis give the edges a little smoothing.
std::vector<uint8_t> DrawIcon(int index, int size) {
  const Rgb shield = kShieldColours[index];
  const Emblem emblem = static_cast<Emblem>(index % 8);
  const Rgb light = {255, 240, 200};
  const Rgb rim = {40, 30, 20};
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
  constexpr int kSamples = 4;
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double x = (px + (sx + 0.5) / kSamples) / size;
          const double y = (py + (sy + 0.5) / kSamples) / size;
          if (!InShield(x, y)) continue;
          // A dark rim: the point is inside the shield but not inside a slightly smaller one.
          const double inset = 1.5 / size;
          const bool inner = InShield(0.5 + (x - 0.5) / (1 - 2 * inset), y - inset) &&
                             InShield(0.5 + (x - 0.5) / (1 - 2 * inset), y + inset);
          const Rgb c = !inner ? rim : InEmblem(emblem, x, y) ? light : shield;
          r += c.r;
          g += c.g;
          b += c.b;
          a += 1;
        }
      }
      uint8_t* p = &rgba[(static_cast<size_t>(py) * size + px) * 4];
      if (a > 0) {
        p[0] = static_cast<uint8_t>(r / a);
        p[1] = static_cast<uint8_t>(g / a);
        p[2] = static_cast<uint8_t>(b / a);
      }
      p[3] = static_cast<uint8_t>(255.0 * a / (kSamples * kSamples));
    }
  }
  return rgba;
}

bool WriteIcon(const std::string& folder, int id, int index, int size) {
  const std::vector<uint8_t> rgba = DrawIcon(index, size);
  const std::string path = folder + "/" + std::to_string(id) + ".png";
  if (!stbi_write_png(path.c_str(), size, size, 4, rgba.data(), size * 4)) {
    std::fprintf(stderr, "make-icons: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-icons <output folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  for (int i = 0; i < kIconCount; ++i) {
    if (!WriteIcon(folder, kLargeFirstId + i, i, 32)) return 1;
    if (!WriteIcon(folder, kSmallFirstId + i, i, 16)) return 1;
  }
  return 0;
}
