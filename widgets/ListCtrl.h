// ListCtrl: a multi-column list with a header row, a scrolling body, sorting by header clicks,
// selection by mouse and keys, check-box cells and a tool tip for cut texts.
//
// Map:
//   ListCtrl.cpp        construction, LoadProperty and the columns it reads, the skin
//   ListCtrlRows.cpp    rows and cells: inserting, setting, reading, finding, deleting; check
//                       cells; selection; batching (EndUpdate) and the scroll range the row
//                       count gives
//   ListCtrlSort.cpp    sort state, sorting by a column or a header click, numeric columns,
//                       header hover
//   ListCtrlLayout.cpp  header and item heights, visible count, scrolling, SetWindowPos; the
//                       geometry below, the hit tests on it and XItemGeometry
//   ListCtrlInput.cpp   mouse, wheel, keys, focus, enter/exit
//   ListCtrlDraw.cpp    background (nine-grid skin, header image), header, rows, tool tip
//   ListRows.h          the rows: cells and texts in blocks owned by the list, the shown order
//   ListSort.h          the row sort (introsort) and its comparisons
//   GbkTextFit.h        cutting a GBK text to a width with dots
//
// Geometry (screen pixels, window rectangle L, T, R, B), one layout for drawing, hit tests and the
// places published through XItemGeometry (the "geometry" operations below):
//   content            L + 4, T + 3, R - 3, B - 3; the right edge less the bar width while it shows
//   body right limit   R - 3, less the bar width + 3 while it shows: columns and rows end there
//   header             y in [content top, + headerHeight); a press from T down to its bottom sorts
//   columns            laid out from the content's left, each starting 2 pixels after the previous
//                      end, cut at the body's right limit
//   rows               the first row in view starts 2 pixels below the header, each itemHeight
//                      tall; only the rows drawn are hit, by y across the whole window
//
// The current selection index is not moved when rows are inserted, deleted or sorted.
//
// Sorting: text columns compare their texts, image columns their values as unsigned numbers, and
// columns marked numeric ("numeric" of the column's node, or SetColumnNumeric) their values as
// signed numbers: such a column shows the text it was given and sorts by the number given with it
// as the cell's value (SetItemText(row, col, "25800", 25800)).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/IResObject.h"
#include "host/trellis/XItemGeometry.h"
#include "host/trellis/XScrollBar.h"
#include "host/trellis/XWindow.h"
#include "widgets/ListRows.h"
#include "widgets/NineGridSkin.h"
#include "widgets/Signal2.h"

// Kinds of column ("itemtype").
enum : int {
  kListItemText = 0,       // the cell's text
  kListItemFourState = 1,  // frame (value 0..3) of the column image; 0 and 1 toggle (check box)
  kListItemFlag = 2,       // the column image when the value is 1
  kListItemBitmap = 3,     // the cell's own bitmap (never sortable)
};

// Cell alignment ("aligntype").
enum : int { kListAlignLeft = 0, kListAlignRight = 1, kListAlignCenter = 2 };

// Writes the text of a cell's value into buffer (size bytes, zero-terminated); answers its length.
using ListCellFormat = size_t (*)(char* buffer, size_t size, int value);

struct ListColumn {
  std::string caption;           // "caption"
  int width = 50;                // "colwith", pixels
  int sortable = 0;              // "sortable"
  int itemType = kListItemText;  // "itemtype"
  int alignType = kListAlignLeft;
  bool numeric = false;             // "numeric": sorts by the cells' values as signed numbers
  bool ascending = true;            // direction of the last sort by this column
  bool headerHover = false;         // the pointer is over this sortable header
  IBitmap* image = nullptr;         // "itemImag" (types 1 and 2), freed by the list
  ListCellFormat format = nullptr;  // cells without a text of their own show format(value)
};

// The list's colours ((red, green, blue) defaults in the comments).
struct ListColors {
  WPixel sortFore{255, 245, 200};         // "sortforecolor": caption of the sorted column
  WPixel headerHover{255, 200, 255};      // "headerhovingcolor": caption of the hovered header
  WPixel itemBox{145, 145, 200};          // "itemboxcolor": selection box
  WPixel itemFore{255, 255, 255};         // "itemforcolor": row text
  WPixel disableItemFore{200, 200, 200};  // "disableitemforcolor": row text while disabled
  WPixel tipBg{100, 100, 0};              // "tipbgcolor"
  WPixel tipBox{200, 200, 0};             // "tipboxcolor"
  WPixel specItemFore{255, 255, 255};     // "specItemforecolor": rows marked special
};

// The point of RightClicked: y * 65536 + x (low 16 bits x, high 16 bits y).
uint32_t PackListPoint(const POINT* pt);

class ListCtrl : public XWindow, public XItemGeometry {
 public:
  explicit ListCtrl(XWindow* parent);
  ~ListCtrl() override;

  // ---- the list's own operations, in this slot order after XWindow's ----
  // Reads the list's properties and one column per child node (see the architecture page).
  // False for a null node, or when the key column is an image column and no text column exists.
  virtual bool LoadProperty(IResObject* res);
  // The skin: exactly 40 values and a non-empty window rectangle.
  virtual bool InitParamList(long* values, int count);
  virtual void DeleteAllItems();
  virtual int GetItemCount() const;
  virtual int GetColumnCount() const;
  // Inserts a row before index (0 <= index <= count), else appends; the key column's cell holds
  // (text, value, special). False for a null text.
  virtual bool InsertItem(int index, const char* text, int value, bool special);
  // Text columns (type 0) only; the cell becomes (text, value).
  virtual bool SetItemText(int row, int col, const char* text, int value);
  // Bitmap columns (type 3) only; the cell holds only the bitmap (not owned).
  virtual bool SetItemBitmap(int row, int col, IBitmap* bitmap);
  // Type 1 accepts 0..3, type 2 accepts 0..1, other types any value; the cell holds only it.
  virtual bool SetItemImage(int row, int col, int state);
  virtual int GetHeaderHeight() const;
  // (window height - header height - 10) / item height, never below 0.
  virtual int CalcVisibleCount() const;
  // 1, or -1 for a bad row. Deleting the current row clears the selection.
  virtual int DeleteItem(int row);
  // The first row >= startRow whose key text equals key, or -1.
  virtual int FindItem(int startRow, const char* key) const;
  // Null for a bad row; a bad column reads the key column. Valid until the rows next change; the
  // text a column's format makes stays valid for the next kFormattedTexts - 1 such texts too.
  virtual const char* GetItemText(int row, int col) const;
  // 0 for a bad row; a bad column reads the key column.
  virtual int GetItemData(int row, int col) const;
  // -1 for a bad row or column.
  virtual int GetItemDataStrict(int row, int col) const;
  // A row >= count is refused (-1). A different row (below -1 taken as -1) becomes current and
  // SelChanged is raised. Answers the current row.
  virtual int SetCurSel(int row);
  // As SetCurSel but always raises SelChanged, then RightClicked(row, packed pt).
  virtual int SetCurSelAt(int row, POINT* pt);
  virtual int GetCurSel() const;
  // The sorted column (-1 when none) and its direction (true when none).
  virtual void GetSortState(int* col, bool* ascending) const;
  // Forgets the sort column and every header hover.
  virtual void ResetSort();
  // Sorts by a sortable column in the given direction.
  virtual void SortItems(int col, bool ascending);
  // Values below 1 mean the font height.
  virtual void SetItemHeight(int height);
  virtual int GetItemHeight() const;
  // The drawn row (GetRowRect) whose band holds pt's y, or -1.
  virtual int HitTestItem(POINT* pt) const;
  // A header click: sorts ascending, or flips the direction when col is already the sort
  // column. -1 for col -1 or a bad column, else 0.
  virtual int SortByHeader(int col);
  // The column whose cell target (GetCellTargetRect) holds pt's x, for a pt below the header
  // inside the body, or -1.
  virtual int HitTestCellColumn(POINT* pt) const;
  // Flips a check cell (type 1, value 0 or 1) of the current row: 0, else -1.
  virtual int ToggleCheck(int col);
  // Marks a sortable header hovered (true); other columns only clear the marks (false).
  virtual bool SetHeaderHover(int col);
  virtual bool IsCheckCell(int row, int col) const;
  // The column whose header cell (GetHeaderCellRect) contains pt, or -1.
  virtual int HitTestHeader(POINT* pt) const;
  // Whether pt lies in the header strip (GetHeaderStripRect).
  virtual bool IsInHeader(POINT* pt) const;
  // The first visible row.
  virtual int GetScrollPos() const;
  virtual void SetScrollPos(int pos);

  // ---- signals ----
  Signal1 SelChanged;    // the new current row (-1 allowed)
  Signal2 RightClicked;  // row, PackListPoint(pt)

  // ---- accessors (not part of the slot order) ----
  const ListColumn* GetColumn(int col) const;  // null for a bad column
  bool GetItemSpecial(int row) const;          // the key cell's mark; false for a bad row
  IBitmap* GetItemBitmap(int row, int col) const;
  // A whole row at once, as InsertItem and then SetItemText for every other text column would
  // make it: before index (0 <= index <= count), else appended; the key column's cell holds
  // (texts[key], values[key], special), each other text column's cell (texts[col], values[col]);
  // image and bitmap columns, columns from count on and texts without data (a null data())
  // stay empty (value 0). A text is its bytes (size() of them, no zero byte among them). False
  // for a key text without data (or null arrays), as InsertItem for a null text.
  bool InsertRow(int index, const std::string_view* texts, const int* values, int count,
                 bool special);
  // What DeleteAllItems and inserting as many rows again leave, the rows kept for RewriteRow to
  // fill anew: no current row, no hover, and the scroll bar reset to the rows' range (batched as
  // those calls would be).
  void ReuseRows();
  // The row's cells of the columns below count made anew, exactly as InsertRow would make them
  // for a new row (same arguments, same refusals); the cells from count on stay as they are.
  // False for a bad row.
  bool RewriteRow(int row, const std::string_view* texts, const int* values, int count,
                  bool special);
  // SetItemImage for columns first .. first + count - 1 of the row (each state checked as there)
  // in one go; false when any cell refused its state.
  bool SetItemImages(int row, int first, const int* states, int count);
  // The values of columns first .. first + count - 1 of the row into values, those up to the last
  // column; answers how many were read (0 for a bad row or first column).
  int GetRowData(int row, int first, int count, int* values) const;
  // Marks a column as holding numbers: it sorts by its cells' values as signed 32-bit numbers
  // (the window gives each number as the value of its text). False for a bad column.
  bool SetColumnNumeric(int col, bool numeric);
  // Gives a text column (not the key column) a format: each of its cells inserted with a value
  // and no text shows format(value), made only when the cell is drawn or its text is asked for,
  // so a long list does not write texts for rows nobody sees. Null takes the format away. False
  // for a bad column, the key column or a column of images.
  bool SetColumnFormat(int col, ListCellFormat format);
  int GetKeyColumn() const { return m_keyColumn; }
  int GetVisibleCount() const { return m_visibleCount; }
  int GetHoverRow() const { return m_hoverRow; }
  int GetHoverColumn() const { return m_hoverColumn; }
  const ListColors& GetColors() const { return m_colors; }
  IBitmap* GetHeaderImage() const { return m_headerImage; }
  XScrollBar* GetScrollBar() const { return m_scrollBar; }
  const NineGridSkin& GetSkin() const { return m_skin; }

  // ---- geometry (not part of the slot order): the places drawing and hit tests share ----
  // The window inset by 4 on the left and 3 elsewhere, less the bar width while the bar shows.
  RECT GetContentRect() const;
  // The x where columns and rows end: R - 3, less the bar width + 3 while the bar shows.
  int GetBodyRightLimit() const;
  // Where a left press sorts instead of selecting: from the window's left and top edges to the
  // body's right limit and the header's bottom.
  RECT GetHeaderStripRect() const;
  // A column's header cell; false for a bad column or one that starts past the body.
  bool GetHeaderCellRect(int col, RECT* rect) const;
  // The top of the first row in view.
  int GetRowsTop() const;
  // How many rows are drawn from GetScrollPos(): at most the visible count, as many as fit.
  int GetShownRowCount() const;
  // A row in view, from the content's left to the body's right limit; false for other rows.
  bool GetRowRect(int row, RECT* rect) const;
  // A cell of a row in view: its column's span in the row.
  bool GetCellRect(int row, int col, RECT* rect) const;
  // Where a press reaches a cell (HitTestCellColumn): a text cell whole; a four-state or flag
  // cell its image (drawn 5 pixels into the cell) with 5 pixels around it, inside the cell.
  // False for bitmap cells, image columns without an image and cells not drawn.
  bool GetCellTargetRect(int row, int col, RECT* rect) const;

  // ---- XItemGeometry: rows, header cells and cells, as above ----
  int GetItemCountOf(XItemKind kind) const override;
  void GetShownItems(XItemKind kind, int* first, int* count) const override;
  bool GetItemPlace(XItemKind kind, int index, int column, RECT* rect) const override;
  const char* GetItemLabel(XItemKind kind, int index, int column) const override;
  int GetItemKey(XItemKind kind, int index) const override;
  int GetSelectedItem(XItemKind kind) const override;  // the current row (GetCurSel)

  // Batches row changes: between BeginUpdate and the matching EndUpdate (calls nest), inserting,
  // changing and deleting rows neither redraws nor touches the scroll bar; the last EndUpdate
  // brings the scroll bar to where the unbatched calls would have left it and redraws once.
  void BeginUpdate() { ++m_updateDepth; }
  void EndUpdate();
  bool IsUpdating() const { return m_updateDepth > 0; }

  // ---- XWindow ----
  void SetWindowPos(const RECT* rect) override;
  void OnMouseDown(int button, unsigned flags, POINT pt) override;
  void OnMouseUp(int button, unsigned flags, POINT pt) override;
  void OnMouseMove(int button, unsigned flags, POINT pt) override;
  void OnMouseWheel(unsigned flags, int delta, POINT pt) override;
  void OnKeyDown(unsigned key, unsigned flags) override;
  // Type-ahead: typing while the list has the focus selects the next row whose key column
  // starts with the text typed so far (Latin letters without case, GBK characters whole), and
  // scrolls it into view; after a pause of kTypeAheadPauseMs the text starts anew. Typing the
  // same first character again moves on to the next row that starts with it.
  void OnChar(unsigned ch, unsigned flags) override;
  enum : unsigned { kTypeAheadPauseMs = 1000 };
  void OnMouseEnter() override;
  void OnMouseExit() override;
  void OnSetFocus() override;
  void OnKillFocus() override;
  void OnEraseBkgnd(IEasel* easel, const RECT* rect) override;
  void OnDraw(IEasel* easel, const RECT* rect) override;

 private:
  // One column's cell span in a row: [left, right) after cutting at the body's right limit.
  struct ColumnSpan {
    int left;
    int right;
  };

  enum : size_t { kFormattedTexts = 8, kFormattedTextSize = 16 };
  // A cell's text and its length: its own, or its column's format of its value in buffer.
  const char* CellText(int row, int col, char* buffer, size_t size, size_t* length) const;

  bool ValidRow(int row) const { return row >= 0 && row < m_rows.Count(); }
  bool ValidColumn(int col) const { return col >= 0 && col < static_cast<int>(m_columns.size()); }
  // Whether SetItemImage takes the state for the column.
  bool ImageStateFits(int col, int state) const;
  int KeyColumnOr(int col) const { return ValidColumn(col) ? col : m_keyColumn; }
  int FontHeight() const;
  void ClearHeaderHover();
  ListSortKind SortKindOf(int col) const;
  // The columns among the first 32 that InsertRow gives a text: the key and the text columns.
  uint32_t RowTextColumns() const;
  // The columns of a whole row's mask (RowTextColumns); those past it are set one by one.
  enum : int { kRowMaskColumns = 32 };
  // The text cells of columns from kRowMaskColumns on of a whole row, as SetItemText sets them.
  void SetTextsPastMask(int row, const std::string_view* texts, const int* values, int columns);
  void SortRows(int col);
  void UpdateScrollBar();
  void ResetScrollBar();
  void ShowScrollRange(int count);
  void RowsChanged();  // redraws unless batching
  void OnScrolled(int pos);
  bool IsOverScrollBar(POINT pt) const;
  bool IsVisibleRow(int row) const;
  // The columns' spans from the content's left, up to the column that reaches the body's right
  // limit.
  std::vector<ColumnSpan> LayoutColumns() const;
  // The part of a column's span that a press reaches (see GetCellTargetRect); false for none.
  bool CellTarget(int col, const ColumnSpan& span, ColumnSpan* target) const;
  void LoadColumn(IResObject* child, int index, bool* keyInvalid, int* firstTextColumn);
  void DrawHeader(IEasel* easel);
  void DrawRows(IEasel* easel);

  std::vector<ListColumn> m_columns;
  ListRows m_rows;
  // The texts GetItemText made with a column's format, used in turn.
  mutable char m_formattedTexts[kFormattedTexts][kFormattedTextSize] = {};
  mutable size_t m_nextFormatted = 0;
  XScrollBar* m_scrollBar = nullptr;  // child window, owned by the window tree
  IBitmap* m_headerImage = nullptr;   // "headerimg", freed by the list
  int m_keyColumn = 0;                // column whose text identifies a row
  uint32_t m_rowTextColumns = 0;      // InsertRow: the first 32 columns that take a text
  int m_curSel = -1;
  int m_updateDepth = 0;         // nesting of BeginUpdate
  bool m_pendingReset = false;   // DeleteAllItems ran while batching
  int m_pendingCount = -1;       // row count of the last batched insert that needed the bar
  int m_pendingLeastCount = -1;  // the least such count since the last reset
  int m_visibleCount = 0;        // rows that fit the body
  std::string m_typeAhead;       // GBK bytes typed since the last pause
  unsigned m_typeAheadTick = 0;  // GetTickCount of the last character typed
  int m_itemHeight = 0;          // pixels
  int m_headerHeight = 0;        // font height + 2
  int m_sortColumn = -1;
  ListColors m_colors;
  int m_hoverRow = -1;
  int m_hoverColumn = -1;
  NineGridSkin m_skin;
};
