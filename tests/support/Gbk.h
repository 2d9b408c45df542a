// Test helpers for GBK texts: expectations are written in UTF-8 and converted here.
#pragma once

#include <string>

// The GBK (code page 936) bytes of a UTF-8 text; fails the current test when it has none.
std::string Gbk(const std::string& utf8);
// The UTF-8 text of GBK bytes, for readable failure messages.
std::string Utf8(const std::string& gbk);
