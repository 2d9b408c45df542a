// StaticBox: a scrolling rich text view with an optional title strip (icon and text).
//
// Texts are plain (one line per "\n", in the text colour and font) or markup: "text" elements
// (<text color=255,0,0 bold=1>...</text>) split into lines by "<br>". Markup is first normalised
// (see Markup.h) so that every line carries its own element, then each line goes to the toolkit's
// line parser. The laid-out lines live in an XItemContainer child with a vertical scroll bar.
//
// Layout: the text area is the window rectangle inset by 3 with its top moved down by the title
// height; the scroll bar takes its right part, the container the rest. The title strip is the
// window rectangle inset by 3, title height - 2 tall.
#pragma once

#include <string>
#include <vector>

#include "host/IResObject.h"
#include "host/trellis/RichText.h"
#include "host/trellis/XScrollBar.h"
#include "host/trellis/XWindow.h"
#include "widgets/NineGridSkin.h"

class StaticBox : public XWindow {
 public:
  explicit StaticBox(XWindow* parent);
  ~StaticBox() override;

  // ---- the box's own operations, in this slot order after XWindow's ----
  virtual bool InitParamList(long* values, int count);
  // "margin", "autowrap", "forecolor", the text font ("textFontSize", "textFontName",
  // "textFontBold"), "titleheight", "titlecolor" and the title font. False for a null node.
  virtual bool LoadProperty(IResObject* res);

  // Appends a text: markup when it holds a "text" element, else plain lines. False for a null
  // text or markup that does not convert or does not parse in every line; such a text adds
  // nothing.
  bool SetText(const char* text);
  // One line per "\n" (a "\r" before it stays with its line), in the text colour and font.
  bool AddPlainText(const char* text);
  // Empties the lines, the title text and the title icon.
  void Clear();
  // Answer the previous colour. ResetTextColor takes the window's fore colour.
  WPixel SetTextColor(WPixel color);
  WPixel ResetTextColor();
  // Only with a title strip (title height not 0). The icon is not owned.
  bool SetTitle(IBitmap* icon, const char* text);

  // ---- accessors ----
  XItemContainer* GetContainer() const { return m_container; }
  XScrollBar* GetScrollBar() const { return m_scrollBar; }
  WPixel GetTextColor() const { return m_textColor; }
  ITTFont* GetTextFont() const { return m_textFont; }
  ITTFont* GetTitleFont() const { return m_titleFont; }
  int GetTitleHeight() const { return m_titleHeight; }
  WPixel GetTitleColor() const { return m_titleColor; }
  const std::string& GetTitleText() const { return m_titleText; }
  IBitmap* GetTitleIcon() const { return m_titleIcon; }
  const NineGridSkin& GetSkin() const { return m_skin; }

  // ---- XWindow ----
  void SetWindowPos(const RECT* rect) override;
  void OnEraseBkgnd(IEasel* easel, const RECT* rect) override;
  void OnDraw(IEasel* easel, const RECT* rect) override;

 private:
  // Makes a font from the three properties when any is given; releases *own first.
  void LoadFont(IResObject* res, const char* sizeName, const char* nameName, const char* boldName,
                ITTFont** own, ITTFont** used);
  void ApplyTextStyle();
  // Whether the line parser takes every line (tried without touching the view).
  bool ParsesWhole(const std::vector<std::string>& lines);
  void DrawTitle(IEasel* easel);

  ITTFont* m_ownTextFont = nullptr;   // released at destruction
  ITTFont* m_ownTitleFont = nullptr;  // released at destruction
  XLineParser m_lineParser;
  XItemContainer* m_container = nullptr;  // child window, owned by the window tree
  XScrollBar* m_scrollBar = nullptr;      // child window, owned by the window tree
  CTagParserText m_tagParser;
  WPixel m_textColor{255, 255, 200};
  ITTFont* m_textFont = nullptr;
  int m_titleHeight = 0;
  WPixel m_titleColor{200, 255, 200};
  ITTFont* m_titleFont = nullptr;
  IBitmap* m_titleIcon = nullptr;
  std::string m_titleText;
  NineGridSkin m_skin;
};
