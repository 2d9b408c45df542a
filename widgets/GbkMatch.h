// Finding typed text in GBK names: character by character on GBK boundaries (a double-byte
// character never matches across two characters, nor a Latin letter inside one), Latin letters
// compared without case. Used by the list's type-ahead and the member search.
#pragma once

#include <string>

// Whether text starts with prefix.
bool GbkStartsWithFolded(const char* text, const std::string& prefix);
// Whether needle stands somewhere in text, starting at a character boundary.
bool GbkContainsFolded(const std::string& text, const std::string& needle);
