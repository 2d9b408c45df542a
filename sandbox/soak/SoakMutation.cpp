/*
 * Damages a byte vector in place while appending to a text that tells what was done. MutateBytes
 * runs one to three rounds of MutateOnce, each working on the result of the round before. Every
 * choice is drawn from the caller's generator, so adding, removing or reordering a draw changes
 * what a seed replays.
 */
#include "sandbox/soak/SoakMutation.h"

#include <algorithm>
#include <iterator>

namespace sandbox {

// Half the draws come from the table, a quarter give the size and a quarter one past it.
uint32_t ExtremeValue(SoakRandom& random, size_t size) {
  const uint32_t values[] = {0,       1,     2,          0x7F,        0x80,
                             0xFF,    0x100, 0x7FFF,     0x8000,      0xFFFF,
                             0x10000, 255,   0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
  switch (random.Below(4)) {
    case 0:
      return static_cast<uint32_t>(size);
    case 1:
      return static_cast<uint32_t>(size + 1);
    default:
      return values[random.Index(std::size(values))];
  }
}

namespace {

// Bytes that would fall past the end are dropped: a 4-byte value at offset 9 of 10 bytes writes
// its lowest byte only.
void WriteLittleEndian(std::vector<uint8_t>* bytes, size_t at, uint32_t value, size_t width) {
  for (size_t i = 0; i < width && at + i < bytes->size(); ++i) {
    (*bytes)[at + i] = static_cast<uint8_t>(value >> (8 * i));
  }
}

void MutateOnce(SoakRandom& random, std::vector<uint8_t>* bytes, size_t keep, std::string* how) {
  // Stays 0 when the bytes are no longer than keep; the cases that need a byte to change then
  // break out to the single-byte append at the end.
  const size_t body = bytes->size() > keep ? bytes->size() - keep : 0;
  switch (random.Below(6)) {
    case 0: {  // cut short
      // The +1 lets the full length be drawn too, so a cut may remove nothing.
      const size_t length = keep + random.Index(body + 1);
      bytes->resize(length);
      *how += " cut to " + std::to_string(length);
      return;
    }
    case 1: {  // lengthened with zeros or noise
      const size_t extra = 1 + random.Index(random.Chance(20) ? 600 : 40);
      const bool noise = random.Chance(50);
      for (size_t i = 0; i < extra; ++i) {
        bytes->push_back(noise ? static_cast<uint8_t>(random.Below(256)) : 0);
      }
      *how += " +" + std::to_string(extra) + (noise ? " noise" : " zeros");
      return;
    }
    case 2: {  // bits flipped
      if (body == 0) break;
      const int flips = 1 + static_cast<int>(random.Below(8));
      for (int i = 0; i < flips; ++i) {
        (*bytes)[keep + random.Index(body)] ^= static_cast<uint8_t>(1u << random.Below(8));
      }
      *how += " " + std::to_string(flips) + " bits flipped";
      return;
    }
    // Two of the six labels lead here, so fields are overwritten twice as often as each other
    // mutation is made.
    case 3:
    case 4: {  // a length or count field set to an extreme
      if (body == 0) break;
      const size_t width = size_t{1} << random.Below(3);  // 1, 2 or 4 bytes
      const size_t at = keep + random.Index(body);
      const uint32_t value = ExtremeValue(random, body);
      WriteLittleEndian(bytes, at, value, width);
      *how +=
          " u" + std::to_string(width * 8) + "@" + std::to_string(at) + "=" + std::to_string(value);
      return;
    }
    case 5: {  // a part repeated (a list longer than its count, or a count its entries miss)
      if (body == 0) break;
      const size_t from = keep + random.Index(body);
      // At least 1, since from lies inside the bytes.
      const size_t length = std::min<size_t>(1 + random.Index(64), bytes->size() - from);
      // Copied out first, because a vector's insert must not be given a range of its own elements.
      const std::vector<uint8_t> part(bytes->begin() + static_cast<std::ptrdiff_t>(from),
                                      bytes->begin() + static_cast<std::ptrdiff_t>(from + length));
      bytes->insert(bytes->begin() + static_cast<std::ptrdiff_t>(from), part.begin(), part.end());
      *how += " " + std::to_string(length) + " bytes repeated at " + std::to_string(from);
      return;
    }
  }
  // Nothing to change inside: lengthen instead.
  bytes->push_back(static_cast<uint8_t>(random.Below(256)));
  *how += " +1 byte";
}

}  // namespace

void MutateBytes(SoakRandom& random, std::vector<uint8_t>* bytes, size_t keep, std::string* how) {
  const int count = 1 + static_cast<int>(random.Below(3));
  for (int i = 0; i < count; ++i) MutateOnce(random, bytes, keep, how);
}

}  // namespace sandbox
