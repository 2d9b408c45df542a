/*
 * Wraps Utf8ToGbk to return the text directly; where asserts are disabled, failure yields the
 * input unchanged.
 */
#include "sandbox/server/WorldText.h"

#include <cassert>

#include "sandbox/host/GbkCodec.h"

namespace sandbox {

std::string GbkFromUtf8(const std::string& utf8) {
  std::string gbk;
  const bool converted = Utf8ToGbk(utf8, &gbk);
  assert(converted && "a world text has no GBK form");
  return converted ? gbk : utf8;
}

}  // namespace sandbox
