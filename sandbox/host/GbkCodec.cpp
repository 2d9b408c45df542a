#include "sandbox/host/GbkCodec.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace sandbox {

namespace {

// One iconv conversion. Without a replacement character an invalid or unconvertible sequence
// fails the whole text; with one, each bad byte becomes it and the conversion goes on.
bool Convert(const char* to, const char* from, const std::string& text, char replacement,
             std::string* out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string result;
  std::vector<char> buffer(text.size() * 2 + 16);
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  bool ok = true;
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    result.append(buffer.data(), outPtr);
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (!replacement) {
      ok = false;
      break;
    }
    result.push_back(replacement);  // EILSEQ or a truncated sequence: skip one byte
    ++in;
    --inLeft;
  }
  iconv_close(cd);
  if (ok) *out = std::move(result);
  return ok;
}

}  // namespace

bool Utf8ToGbk(const std::string& utf8, std::string* out) {
  return Convert("GBK", "UTF-8", utf8, 0, out);
}

bool GbkToUtf8(const std::string& gbk, std::string* out) {
  return Convert("UTF-8", "GBK", gbk, 0, out);
}

std::string GbkToUtf8ForDisplay(const std::string& gbk) {
  std::string result;
  if (!Convert("UTF-8", "GBK", gbk, '?', &result)) return gbk;
  return result;
}

}  // namespace sandbox
