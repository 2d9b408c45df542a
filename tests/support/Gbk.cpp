#include "tests/support/Gbk.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <vector>

namespace {
std::string Convert(const char* to, const char* from, const std::string& text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv cannot convert " << from << " to " << to;
    return {};
  }
  std::vector<char> buffer(text.size() * 4 + 8);
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* out = buffer.data();
  size_t outLeft = buffer.size();
  const bool ok = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (!ok || inLeft != 0) {
    ADD_FAILURE() << "no " << to << " form for a " << from << " text";
    return {};
  }
  return std::string(buffer.data(), out);
}
}  // namespace

std::string Gbk(const std::string& utf8) { return Convert("GBK", "UTF-8", utf8); }
std::string Utf8(const std::string& gbk) { return Convert("UTF-8", "GBK", gbk); }
