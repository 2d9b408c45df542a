// ListCtrl: construction, the properties and columns a script gives, and the skin. The map in
// ListCtrl.h names the files that hold the rest.
#include "widgets/ListCtrl.h"

#include <utility>

#include "widgets/ScriptProps.h"
#include "widgets/SysScrollBar.h"
#include "widgets/WidgetMetrics.h"

namespace {

// Adapts the bar's one-argument signal to a plain function taking the list and a signed position.
// The list is also handed to the base as the connection's target, which is what disconnect(this)
// in ~ListCtrl names.
class ScrollConnection final : public BasicConnection1 {
 public:
  ScrollConnection(ListCtrl* list, void (*fn)(ListCtrl*, int))
      : BasicConnection1(list), m_list(list), m_fn(fn) {}
  // Deletes itself, so a connection must be made with new, as the constructor does.
  void Destroy() override { delete this; }
  void Invoke(uint32_t pos) override { m_fn(m_list, static_cast<int>(pos)); }

 private:
  ListCtrl* m_list;
  void (*m_fn)(ListCtrl*, int);
};

void FreeImage(IBitmap* bitmap) {
  if (bitmap == nullptr) return;
  if (CImageLoader* loader = CImageLoader::GetInstance()) loader->FreeImage(bitmap);
}

// The caller owns the result and gives it back through FreeImage; null stands for no path, no
// loader or a failed load.
IBitmap* LoadImagePath(const char* path) {
  if (path == nullptr || *path == '\0') return nullptr;
  CImageLoader* loader = CImageLoader::GetInstance();
  return loader != nullptr ? loader->LoadImageA(path) : nullptr;
}

}  // namespace

ListCtrl::ListCtrl(XWindow* parent) : XWindow(parent) {
  m_scrollBar = new XScrollBar(this);
  m_scrollBar->SetStyle(kScrollVertical);
  m_scrollBar->SetScrollRange(0, 0);
  m_scrollBar->SetScrollPos(0);
  m_scrollBar->SetSize(SysScrollBarSize());
  m_scrollBar->SetVisible(false);
  AddWindow(m_scrollBar);
  // The lambda captures nothing, so it converts to the plain function pointer; written inside a
  // member, it may call the private OnScrolled.
  m_scrollBar->PosChanged.connect(
      new ScrollConnection(this, [](ListCtrl* list, int pos) { list->OnScrolled(pos); }));
  m_itemHeight = FontHeight();
  m_headerHeight = FontHeight() + 2;
}

ListCtrl::~ListCtrl() {
  // The bar belongs to the window tree and is not deleted here, so the connection holding a raw
  // pointer to this list has to go first.
  m_scrollBar->PosChanged.disconnect(this);
  FreeImage(m_headerImage);
  for (ListColumn& column : m_columns) FreeImage(column.image);
}

int ListCtrl::FontHeight() const { return widgetmetrics::FontHeightOf(this); }

// ---- properties ----

bool ListCtrl::LoadProperty(IResObject* res) {
  if (res == nullptr) return false;
  m_headerHeight = FontHeight() + 2;
  // A missing, zero or negative height falls back to the font height. Both heights must be set
  // before CalcVisibleCount below, which subtracts one and divides by the other.
  const int itemHeight = ReadSizeProperty(res, "itemheight", 0);
  m_itemHeight = itemHeight > 0 ? itemHeight : FontHeight();

  ReadColorProperty(res, "sortforecolor", &m_colors.sortFore);
  ReadColorProperty(res, "headerhovingcolor", &m_colors.headerHover);
  ReadColorProperty(res, "itemboxcolor", &m_colors.itemBox);
  ReadColorProperty(res, "itemforcolor", &m_colors.itemFore);
  ReadColorProperty(res, "disableitemforcolor", &m_colors.disableItemFore);
  ReadColorProperty(res, "tipbgcolor", &m_colors.tipBg);
  ReadColorProperty(res, "tipboxcolor", &m_colors.tipBox);
  ReadColorProperty(res, "specItemforecolor", &m_colors.specItemFore);

  // Read before the columns, because LoadColumn compares each index with it.
  m_keyColumn = ReadIntProperty(res, "indexCol", 0);
  m_visibleCount = CalcVisibleCount();
  m_scrollBar->SetVisibleCount(m_visibleCount);

  const char* headerPath = res->GetPropertyString("headerimg");
  // Without a path the image already loaded stays.
  if (headerPath != nullptr && *headerPath != '\0') {
    FreeImage(m_headerImage);
    m_headerImage = LoadImagePath(headerPath);
  }

  // Columns are made once; rows built for other columns would not fit them.
  DeleteAllItems();
  // ListColumn does not free its image, so this must happen before the clear.
  for (ListColumn& column : m_columns) FreeImage(column.image);
  m_columns.clear();
  m_sortColumn = -1;

  bool keyInvalid = false;
  int firstTextColumn = -1;
  const int count = res->GetChildCount();
  for (int i = 0; i < count; ++i) {
    IResObject* child = res->GetChild(i);
    if (child == nullptr) {
      // A null child adds no column, yet one standing at the key's position voids the key. With
      // key 1 and children text, null, text, the size is 1 at the null, so the key falls back to
      // column 0.
      if (static_cast<int>(m_columns.size()) == m_keyColumn) keyInvalid = true;
      continue;
    }
    LoadColumn(child, static_cast<int>(m_columns.size()), &keyInvalid, &firstTextColumn);
  }
  std::vector<bool> bitmapColumns;
  for (const ListColumn& column : m_columns) {
    bitmapColumns.push_back(column.itemType == kListItemBitmap);
  }
  m_rows.Reset(bitmapColumns);
  // Catches a negative index, one past the last column, and a list without columns.
  if (!ValidColumn(m_keyColumn)) keyInvalid = true;
  if (keyInvalid) {
    // The columns and colours read so far stay in place despite the false result.
    if (firstTextColumn < 0) {
      m_rowTextColumns = RowTextColumns();
      return false;
    }
    m_keyColumn = firstTextColumn;
  }
  // Computed after the fallback, since the mask includes the final key column.
  m_rowTextColumns = RowTextColumns();
  InvalidRect();
  return true;
}

void ListCtrl::LoadColumn(IResObject* child, int index, bool* keyInvalid, int* firstTextColumn) {
  ListColumn column;
  column.caption = ReadStringProperty(child, "caption");
  column.width = ReadSizeProperty(child, "colwith", 50);
  column.sortable = ReadIntProperty(child, "sortable", 0);
  column.itemType = ReadIntProperty(child, "itemtype", kListItemText);
  column.alignType = ReadIntProperty(child, "aligntype", kListAlignLeft);
  column.numeric = ReadIntProperty(child, "numeric", 0) != 0;
  switch (column.itemType) {
    case kListItemFourState:
    case kListItemFlag:
      if (index == m_keyColumn) *keyInvalid = true;
      column.image = LoadImagePath(child->GetPropertyString("itemImag"));
      break;
    case kListItemBitmap:
      if (index == m_keyColumn) *keyInvalid = true;
      // Overrides whatever the script said.
      column.sortable = 0;
      break;
    // Any unlisted itemtype also lands here and can serve as the fallback key.
    default:
      if (*firstTextColumn < 0) *firstTextColumn = index;
      break;
  }
  m_columns.push_back(std::move(column));
}

bool ListCtrl::InitParamList(long* values, int count) { return m_skin.Init(this, values, count); }

// The pointer goes stale when LoadProperty rebuilds the columns.
const ListColumn* ListCtrl::GetColumn(int col) const {
  return ValidColumn(col) ? &m_columns[col] : nullptr;
}
