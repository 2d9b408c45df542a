#include "widgets/GbkTextFit.h"

#include <cstring>

GbkTextCut CutGbkText(ITTFont* font, const char* text, int length, int width) {
  GbkTextCut cut;
  if (font == nullptr || text == nullptr || length <= 0) return cut;
  // The last four character boundaries walked (the dots replace at most three characters).
  int bounds[4] = {0, 0, 0, 0};
  int chars = 0;
  int shortChars = 0;  // characters of the longest prefix under 3 bytes
  int fitChars = 0;    // characters of the longest prefix that fits
  int used = 0;
  for (int pos = 0; pos < length;) {
    const int size = GbkCharLength(text, pos, length);
    used += font->GetTextWidthN(text + pos, size);  // widths are sums of advances
    pos += size;
    ++chars;
    if (pos < 3) shortChars = chars;
    if (used > width && pos >= 3) break;
    if (used <= width) fitChars = chars;
    bounds[chars % 4] = pos;
  }
  // Dropping characters from the end stops at the first prefix that fits or is under 3 bytes.
  int kept = fitChars > shortChars ? fitChars : shortChars;
  // The byte length of the first k characters, for the last few k walked.
  auto boundary = [&bounds](int k) { return k == 0 ? 0 : bounds[k % 4]; };
  // At most three characters turn into dots, so the walk back stays within the boundaries kept.
  int dots = 0;
  while (kept > 1 && dots < 3) {
    const int size = boundary(kept) - boundary(kept - 1);
    if (dots + size > 3) break;
    dots += size;
    --kept;
  }
  cut.keptBytes = boundary(kept);
  cut.dots = dots;
  return cut;
}

std::string FitGbkText(ITTFont* font, const char* text, int width, bool* shortened) {
  if (shortened != nullptr) *shortened = false;
  if (text == nullptr) return std::string();
  const int length = static_cast<int>(std::strlen(text));
  if (font == nullptr || font->GetTextWidthN(text, length) <= width) return std::string(text);
  if (shortened != nullptr) *shortened = true;
  const GbkTextCut cut = CutGbkText(font, text, length, width);
  std::string out(text, static_cast<size_t>(cut.keptBytes));
  out.append(static_cast<size_t>(cut.dots), '.');
  return out;
}
