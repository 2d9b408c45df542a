// Rich text: lines of items laid out (and wrapped) in a scrolling window, and the markup parser
// that makes them.
//
// Markup of one line: text outside elements and elements <tag attr=value ...>text</tag>, where
// each tag name has a registered CTagParser. Attribute values may be quoted with " or ' or left
// bare (up to a blank or '>'). CTagParserText handles "text": color="r,g,b" and bold="1". Elements
// do not nest. A line that is malformed (a tag without '>', an element without its closing tag, a
// closing tag of another element, an unknown tag, nesting) is refused whole and adds nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/trellis/XScrollBar.h"
#include "host/trellis/XWindow.h"

// One piece of a line.
class TRELLIS_API XItem {
 public:
  virtual ~XItem() = default;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  // Draws the item with its top-left at (x, y).
  virtual void Draw(IEasel* easel, int x, int y) const = 0;
  // For wrapping: the byte count of the longest leading part that fits in width pixels and ends
  // where a row may break (XLineBreak; at least one character when mustTake), or the whole item.
  // Items that cannot split answer 0 or all.
  virtual int FitBytes(int width, bool mustTake) const = 0;
  // A new item holding bytes [start, end) of this one (items that cannot split copy themselves).
  virtual XItem* Slice(int start, int end) const = 0;
  virtual int GetByteCount() const = 0;
};

// A run of GBK text in one colour and font (not owned; null = the default font).
class TRELLIS_API XItemText : public XItem {
 public:
  XItemText(const char* text, WPixel color, ITTFont* font);
  XItemText(const char* text, int length, WPixel color, ITTFont* font);

  const char* GetText() const;
  WPixel GetColor() const { return m_color; }
  ITTFont* GetFont() const { return m_font; }

  int GetWidth() const override;
  int GetHeight() const override;
  void Draw(IEasel* easel, int x, int y) const override;
  int FitBytes(int width, bool mustTake) const override;
  XItem* Slice(int start, int end) const override;
  int GetByteCount() const override;

 private:
  std::string m_text;
  WPixel m_color;
  ITTFont* m_font;
  int m_width;
};

// Lines of items in a window. With auto-wrap a line that is wider than the window (less the
// margins) continues on the next row, breaking between characters by the rules of XLineBreak
// (closing punctuation never starts a row, an opening bracket never ends one, also where one
// item meets the next); without it, the line is cut at the right edge. An attached vertical scroll
// bar gets the range in pixels (content height minus view height) and a line step of 16 pixels; the
// wheel scrolls it.
class TRELLIS_API XItemContainer : public XWindow {
 public:
  explicit XItemContainer(XWindow* parent = nullptr);
  ~XItemContainer() override;

  int GetWindowType() const override { return kWindowTypeItemContainer; }

  void SetAutoWrap(bool wrap);
  bool GetAutoWrap() const { return m_autoWrap; }
  void SetMargin(int margin);  // pixels kept free on every side; 2 at creation
  int GetMargin() const { return m_margin; }
  // Pixels between rows; 2 at creation.
  void SetRowSpacing(int spacing);
  // The bar that scrolls the view (not owned; null = none). The bar is attached to this window.
  void SetScrollBar(XScrollBar* bar);
  XScrollBar* GetScrollBar() const { return m_scrollBar; }

  // Removes every line and item.
  void Clear();
  // Starts a new, empty line.
  void NewLine();
  // Adds an item (the container owns it) at the end of the last line (a first line is made when
  // there is none).
  void AddItem(XItem* item);
  // Adds a line of the count items at items (owned; null items are skipped). A null array or a
  // count of 0 adds an empty line.
  void AddLine(XItem* const* items, int count);

  int GetLineCount() const;
  int GetItemCount(int line) const;
  XItem* GetItem(int line, int index) const;  // null outside
  // Rows after wrapping, and the height they take (margins included).
  int GetRowCount();
  // The text of a row after wrapping (its text items' bytes in order); empty outside.
  std::string GetRowText(int row);
  int GetContentHeight();
  // Scrolls (through the bar when there is one) so that the last row is in view.
  void ScrollToEnd();
  int GetScrollOffset() const;  // pixels scrolled from the top

  void SetWindowPos(const RECT* rect) override;
  void LoadStockProperty(IResObject* node) override;
  void OnMouseWheel(unsigned flags, int delta, POINT pt) override;
  void OnDraw(IEasel* easel, const RECT* rect) override;

 private:
  struct Piece {
    const XItem* item;  // the whole item or a slice owned by m_slices
    int x;
  };
  struct Row {
    std::vector<Piece> pieces;
    int top;
    int height;
  };

  void Layout();
  void UpdateScrollBar();

  std::vector<std::vector<XItem*>> m_lines;
  std::vector<Row> m_rows;
  std::vector<XItem*> m_slices;  // wrapped parts of items, remade by Layout
  bool m_layoutValid = false;
  bool m_autoWrap = true;
  int m_margin = 2;
  int m_rowSpacing = 2;
  int m_contentHeight = 0;
  int m_ownScroll = 0;  // offset when there is no scroll bar
  XScrollBar* m_scrollBar = nullptr;
};

// The attributes of one tag, in their order.
class TRELLIS_API XTagAttributes {
 public:
  void Add(std::string name, std::string value);
  // The value of the first attribute of that name (case-insensitive), or null.
  const char* Get(const char* name) const;
  int GetCount() const { return static_cast<int>(m_items.size()); }

 private:
  std::vector<std::pair<std::string, std::string>> m_items;
};

// Makes the item of one element.
class TRELLIS_API CTagParser {
 public:
  virtual ~CTagParser() = default;
  // The item for an element with these attributes and text (GBK, length bytes); null refuses the
  // element (and with it the line).
  virtual XItem* CreateItem(const XTagAttributes& attributes, const char* text, int length) = 0;
};

// The "text" element: color="r,g,b" (three decimal numbers 0..255; anything else keeps the
// default colour) and bold="1" (the default font's size, bold).
class TRELLIS_API CTagParserText : public CTagParser {
 public:
  CTagParserText();
  ~CTagParserText() override;

  void SetDefaultColor(WPixel color) { m_color = color; }
  WPixel GetDefaultColor() const { return m_color; }
  // Font of regular text (not owned; null = the default font).
  void SetDefaultFont(ITTFont* font);
  ITTFont* GetDefaultFont() const;

  XItem* CreateItem(const XTagAttributes& attributes, const char* text, int length) override;

  // "r,g,b" to a colour; false (and color unchanged) when it is not three numbers 0..255.
  static bool ParseColor(const char* value, WPixel* color);

 private:
  ITTFont* BoldFont();

  WPixel m_color{255, 255, 255};
  ITTFont* m_font = nullptr;
  ITTFont* m_boldFont = nullptr;  // made on demand, released by the parser
};

// Parses lines of markup into a container.
class TRELLIS_API XLineParser {
 public:
  explicit XLineParser(XItemContainer* container = nullptr);

  void SetContainer(XItemContainer* container) { m_container = container; }
  XItemContainer* GetContainer() const { return m_container; }
  // Registers (or replaces) the parser of a tag name (case-insensitive; not owned).
  void RegisterTag(const char* name, CTagParser* parser);
  // Colour and font of text outside elements (defaults: white, the default font).
  void SetPlainStyle(WPixel color, ITTFont* font);

  // Appends the items of one line of markup (a line without "<br>") as a new line of the
  // container. length < 0: up to the zero byte. False, and nothing added, for a malformed line,
  // a null text or no container.
  bool ParseLine(const char* text, int length = -1);

 private:
  CTagParser* FindParser(const std::string& name) const;

  XItemContainer* m_container;
  std::vector<std::pair<std::string, CTagParser*>> m_parsers;
  WPixel m_plainColor{255, 255, 255};
  ITTFont* m_plainFont = nullptr;
};
