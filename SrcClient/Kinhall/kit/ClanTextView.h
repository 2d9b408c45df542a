// How a clan text (the declaration, the daily information) is shown: filtered by the host's word
// filter, then read as markup, or as plain text when its markup does not parse. The clan page and
// the editor's preview show a text the same way.
#pragma once

#include <string>

class IClanModule;
class StaticBox;

// Replaces what view shows with text as the clan page renders it.
void ShowClanText(IClanModule& module, StaticBox* view, const std::string& text);
