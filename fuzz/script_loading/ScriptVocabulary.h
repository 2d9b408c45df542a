// What the toolkit and the module read from the scripts, as the script target knows it: the
// scripts' paths, the element names, the properties with the form of their values, values worth
// trying (interesting and malformed numbers, image paths, texts), the ids the code looks its
// controls up by, and which window each slot builds from which node. The input grammar writes
// scripts from these; the checks and the runs look windows up by them.
#pragma once

#include <climits>

#include "SrcClient/Kinhall/kit/ClanWndMgr.h"

namespace script_fuzz {

inline constexpr char kWindowScriptPath[] = "Data\\Scp\\ClanWnd.res";
inline constexpr char kIconScriptPath[] = "Data\\Scp\\ClanIcon.res";
inline constexpr int kIconNode = 100;  // the icon script's node the module reads

inline constexpr const char* kTypeKeywords[] = {
    "window",    "mainwnd",   "generalmainwnd", "button",        "static",   "edit",
    "checkbox",  "scrollbar", "image",          "itemcontainer", "listctrl", "menu",
    "tabbutton", "staticbox", "radioiconbox",   "Window",        "BUTTON",   "desktop",
};
inline constexpr const char* kPageNames[] = {"ClanPage", "MemberPage", "WarehousePage",
                                             "ClanBattlePage", "ClanUnionPage"};
inline constexpr const char* kOtherNames[] = {
    "Wnd",   "ActiveStatus", "InActiveStatus", "Column", "Item",
    "Label", "Close",        "Icon",           "Count",  "x"};

enum class Form { kInt, kFlag, kColour, kRect, kImage, kText, kSkin, kRange, kKeyword };

struct PropertyName {
  const char* name;
  Form form;
};

inline constexpr PropertyName kProperties[] = {
    {"id", Form::kInt},
    {"type", Form::kKeyword},
    {"rect", Form::kRect},
    {"caption", Form::kText},
    {"visible", Form::kFlag},
    {"enabled", Form::kFlag},
    {"movable", Form::kFlag},
    {"transparent", Form::kFlag},
    {"alpha", Form::kInt},
    {"mask", Form::kFlag},
    {"cursor", Form::kFlag},
    {"forecolor", Form::kColour},
    {"bgcolor", Form::kColour},
    {"fontname", Form::kText},
    {"fontsize", Form::kInt},
    {"fontbold", Form::kFlag},
    {"bitmap", Form::kImage},
    {"upimg", Form::kImage},
    {"downimg", Form::kImage},
    {"hoverimg", Form::kImage},
    {"disableimg", Form::kImage},
    {"downforecolor", Form::kColour},
    {"hoverforecolor", Form::kColour},
    {"disableforecolor", Form::kColour},
    {"maxlen", Form::kInt},
    {"multiline", Form::kFlag},
    {"readonly", Form::kFlag},
    {"password", Form::kFlag},
    {"checked", Form::kFlag},
    {"checkimg", Form::kImage},
    {"uncheckimg", Form::kImage},
    {"style", Form::kFlag},
    {"size", Form::kInt},
    {"linestep", Form::kInt},
    {"visiblecount", Form::kInt},
    {"range", Form::kRange},
    {"align", Form::kInt},
    {"titleheight", Form::kInt},
    {"margin", Form::kInt},
    {"autowrap", Form::kFlag},
    {"paramlist", Form::kSkin},
    {"itemheight", Form::kInt},
    {"indexCol", Form::kInt},
    {"headerimg", Form::kImage},
    {"sortforecolor", Form::kColour},
    {"headerhovingcolor", Form::kColour},
    {"itemboxcolor", Form::kColour},
    {"itemforcolor", Form::kColour},
    {"disableitemforcolor", Form::kColour},
    {"tipbgcolor", Form::kColour},
    {"tipboxcolor", Form::kColour},
    {"specItemforecolor", Form::kColour},
    {"colwith", Form::kInt},
    {"sortable", Form::kFlag},
    {"itemtype", Form::kInt},
    {"aligntype", Form::kInt},
    {"itemImag", Form::kImage},
    {"menuwidth", Form::kInt},
    {"disablecolor", Form::kColour},
    {"MenuBarColor", Form::kColour},
    {"textFontSize", Form::kInt},
    {"textFontName", Form::kText},
    {"textFontBold", Form::kInt},
    {"titlecolor", Form::kColour},
    {"titleFontSize", Form::kInt},
    {"titleFontName", Form::kText},
    {"titleFontBold", Form::kInt},
    {"Active", Form::kFlag},
    {"SelectColor", Form::kColour},
    {"relationbn", Form::kInt},
};

inline constexpr const char* kFontSizeProperties[] = {"fontsize", "textFontSize", "titleFontSize"};

inline constexpr const char* kIconProperties[] = {"id", "IconStartId", "IconEndId",
                                                  "SmallIconStartId", "SmallIconEndId"};

inline constexpr int kInterestingInts[] = {
    0,     1,     -1,     2,       3,       7,       8,           12,         16,
    20,    39,    40,     41,      64,      100,     255,         256,        257,
    1000,  1001,  1016,   2001,    2016,    4096,    8192,        32767,      32768,
    65535, 65536, -32768, 1 << 20, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};

inline constexpr const char* kMalformedNumbers[] = {
    "",
    " ",
    "-",
    "+",
    "0x",
    "0x1FFFFFFFF",
    "12ab",
    "1,",
    ",1",
    ",",
    "1,,2",
    "1;2;3",
    "1 2 3",
    "99999999999",
    "-2147483649",
    "2147483648",
    "0xFFFFFFFF",
    " 12 ",
    "+0x10",
    "1.5",
    "abc",
    ("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,"
     "33,34,35,36,37,38,39,40,41")};

inline constexpr const char* kImagePaths[] = {
    "Data\\Ui\\Clan\\skin_box.png",
    "Data\\Ui\\Clan\\panel_frame.png",
    "Data\\Ui\\Clan\\close_up.png",
    "Data\\Ui\\Clan\\tab_active_up.png",
    "Data\\Ui\\Clan\\button48_up.png",
    "data\\ui\\clan\\SKIN_BOX.PNG",
    "Data\\Res\\ClanIcon\\1001.png",
    "Data\\Ui\\Clan\\missing.png",
    "Data\\Ui\\Clan\\",
    "Data\\Scp\\ClanWnd.res",
    "",
    "Data/Ui/Clan/skin_box.png",
};

inline constexpr const char* kTexts[] = {
    "氏族",
    "确定",
    "取消",
    "只显示在线成员",
    "A",
    "",
    " ",
    "%s%d%n%x",
    "<text color=\"255,0,0\" bold=\"1\">红</text>",
    "<text>open",
    "line\r\nbreak\nagain",
    "\t",
    "宋体",
};

// Ids the windows look their controls up by, besides those of the project's script.
inline constexpr int kCodeIds[] = {10001, 10010, 10020, 10030, 10040, 10050, 10060, 10070, 10102,
                                   10104, 10105, 10107, 10108, 10111, 10202, 10203, 10205, 10206,
                                   10207, 10208, 10209, 10210, 10211, 10212, 10213, 10214, 10215,
                                   20001, 20002, 20003, 20004, 12000, 12006, 12010, 12100, 12300};

// ---- the slots and their windows
// ------------------------------------------------------------------

struct Slot {
  int resourceId;  // the window's node in the window script
  int windowId;    // the toolkit id the window gets
};

// By slot (ClanWndMgr's order).
inline constexpr Slot kSlots[ClanWndMgr::kWindowCount] = {
    {30000, 184},  {40000, 185},  {10000, 186},      {50000, 188},      {60000, 189},
    {70000, 190},  {20000, 191},  {80000, 187},      {90000, 192},      {100000, 193},
    {110000, 194}, {120000, 206}, {130000, 1000003}, {140000, 1000004}, {150000, 1000005},
};

}  // namespace script_fuzz
