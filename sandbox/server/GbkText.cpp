#include "sandbox/server/GbkText.h"

#include <iconv.h>

#include <cassert>
#include <vector>

namespace sandbox {

std::string ToGbk(const std::string& utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  assert(cd != reinterpret_cast<iconv_t>(-1) && "the C library offers no GBK conversion");
  if (cd == reinterpret_cast<iconv_t>(-1)) return utf8;
  std::vector<char> out(utf8.size() * 2 + 4);
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* to = out.data();
  size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &to, &outLeft) != static_cast<size_t>(-1)) break;
    // Skip one unconvertible byte (and mark it) rather than lose the rest of the text.
    assert(false && "a world text has no GBK form");
    ++in;
    --inLeft;
    if (outLeft == 0) break;
    *to++ = '?';
    --outLeft;
  }
  iconv_close(cd);
  return std::string(out.data(), to);
}

}  // namespace sandbox
