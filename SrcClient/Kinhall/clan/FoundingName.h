// The names of new clans and unions as the founding dialogs send them.
#pragma once

#include <string>

// The text without its leading and trailing blanks (space and tab, byte by byte). A text made only
// of blanks comes back unchanged: it is not empty, and the name rule judges it. Null is empty.
std::string TrimFoundingName(const char* text);
