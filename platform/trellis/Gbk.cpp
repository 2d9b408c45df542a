/*
 * Decodes GBK text to Unicode code points, one character per call. DecodeGbk lets GbkCharLength
 * measure the character, moves pos past it and looks double-byte ones up in a table. The table is
 * filled at the first such lookup and then kept, so plain ASCII text never builds it.
 */
#include "platform/trellis/Gbk.h"

#ifdef _WIN32
#include "host/Win32.h"
#else
#include <iconv.h>
#endif

#include <vector>

namespace trellis {
namespace {

constexpr int kTrailCount = 0xFF - 0x40;  // trail bytes 0x40..0xFE (0x7F stays unmapped)

// Code points of every double-byte character, built once through the system's code page 936
// (Windows) or iconv (elsewhere).
class GbkTable {
 public:
#ifdef _WIN32
  GbkTable() : m_codes(126 * kTrailCount, 0) {
    constexpr UINT kCodePageGbk = 936;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        if (trail == 0x7F) continue;
        const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        wchar_t out[2] = {};
        // One double-byte character gives one UTF-16 unit; every GBK character is in the BMP.
        if (MultiByteToWideChar(kCodePageGbk, MB_ERR_INVALID_CHARS, in, 2, out, 2) == 1) {
          m_codes[Index(lead, trail)] = static_cast<uint16_t>(out[0]);
        }
      }
    }
  }
#else
  GbkTable() : m_codes(126 * kTrailCount, 0) {
    iconv_t cd = iconv_open("UTF-32LE", "GBK");
    // Without a converter the table stays all zero, and every double-byte character decodes to
    // '?'.
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        if (trail == 0x7F) continue;
        char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        unsigned char out[8] = {};
        char* inPtr = in;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t inLeft = 2;
        size_t outLeft = sizeof(out);
        // Resets the converter, so a pair that failed leaves no state behind for the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Accepts a pair only if it gave exactly one four-byte code point.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) &&
            outLeft == sizeof(out) - 4) {
          m_codes[Index(lead, trail)] = static_cast<uint32_t>(out[0]) | (out[1] << 8) |
                                        (out[2] << 16) | (static_cast<uint32_t>(out[3]) << 24);
        }
      }
    }
    iconv_close(cd);
  }
#endif

  // Nothing is checked here: lead must be 0x81..0xFE and trail 0x40..0xFE.
  uint32_t Get(int lead, int trail) const { return m_codes[Index(lead, trail)]; }

 private:
  // Each lead byte owns 191 slots: 0xB0, 0xA1 gives 47 * 191 + 97 = 9074, of 24066 in all.
  static int Index(int lead, int trail) { return (lead - 0x81) * kTrailCount + (trail - 0x40); }

  std::vector<uint32_t> m_codes;  // 0 = no character
};

const GbkTable& Table() {
  static const GbkTable* table = new GbkTable();
  return *table;
}

}  // namespace

// pos must be below length on entry, since the byte there is read first.
uint32_t DecodeGbk(const char* text, int& pos, int length) {
  const unsigned char lead = static_cast<unsigned char>(text[pos]);
  const int size = GbkCharLength(text, pos, length);
  pos += size;
  // A single byte of 0x80 or more is no character by itself.
  if (size == 1) return lead < 0x80 ? lead : '?';
  // pos has already moved on, so the trail byte is the one just before it.
  const uint32_t code = Table().Get(lead, static_cast<unsigned char>(text[pos - 1]));
  return code ? code : '?';
}

}  // namespace trellis
