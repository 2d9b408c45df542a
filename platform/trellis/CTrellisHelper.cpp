// CTrellisHelper: stock window classes by keyword, stock properties, the game desktop.
#include "host/trellis/CTrellisHelper.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>

#include "host/IResObject.h"
#include "host/trellis/Trellis.h"
#include "platform/trellis/Callbacks.h"

CTrellisHelper g_trellisHelper;

namespace {

// Window edges from scripts are kept within this many pixels of the desktop origin.
constexpr int64_t kMaxCoordinate = kMaxScriptCoordinate;

XDesktop* g_desktop = nullptr;

// One row serves both directions: CreateStockWindow goes from keyword to make, GetTypeKeyword from
// type to keyword.
struct StockType {
  const char* keyword;
  int type;
  XWindow* (*make)(XWindow* parent);
};

// Gives every window class the same plain function signature, so that constructors can sit in the
// table.
template <class T>
XWindow* Make(XWindow* parent) {
  return new T(parent);
}

const StockType kStockTypes[] = {
    {"window", kWindowTypeWindow, Make<XWindow>},
    {"mainwnd", kWindowTypeMain, Make<XMainWnd>},
    {"generalmainwnd", kWindowTypeGeneralMain, Make<XGeneralMainWnd>},
    {"button", kWindowTypeButton, Make<XButton>},
    {"static", kWindowTypeStatic, Make<XStatic>},
    {"edit", kWindowTypeEdit, Make<XEdit>},
    {"checkbox", kWindowTypeCheckBox, Make<XCheckBox>},
    {"scrollbar", kWindowTypeScrollBar, Make<XScrollBar>},
    {"image", kWindowTypeImage, Make<XImage>},
    {"itemcontainer", kWindowTypeItemContainer, Make<XItemContainer>},
};

// Writes color only when all three numbers are there; with fewer it stays untouched and the caller
// skips its setter.
bool ReadColor(IResObject* node, const char* name, WPixel* color) {
  long rgb[3] = {0, 0, 0};
  if (node->GetArrayLong(name, rgb, 3) < 3) return false;
  *color = WPixel(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]), static_cast<int>(rgb[2]));
  return true;
}

}  // namespace

namespace trellis {
XDesktop* ExistingDesktop() { return g_desktop; }
}  // namespace trellis

XDesktop* CTrellisHelper::GetGameDesktop() {
  // Made on first use and kept for the life of the process.
  if (!g_desktop) g_desktop = new XDesktop();
  return g_desktop;
}

// Case does not matter, so "Button" finds "button". An unknown keyword gives null, and so does
// "desktop", which has no row in the table.
XWindow* CTrellisHelper::CreateStockWindow(const char* keyword, XWindow* parent) {
  if (!keyword) return nullptr;
  for (const StockType& stock : kStockTypes) {
    if (::strcasecmp(stock.keyword, keyword) == 0) return stock.make(parent);
  }
  return nullptr;
}

const char* CTrellisHelper::GetTypeKeyword(int windowType) {
  if (windowType == kWindowTypeDesktop) return "desktop";
  for (const StockType& stock : kStockTypes) {
    if (stock.type == windowType) return stock.keyword;
  }
  return nullptr;
}

// Builds a window from node, or sets up the one passed in, whose type is then not looked up. A
// null parent means the game desktop.
XWindow* CTrellisHelper::CreateXWindow(XWindow* parent, IResObject* node, int id, XWindow* window) {
  if (!node) return nullptr;
  if (!parent) parent = GetGameDesktop();
  if (!window) {
    const char* keyword = node->GetPropertyString("type");
    // Without a type the node's own name serves as keyword: a node named "edit" makes an XEdit.
    if (!keyword || !*keyword) keyword = node->GetName();
    window = CreateStockWindow(keyword, parent);
    if (!window) return nullptr;
  }
  // The parent has to be set first, because CreateStockProperty asks the window for it to place
  // the rectangle. The window joins the parent's list once it is set up.
  window->SetParent(parent);
  CreateStockProperty(window, node, id);
  parent->AddWindow(window);
  return window;
}

bool CTrellisHelper::CreateStockProperty(XWindow* window, IResObject* node, int id) {
  if (!window || !node) return false;
  window->SetResObject(node);
  // An id of -1 means the node's own.
  window->SetID(id == -1 ? node->GetID() : id);

  long rect[4] = {0, 0, 0, 0};
  if (node->GetArrayLong("rect", rect, 4) >= 4) {
    POINT origin{0, 0};
    // The node's rectangle is left, top, width, height relative to the parent's corner. With the
    // parent at (100, 50), 10, 20, 30, 40 becomes left 110, top 70, right 140, bottom 90.
    if (XWindow* parent = window->GetParent()) {
      origin = POINT{parent->GetWindowRect().left, parent->GetWindowRect().top};
    }
    // Scripts may name any numbers: keep every edge within a range that later geometry
    // arithmetic (moves, insets, sums of sizes) cannot overflow.
    const auto edge = [](int64_t v) {
      return static_cast<LONG>(std::clamp<int64_t>(v, -kMaxCoordinate, kMaxCoordinate));
    };
    const int64_t left = int64_t{origin.x} + rect[0];
    const int64_t top = int64_t{origin.y} + rect[1];
    // Right and bottom start from the unclamped left and top, so a window wholly past the limit
    // shrinks to zero width there instead of being moved back into range. Negative sizes count as
    // zero.
    RECT r{edge(left), edge(top), edge(left + std::max<int64_t>(rect[2], 0)),
           edge(top + std::max<int64_t>(rect[3], 0))};
    window->SetWindowPos(&r);
  }
  if (const char* caption = node->GetPropertyString("caption")) window->SetWindowTextA(caption);

  int value = 0;
  // Each setter runs only when its property is reported as found, so the window otherwise keeps
  // the state it had.
  if (node->GetProperty("visible", &value, 1)) window->SetVisible(value != 0);
  if (node->GetProperty("enabled", &value, 1)) window->SetEnabled(value != 0);
  if (node->GetProperty("movable", &value, 1)) window->SetMovable(value != 0);
  if (node->GetProperty("transparent", &value, 0)) window->SetTransparent(value != 0);
  if (node->GetProperty("mask", &value, 0)) window->SetMask(value != 0);
  if (node->GetProperty("alpha", &value, kWindowAlphaOpaque)) window->SetAlpha(value);
  if (node->GetProperty("cursor", &value, kCursorNormal)) window->SetCursor(value);

  WPixel color;
  if (ReadColor(node, "forecolor", &color)) window->SetForeColor(color);
  if (ReadColor(node, "bgcolor", &color)) window->SetBackColor(color);

  int size = 0, bold = 0;
  const char* fontName = node->GetPropertyString("fontname");
  const bool hasSize = node->GetProperty("fontsize", &size, 12) != 0;
  const bool hasBold = node->GetProperty("fontbold", &bold, 0) != 0;
  // Any one of the three is enough to ask for a font. CreateFontA ignores the name and turns a
  // size below 1 into 12.
  if (fontName || hasSize || hasBold) {
    if (ITTFont* font = XFontCreate::CreateFontA(fontName, size, bold == 1 ? 1 : 0)) {
      // The new font is taken before the old one is given back. Both may be the same shared
      // object, whose use count then goes up and down by one and stays balanced. If no font can be
      // made, the old one remains.
      if (window->m_ownFont) XFontCreate::ReleaseFont(window->m_ownFont);
      window->m_ownFont = font;
      window->SetFont(font);
    }
  }
  if (const char* bitmap = node->GetPropertyString("bitmap")) window->SetBitmapPath(bitmap);

  // These two come last, when position, colours, font and bitmap path from the node are already in
  // place.
  window->LoadStockProperty(node);
  window->LoadAllImage();
  return true;
}
