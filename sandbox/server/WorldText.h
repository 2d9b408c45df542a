// UTF-8 to GBK for the server's own texts (names, declarations, notices), done once when the
// world is made.
#pragma once

#include <string>

namespace sandbox {

// The GBK (code page 936) bytes of a UTF-8 text. A text without a GBK form is a fault of the
// world's source table (asserted); it is then kept as it is.
std::string GbkFromUtf8(const std::string& utf8);

}  // namespace sandbox
