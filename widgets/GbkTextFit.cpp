#include "widgets/GbkTextFit.h"

#include <cstring>
#include <vector>

std::string FitGbkText(ITTFont* font, const char* text, int width, bool* shortened) {
  if (shortened != nullptr) *shortened = false;
  if (text == nullptr) return std::string();
  const int length = static_cast<int>(std::strlen(text));
  if (font == nullptr || font->GetTextWidthN(text, length) <= width) return std::string(text);
  if (shortened != nullptr) *shortened = true;

  // Character boundaries: bounds[k] is the byte length of the first k characters.
  std::vector<int> bounds{0};
  for (int pos = 0; pos < length;) {
    pos += GbkCharLength(text, pos, length);
    bounds.push_back(pos);
  }
  // Dropping characters from the end stops at the first prefix that fits or is under 3 bytes.
  // Widths grow with the prefix, so that is the longer of the longest fitting prefix and the
  // longest prefix under 3 bytes; the fitting one is found by bisection.
  int shortK = 0;
  while (shortK + 1 < static_cast<int>(bounds.size()) && bounds[shortK + 1] < 3) ++shortK;
  int lo = shortK;                               // answer is at least this
  int hi = static_cast<int>(bounds.size()) - 1;  // known too wide
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (font->GetTextWidthN(text, bounds[mid]) <= width) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  int chars = lo;

  // Up to three trailing bytes become dots; whole characters only, never the first one.
  int dots = 0;
  while (chars > 1) {
    const int size = bounds[chars] - bounds[chars - 1];
    if (dots + size > 3) break;
    dots += size;
    --chars;
  }
  std::string out(text, static_cast<size_t>(bounds[chars]));
  out.append(static_cast<size_t>(dots), '.');
  return out;
}
