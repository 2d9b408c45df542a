// Conversions between the UTF-8 of our files and terminals and the GBK (code page 936) the
// module and the host speak.
#pragma once

#include <string>

namespace sandbox {

// The GBK bytes of a UTF-8 text. False (and *out untouched) when the text is not valid UTF-8 or
// holds a character GBK cannot write.
bool Utf8ToGbk(const std::string& utf8, std::string* out);

// The UTF-8 text of GBK bytes. False (and *out untouched) when the bytes are not GBK.
bool GbkToUtf8(const std::string& gbk, std::string* out);

// A readable UTF-8 form of GBK bytes for diagnostics: bytes that are not GBK become '?'.
std::string GbkToUtf8ForDisplay(const std::string& gbk);

}  // namespace sandbox
