// What each clan message id means, for transcripts and failure reports.
#pragma once

#include <cstdint>

namespace sandbox {

// A short English meaning ("member list", "expel a member"), or "unknown message".
const char* MessageMeaning(uint16_t messageClass, uint16_t messageId);

}  // namespace sandbox
