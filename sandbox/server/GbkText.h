// UTF-8 to GBK for the server's own texts (names, declarations, notices), done once at start-up.
#pragma once

#include <string>

namespace sandbox {

// The GBK (code page 936) bytes of a UTF-8 text. A text without a GBK form is a fault of the
// world's source table: the characters that cannot be converted become '?'.
std::string ToGbk(const std::string& utf8);

}  // namespace sandbox
