#include "sandbox/host/GbkCodec.h"

#ifdef _WIN32
#include "host/Win32.h"
#else
#include <iconv.h>
#endif

#include <cerrno>
#include <vector>

namespace sandbox {

namespace {

#ifdef _WIN32
// Windows converts through its code page 936 (GBK). Code page 936 also gives the single byte
// 0x80 a character, which GBK itself does not have; the checks below keep to GBK.
constexpr UINT kCodePageGbk = 936;

bool IsLead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsTrail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

// Every byte above 0x7F is a lead byte followed by a trail byte.
bool IsWellFormedGbk(const std::string& gbk) {
  for (size_t i = 0; i < gbk.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(gbk[i]);
    if (byte < 0x80) continue;
    if (!IsLead(byte) || i + 1 >= gbk.size() || !IsTrail(static_cast<unsigned char>(gbk[i + 1]))) {
      return false;
    }
    ++i;
  }
  return true;
}

bool ToWide(UINT codePage, const std::string& text, std::vector<wchar_t>* wide) {
  wide->clear();
  if (text.empty()) return true;
  const int size = static_cast<int>(text.size());
  const int length =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (length <= 0) return false;
  wide->resize(static_cast<size_t>(length));
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide->data(),
                             length) == length;
}

bool FromWide(UINT codePage, const std::vector<wchar_t>& wide, std::string* out) {
  out->clear();
  if (wide.empty()) return true;
  const int size = static_cast<int>(wide.size());
  BOOL lossy = FALSE;
  BOOL* lossyOut = codePage == CP_UTF8 ? nullptr : &lossy;  // UTF-8 takes no default character
  const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int length =
      WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, lossyOut);
  if (length <= 0 || lossy) return false;
  out->resize(static_cast<size_t>(length));
  return WideCharToMultiByte(codePage, flags, wide.data(), size, &(*out)[0], length, nullptr,
                             lossyOut) == length &&
         !lossy;
}

bool Convert(UINT to, UINT from, const std::string& text, std::string* out) {
  if (from == kCodePageGbk && !IsWellFormedGbk(text)) return false;
  std::vector<wchar_t> wide;
  std::string result;
  if (!ToWide(from, text, &wide) || !FromWide(to, wide, &result)) return false;
  if (to == kCodePageGbk && !IsWellFormedGbk(result)) return false;
  *out = std::move(result);
  return true;
}
#else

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

#endif

// The whole-text conversions, by platform.
#ifdef _WIN32
bool ConvertToGbk(const std::string& utf8, std::string* out) {
  return Convert(kCodePageGbk, CP_UTF8, utf8, out);
}
bool ConvertToUtf8(const std::string& gbk, std::string* out) {
  return Convert(CP_UTF8, kCodePageGbk, gbk, out);
}
#else
bool ConvertToGbk(const std::string& utf8, std::string* out) {
  return Convert("GBK", "UTF-8", utf8, 0, out);
}
bool ConvertToUtf8(const std::string& gbk, std::string* out) {
  return Convert("UTF-8", "GBK", gbk, 0, out);
}
#endif

// ASCII is the same bytes in UTF-8 and in GBK; most script and world texts are ASCII alone.
bool IsAscii(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

bool Utf8ToGbk(const std::string& utf8, std::string* out) {
  if (!IsAscii(utf8)) return ConvertToGbk(utf8, out);
  *out = utf8;
  return true;
}

bool GbkToUtf8(const std::string& gbk, std::string* out) {
  if (!IsAscii(gbk)) return ConvertToUtf8(gbk, out);
  *out = gbk;
  return true;
}

#ifdef _WIN32
// Character by character: a byte that does not start a GBK character becomes '?' and the walk
// goes on with the next byte.
std::string GbkToUtf8ForDisplay(const std::string& gbk) {
  std::string result;
  for (size_t i = 0; i < gbk.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(gbk[i]);
    if (byte < 0x80) {
      result.push_back(static_cast<char>(byte));
      continue;
    }
    std::string utf8;
    if (i + 1 < gbk.size() && ConvertToUtf8(gbk.substr(i, 2), &utf8)) {
      result += utf8;
      ++i;
    } else {
      result.push_back('?');
    }
  }
  return result;
}
#else
std::string GbkToUtf8ForDisplay(const std::string& gbk) {
  if (IsAscii(gbk)) return gbk;
  std::string result;
  if (!Convert("UTF-8", "GBK", gbk, '?', &result)) return gbk;
  return result;
}
#endif

}  // namespace sandbox
