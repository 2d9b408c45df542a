#include "widgets/ListRows.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

const char kEmptyText[] = "";

// Replaced texts are copied away once they outweigh the texts in use and this many bytes.
constexpr size_t kStaleTextFloor = 64 * 1024;

}  // namespace

void ListRows::Reset(const std::vector<bool>& bitmapColumns) {
  m_columns = static_cast<int>(bitmapColumns.size());
  m_bitmapColumns.assign(bitmapColumns.begin(), bitmapColumns.end());
  m_cellBlocks.clear();  // blocks are sized by the column count
  m_order.clear();
  m_special.clear();
  Clear();
}

void ListRows::Clear() {
  m_order.clear();
  m_special.clear();
  RewindTexts();
  m_liveTextBytes = 0;
  m_staleTextBytes = 0;
}

void ListRows::EmptySlot(uint32_t slot) {
  for (int col = 0; col < m_columns; ++col) {
    Cell& cell = CellAt(slot, col);
    if (IsBitmapColumn(col)) {
      cell.bitmap = nullptr;
    } else {
      cell.text = kEmptyText;
    }
    cell.length = 0;
    cell.value = 0;
  }
}

uint32_t ListRows::AddSlot(int index) {
  const uint32_t slot = static_cast<uint32_t>(m_order.size());
  if (slot / kRowsPerBlock >= m_cellBlocks.size()) {
    m_cellBlocks.emplace_back(new Cell[static_cast<size_t>(kRowsPerBlock) * m_columns]);
  }
  m_special.push_back(0);
  if (index >= 0 && index < Count()) {
    m_order.insert(m_order.begin() + index, slot);
  } else {
    m_order.push_back(slot);
  }
  return slot;
}

bool ListRows::Insert(int index) {
  if (m_columns <= 0) return false;
  EmptySlot(AddSlot(index));
  return true;
}

bool ListRows::InsertRow(int index, const std::string_view* texts, const int* values, int count,
                         uint32_t columns, bool special) {
  if (m_columns <= 0) return false;
  const uint32_t slot = AddSlot(index);
  m_special[slot] = special ? 1 : 0;
  for (int col = 0; col < m_columns; ++col) {
    Cell& cell = CellAt(slot, col);
    cell.length = 0;
    cell.value = 0;
    if (IsBitmapColumn(col)) {
      cell.bitmap = nullptr;
      continue;
    }
    cell.text = kEmptyText;
    if (col >= count || col >= 32 || ((columns >> col) & 1u) == 0 || texts[col].data() == nullptr) {
      continue;
    }
    cell.value = values[col];
    const size_t length = texts[col].size();
    if (length == 0) continue;
    assert(std::memchr(texts[col].data(), 0, length) == nullptr);  // the caller's promise
    cell.text = StoreText(texts[col].data(), length);
    cell.length = static_cast<uint32_t>(length);
  }
  return true;
}

void ListRows::Erase(int row) {
  const uint32_t slot = m_order[row];
  for (int col = 0; col < m_columns; ++col) DropText(CellAt(slot, col), col);
  m_order.erase(m_order.begin() + row);
  // The last slot moves into the freed one, so the slots stay 0 .. count - 1.
  const uint32_t last = static_cast<uint32_t>(m_order.size());
  if (slot != last) {
    for (int col = 0; col < m_columns; ++col) CellAt(slot, col) = CellAt(last, col);
    m_special[slot] = m_special[last];
    *std::find(m_order.begin(), m_order.end(), last) = slot;
  }
  m_special.pop_back();
  CompactTextsIfStale();
}

void ListRows::DropText(Cell& cell, int col) {
  if (IsBitmapColumn(col)) {
    cell.bitmap = nullptr;
    return;
  }
  if (cell.text != kEmptyText) {
    m_liveTextBytes -= cell.length + 1;
    m_staleTextBytes += cell.length + 1;
  }
  cell.text = kEmptyText;
  cell.length = 0;
}

void ListRows::RewindTexts() {
  m_currentTextBlock = 0;
  m_textCursor = m_textBlocks.empty() ? nullptr : m_textBlocks[0].bytes.get();
  m_textLimit = m_textBlocks.empty() ? nullptr : m_textCursor + m_textBlocks[0].size;
}

void ListRows::NextTextBlock(size_t need) {
  size_t next = m_textCursor != nullptr ? m_currentTextBlock + 1 : m_currentTextBlock;
  while (next < m_textBlocks.size() && m_textBlocks[next].size < need) ++next;
  if (next >= m_textBlocks.size()) {
    TextBlock block;
    block.size = std::max(kTextBlockSize, need);
    block.bytes.reset(new char[block.size]);
    m_textBlocks.push_back(std::move(block));
    next = m_textBlocks.size() - 1;
  }
  m_currentTextBlock = next;
  m_textCursor = m_textBlocks[next].bytes.get();
  m_textLimit = m_textCursor + m_textBlocks[next].size;
}

const char* ListRows::StoreText(const char* text, size_t length) {
  const size_t need = length + 1;
  if (static_cast<size_t>(m_textLimit - m_textCursor) < need) NextTextBlock(need);
  char* out = m_textCursor;
  // Blocks never move, so a text of another cell may be the source. Short texts (most list
  // texts) are two overlapping moves of a fixed size, all within the text.
  if (length >= 8 && length <= 16) {
    uint64_t head;
    uint64_t tail;
    std::memcpy(&head, text, 8);
    std::memcpy(&tail, text + length - 8, 8);
    std::memcpy(out, &head, 8);
    std::memcpy(out + length - 8, &tail, 8);
  } else if (length >= 4 && length < 8) {
    uint32_t head;
    uint32_t tail;
    std::memcpy(&head, text, 4);
    std::memcpy(&tail, text + length - 4, 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + length - 4, &tail, 4);
  } else if (length < 4) {
    for (size_t i = 0; i < length; ++i) out[i] = text[i];
  } else {
    std::memcpy(out, text, length);
  }
  out[length] = '\0';
  m_textCursor += need;
  m_liveTextBytes += need;
  return out;
}

const char* ListRows::StoreText(const char* text, size_t* length) {
  // List texts are short: copying while looking for the zero byte reads each byte once. A text
  // that does not fit what is left of the current block is measured and placed as a whole.
  char* out = m_textCursor;
  const size_t room = static_cast<size_t>(m_textLimit - m_textCursor);
  for (size_t n = 0; n < room; ++n) {
    const char c = text[n];
    out[n] = c;
    if (c == '\0') {
      m_textCursor += n + 1;
      m_liveTextBytes += n + 1;
      *length = n;
      return out;
    }
  }
  *length = std::strlen(text);
  return StoreText(text, *length);
}

void ListRows::SetText(int row, int col, const char* text, size_t length, int value) {
  Cell& cell = CellOf(row, col);
  cell.value = value;
  if (IsBitmapColumn(col)) {
    cell.bitmap = nullptr;
    return;
  }
  if (length == 0) {
    DropText(cell, col);
    CompactTextsIfStale();
    return;
  }
  if (cell.text != kEmptyText && length <= cell.length) {
    // Over the old text (the new one may be part of it).
    char* place = const_cast<char*>(cell.text);
    std::memmove(place, text, length);
    place[length] = '\0';
    m_liveTextBytes -= cell.length - length;
    m_staleTextBytes += cell.length - length;
    cell.length = static_cast<uint32_t>(length);
    CompactTextsIfStale();
    return;
  }
  const char* stored = StoreText(text, length);
  DropText(cell, col);
  cell.text = stored;
  cell.length = static_cast<uint32_t>(length);
  CompactTextsIfStale();
}

void ListRows::SetText(int row, int col, const char* text, int value) {
  Cell& cell = CellOf(row, col);
  cell.value = value;
  if (IsBitmapColumn(col)) {
    cell.bitmap = nullptr;
    return;
  }
  if (cell.text == kEmptyText) {
    // A new row's cell: nothing is replaced.
    if (text[0] == '\0') return;
    size_t length = 0;
    cell.text = StoreText(text, &length);
    cell.length = static_cast<uint32_t>(length);
    return;
  }
  if (text[0] == '\0') {
    DropText(cell, col);
    CompactTextsIfStale();
    return;
  }
  {
    // Over the old text while the new one fits it. A source inside the old text is a part of it
    // that starts at or after its start, so copying forward reads each byte before writing it;
    // a text that does not fit is no part of it and is read again whole below.
    char* place = const_cast<char*>(cell.text);
    const size_t old = cell.length;
    for (size_t n = 0; n <= old; ++n) {
      const char c = text[n];
      place[n] = c;
      if (c == '\0') {
        m_liveTextBytes -= old - n;
        m_staleTextBytes += old - n;
        cell.length = static_cast<uint32_t>(n);
        CompactTextsIfStale();
        return;
      }
    }
    place[old] = '\0';
  }
  size_t length = 0;
  const char* stored = StoreText(text, &length);
  DropText(cell, col);
  cell.text = stored;
  cell.length = static_cast<uint32_t>(length);
  CompactTextsIfStale();
}

void ListRows::SetBitmap(int row, int col, IBitmap* bitmap) {
  Cell& cell = CellOf(row, col);
  DropText(cell, col);
  cell.value = 0;
  if (IsBitmapColumn(col)) cell.bitmap = bitmap;
  CompactTextsIfStale();
}

void ListRows::SetValueOnly(int row, int col, int value) {
  Cell& cell = CellOf(row, col);
  DropText(cell, col);
  cell.value = value;
  CompactTextsIfStale();
}

void ListRows::CompactTextsIfStale() {
  if (m_staleTextBytes <= kStaleTextFloor || m_staleTextBytes <= m_liveTextBytes) return;
  std::vector<TextBlock> old;
  old.swap(m_textBlocks);
  RewindTexts();
  m_liveTextBytes = 0;
  m_staleTextBytes = 0;
  const uint32_t slots = static_cast<uint32_t>(m_order.size());
  for (uint32_t slot = 0; slot < slots; ++slot) {
    for (int col = 0; col < m_columns; ++col) {
      Cell& cell = CellAt(slot, col);
      if (IsBitmapColumn(col) || cell.text == kEmptyText) continue;
      cell.text = StoreText(cell.text, cell.length);
    }
  }
}

void ListRows::Sort(int col, ListSortKind kind, bool ascending) {
  const int count = Count();
  if (count < 2 || col < 0 || col >= m_columns) return;
  if (kind != ListSortKind::kText || IsBitmapColumn(col)) {
    // Values: the key in the high half (complemented for descending), the slot in the low half.
    m_valueEntries.resize(static_cast<size_t>(count));
    uint64_t* entries = m_valueEntries.data();
    const uint64_t flip = ascending ? 0u : 0xFFFFFFFFu;
    for (int row = 0; row < count; ++row) {
      const uint32_t slot = m_order[row];
      const uint64_t key = ListValueKey(CellAt(slot, col).value, kind) ^ flip;
      entries[row] = key << 32 | slot;
    }
    RadixSortByHighHalf(entries, count, m_radixScratch);
    for (int row = 0; row < count; ++row) m_order[row] = static_cast<uint32_t>(entries[row]);
    return;
  }
  m_sortEntries.resize(static_cast<size_t>(count));
  ListSortEntry* entries = m_sortEntries.data();
  for (int row = 0; row < count; ++row) {
    const uint32_t slot = m_order[row];
    const Cell& cell = CellAt(slot, col);
    entries[row] = ListSortEntry{ListTextKey(cell.text, cell.length), slot};
  }
  auto before = [this, col](const ListSortEntry& a, const ListSortEntry& b) {
    if (a.key != b.key) return a.key < b.key;
    const Cell& x = CellAt(a.slot, col);
    const Cell& y = CellAt(b.slot, col);
    return CompareListText(x.text, x.length, y.text, y.length) < 0;
  };
  if (ascending) {
    IntroSort(entries, count, before);
  } else {
    IntroSort(entries, count,
              [&before](const ListSortEntry& a, const ListSortEntry& b) { return before(b, a); });
  }
  for (int row = 0; row < count; ++row) m_order[row] = entries[row].slot;
}
