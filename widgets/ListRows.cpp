#include "widgets/ListRows.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace {

// Replaced texts are copied away once they outweigh the texts in use and this many bytes.
constexpr size_t kStaleTextFloor = 64 * 1024;

// The bytes a stored text takes before its own: its length.
size_t LengthBytes(size_t length) { return length < 255 ? 1 : 5; }

}  // namespace

void ListRows::Reset(const std::vector<bool>& bitmapColumns) {
  m_columns = static_cast<int>(bitmapColumns.size());
  m_bitmapColumns.assign(bitmapColumns.begin(), bitmapColumns.end());
  m_valueBlocks.clear();  // blocks are sized by the column count
  m_refBlocks.clear();
  m_order.clear();
  m_special.clear();
  Clear();
}

void ListRows::Clear() {
  m_order.clear();
  m_special.clear();
  m_bitmaps.clear();
  m_bitmapRefs.clear();
  RewindTexts();
  m_liveTextBytes = 0;
  m_staleTextBytes = 0;
}

ListRows::Ref& ListRows::MakeRef(uint32_t slot, int col) {
  std::unique_ptr<Ref[]>& refs =
      m_refBlocks[static_cast<size_t>(slot / kRowsPerBlock) * m_columns + col];
  if (!refs) refs.reset(new Ref[kRowsPerBlock]());
  return refs[slot % kRowsPerBlock];
}

void ListRows::PutRef(uint32_t slot, int col, Ref ref) {
  if (Ref* refs = RefsOf(slot, col)) {
    refs[slot % kRowsPerBlock] = ref;
  } else if (ref != 0) {
    MakeRef(slot, col) = ref;
  }
}

ListRows::Ref ListRows::BitmapRef(IBitmap* bitmap) {
  if (bitmap == nullptr) return 0;
  const auto known = m_bitmapRefs.find(bitmap);
  if (known != m_bitmapRefs.end()) return known->second;
  m_bitmaps.push_back(bitmap);
  const Ref ref = static_cast<Ref>(m_bitmaps.size());
  m_bitmapRefs.emplace(bitmap, ref);
  return ref;
}

void ListRows::EmptySlot(uint32_t slot) {
  for (int col = 0; col < m_columns; ++col) {
    ValueAt(slot, col) = 0;
    if (Ref* refs = RefsOf(slot, col)) refs[slot % kRowsPerBlock] = 0;
  }
}

uint32_t ListRows::AddSlot(int index) {
  const uint32_t slot = static_cast<uint32_t>(m_order.size());
  if (slot / kRowsPerBlock >= m_valueBlocks.size()) {
    m_valueBlocks.emplace_back(new int32_t[static_cast<size_t>(kRowsPerBlock) * m_columns]);
    m_refBlocks.resize(m_valueBlocks.size() * static_cast<size_t>(m_columns));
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
  // The row's places, taken once: storing a text writes bytes the compiler cannot tell apart
  // from the members.
  const size_t at = slot % kRowsPerBlock;
  int32_t* const cellValues = m_valueBlocks[slot / kRowsPerBlock].get() + at;
  std::unique_ptr<Ref[]>* const refs =
      m_refBlocks.data() + static_cast<size_t>(slot / kRowsPerBlock) * m_columns;
  const int columnCount = m_columns;
  for (int col = 0; col < columnCount; ++col) {
    int32_t value = 0;
    Ref ref = 0;
    if (!IsBitmapColumn(col) && col < count && col < 32 && ((columns >> col) & 1u) != 0 &&
        texts[col].data() != nullptr) {
      value = values[col];
      const size_t length = texts[col].size();
      if (length > 0) {
        assert(std::memchr(texts[col].data(), 0, length) == nullptr);  // the caller's promise
        ref = StoreText(texts[col].data(), length);
      }
    }
    cellValues[col * kRowsPerBlock] = value;
    if (refs[col]) {
      refs[col][at] = ref;
    } else if (ref != 0) {
      refs[col].reset(new Ref[kRowsPerBlock]());
      refs[col][at] = ref;
    }
  }
  return true;
}

namespace {

// A list's texts are short: compared in place rather than through a library call.
bool SameBytes(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

void ListRows::RewriteRow(int row, const std::string_view* texts, const int* values, int count,
                          uint32_t columns, bool special) {
  const uint32_t slot = m_order[row];
  m_special[slot] = special ? 1 : 0;
  const size_t at = slot % kRowsPerBlock;
  int32_t* const cellValues = m_valueBlocks[slot / kRowsPerBlock].get() + at;
  const std::unique_ptr<Ref[]>* const refs =
      m_refBlocks.data() + static_cast<size_t>(slot / kRowsPerBlock) * m_columns;
  const int columnCount = std::min(count, m_columns);
  for (int col = 0; col < columnCount; ++col) {
    const Ref old = refs[col] ? refs[col][at] : 0;
    if (IsBitmapColumn(col) || col >= 32 || ((columns >> col) & 1u) == 0 ||
        texts[col].data() == nullptr) {
      cellValues[col * kRowsPerBlock] = 0;
      if (old != 0) DropText(slot, col);
      continue;
    }
    cellValues[col * kRowsPerBlock] = values[col];
    const size_t length = texts[col].size();
    assert(std::memchr(texts[col].data(), 0, length) == nullptr);  // the caller's promise
    // A refresh mostly brings the same texts: they stay where they are.
    if (old == 0 ? length == 0
                 : LengthAt(old) == length && SameBytes(TextAt(old), texts[col].data(), length))
      continue;
    SetText(row, col, texts[col].data(), length, values[col]);
  }
  CompactTextsIfStale();
}

void ListRows::Erase(int row) {
  const uint32_t slot = m_order[row];
  for (int col = 0; col < m_columns; ++col) DropText(slot, col);
  m_order.erase(m_order.begin() + row);
  // The last slot moves into the freed one, so the slots stay 0 .. count - 1.
  const uint32_t last = static_cast<uint32_t>(m_order.size());
  if (slot != last) {
    for (int col = 0; col < m_columns; ++col) {
      ValueAt(slot, col) = ValueAt(last, col);
      PutRef(slot, col, RefAt(last, col));
    }
    m_special[slot] = m_special[last];
    *std::find(m_order.begin(), m_order.end(), last) = slot;
  }
  m_special.pop_back();
  CompactTextsIfStale();
}

void ListRows::DropText(uint32_t slot, int col) {
  Ref* refs = RefsOf(slot, col);
  if (refs == nullptr) return;
  Ref& ref = refs[slot % kRowsPerBlock];
  if (ref != 0 && !IsBitmapColumn(col)) {
    const size_t length = LengthAt(ref);
    m_liveTextBytes -= length + 1;
    m_staleTextBytes += length + 1;
  }
  ref = 0;
}

void ListRows::RewriteLength(Ref ref, size_t length) {
  char* at = StoredAt(m_textBlocks, ref);
  if (static_cast<uint8_t>(*at) == kLongLength) {
    const uint32_t stored = static_cast<uint32_t>(length);
    std::memcpy(at + 1, &stored, 4);
  } else {
    *at = static_cast<char>(length);
  }
}

void ListRows::RewindTexts() {
  m_textBlock = 0;
  m_textUsed = 1;
}

size_t ListRows::TextRoom() const {
  if (m_textBlock >= m_textBlocks.size() || m_textUsed >= kTextBlockSize) return 0;
  return m_textBlocks[m_textBlock].size - m_textUsed;
}

bool ListRows::NextTextBlock(size_t need) {
  size_t next = m_textBlock < m_textBlocks.size() ? m_textBlock + 1 : m_textBlock;
  while (next < m_textBlocks.size() && m_textBlocks[next].size < need + (next == 0 ? 1 : 0)) {
    ++next;
  }
  if (next >= m_textBlocks.size()) {
    next = m_textBlocks.size();
    const size_t size = std::max(kTextBlockSize, need + (next == 0 ? 1 : 0));
    const size_t numbers = (size + kTextBlockSize - 1) / kTextBlockSize;
    // References are 32-bit: block numbers end at 4 GB of them (counted in 64 bits, which a
    // 32-bit size_t cannot hold).
    constexpr uint64_t kReferenceSpace = uint64_t{std::numeric_limits<Ref>::max()} + 1;
    constexpr size_t limit = static_cast<size_t>(kReferenceSpace / kTextBlockSize);
    if (numbers > limit || next > limit - numbers) return false;
    TextBlock block;
    block.size = size;
    block.bytes.reset(new char[size]);
    m_textBlocks.push_back(std::move(block));
    m_textBlocks.resize(next + numbers);
  }
  m_textBlock = next;
  m_textUsed = next == 0 ? 1 : 0;
  return true;
}

ListRows::Ref ListRows::StoreText(const char* text, size_t length) {
  const size_t need = LengthBytes(length) + length + 1;
  if (TextRoom() < need && !NextTextBlock(need)) return 0;
  const Ref ref = CursorRef();
  char* at = m_textBlocks[m_textBlock].bytes.get() + m_textUsed;
  if (length < kLongLength) {
    *at++ = static_cast<char>(length);
  } else {
    *at++ = static_cast<char>(kLongLength);
    const uint32_t stored = static_cast<uint32_t>(length);
    std::memcpy(at, &stored, 4);
    at += 4;
  }
  // Short texts (most list texts) are two overlapping moves of a fixed size, all within the
  // text. Blocks never move, so a text of another cell may be the source.
  if (length >= 8 && length <= 16) {
    uint64_t head;
    uint64_t tail;
    std::memcpy(&head, text, 8);
    std::memcpy(&tail, text + length - 8, 8);
    std::memcpy(at, &head, 8);
    std::memcpy(at + length - 8, &tail, 8);
  } else if (length >= 4 && length < 8) {
    uint32_t head;
    uint32_t tail;
    std::memcpy(&head, text, 4);
    std::memcpy(&tail, text + length - 4, 4);
    std::memcpy(at, &head, 4);
    std::memcpy(at + length - 4, &tail, 4);
  } else if (length < 4) {
    for (size_t i = 0; i < length; ++i) at[i] = text[i];
  } else {
    std::memcpy(at, text, length);
  }
  at[length] = '\0';
  m_textUsed += need;
  m_liveTextBytes += length + 1;
  return ref;
}

ListRows::Ref ListRows::StoreText(const char* text, size_t* length) {
  // List texts are short: copying while looking for the zero byte reads each byte once, behind a
  // one-byte length. A text that does not fit what is left of the store, or is long, is measured
  // and placed as a whole.
  const size_t room = std::min<size_t>(TextRoom(), kLongLength + 1);
  if (room > 1) {
    char* at = m_textBlocks[m_textBlock].bytes.get() + m_textUsed;
    for (size_t n = 0; n + 1 < room; ++n) {
      const char c = text[n];
      at[n + 1] = c;
      if (c == '\0') {
        at[0] = static_cast<char>(n);
        const Ref ref = CursorRef();
        m_textUsed += n + 2;
        m_liveTextBytes += n + 1;
        *length = n;
        return ref;
      }
    }
  }
  *length = std::strlen(text);
  const Ref ref = StoreText(text, *length);
  if (ref == 0) *length = 0;
  return ref;
}

void ListRows::PlaceText(uint32_t slot, int col, const char* text, size_t length) {
  const Ref stored = StoreText(text, length);
  DropText(slot, col);
  PutRef(slot, col, stored);
  CompactTextsIfStale();
}

void ListRows::SetText(int row, int col, const char* text, size_t length, int value) {
  const uint32_t slot = m_order[row];
  ValueAt(slot, col) = value;
  if (IsBitmapColumn(col)) {
    PutRef(slot, col, 0);
    return;
  }
  const Ref old = RefAt(slot, col);
  if (length == 0) {
    DropText(slot, col);
    CompactTextsIfStale();
    return;
  }
  const size_t oldLength = LengthOfRef(old);
  if (old != 0 && length <= oldLength) {
    // Over the old text (the new one may be part of it).
    char* place = const_cast<char*>(TextAt(old));
    std::memmove(place, text, length);
    place[length] = '\0';
    RewriteLength(old, length);
    m_liveTextBytes -= oldLength - length;
    m_staleTextBytes += oldLength - length;
    CompactTextsIfStale();
    return;
  }
  PlaceText(slot, col, text, length);
}

void ListRows::SetText(int row, int col, const char* text, int value) {
  const uint32_t slot = m_order[row];
  ValueAt(slot, col) = value;
  if (IsBitmapColumn(col)) {
    PutRef(slot, col, 0);
    return;
  }
  const Ref old = RefAt(slot, col);
  if (old == 0) {
    // A new row's cell: nothing is replaced.
    if (text[0] == '\0') return;
    size_t length = 0;
    const Ref stored = StoreText(text, &length);
    PutRef(slot, col, stored);
    return;
  }
  if (text[0] == '\0') {
    DropText(slot, col);
    CompactTextsIfStale();
    return;
  }
  {
    // Over the old text while the new one fits it. A source inside the old text is a part of it
    // that starts at or after its start, so copying forward reads each byte before writing it;
    // a text that does not fit is no part of it and is read again whole below.
    char* place = const_cast<char*>(TextAt(old));
    const size_t oldLength = LengthAt(old);
    for (size_t n = 0; n <= oldLength; ++n) {
      const char c = text[n];
      place[n] = c;
      if (c == '\0') {
        RewriteLength(old, n);
        m_liveTextBytes -= oldLength - n;
        m_staleTextBytes += oldLength - n;
        CompactTextsIfStale();
        return;
      }
    }
    place[oldLength] = '\0';
  }
  PlaceText(slot, col, text, std::strlen(text));
}

void ListRows::SetBitmap(int row, int col, IBitmap* bitmap) {
  const uint32_t slot = m_order[row];
  DropText(slot, col);
  ValueAt(slot, col) = 0;
  if (IsBitmapColumn(col)) PutRef(slot, col, BitmapRef(bitmap));
  CompactTextsIfStale();
}

void ListRows::SetValueOnly(int row, int col, int value) {
  const uint32_t slot = m_order[row];
  DropText(slot, col);
  ValueAt(slot, col) = value;
  CompactTextsIfStale();
}

void ListRows::Values(int row, int first, int count, int* values) const {
  const uint32_t slot = m_order[row];
  const int32_t* const cellValues = &ValueAt(slot, 0);
  for (int i = 0; i < count; ++i) values[i] = cellValues[(first + i) * kRowsPerBlock];
}

void ListRows::SetValuesOnly(int row, int first, const int* values, int count) {
  const uint32_t slot = m_order[row];
  int32_t* const cellValues = &ValueAt(slot, 0);
  for (int i = 0; i < count; ++i) {
    DropText(slot, first + i);
    cellValues[(first + i) * kRowsPerBlock] = values[i];
  }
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
      Ref* refs = IsBitmapColumn(col) ? nullptr : RefsOf(slot, col);
      if (refs == nullptr || refs[slot % kRowsPerBlock] == 0) continue;
      Ref& ref = refs[slot % kRowsPerBlock];
      const char* at = StoredAt(old, ref);
      size_t length = static_cast<uint8_t>(*at);
      const char* text = at + 1;
      if (length == kLongLength) {
        uint32_t stored;
        std::memcpy(&stored, at + 1, 4);
        length = stored;
        text = at + 5;
      }
      ref = StoreText(text, length);
    }
  }
}

void ListRows::Sort(int col, ListSortKind kind, bool ascending) {
  const int count = Count();
  if (count < 2 || col < 0 || col >= m_columns) return;
  // The scratch lives for one sort: a list sorted once in a while holds no room for the next.
  if (kind != ListSortKind::kText || IsBitmapColumn(col)) {
    // Values: the key in the high half (complemented for descending), the slot in the low half.
    std::vector<uint64_t> valueEntries(static_cast<size_t>(count));
    std::vector<uint64_t> radixScratch;
    uint64_t* entries = valueEntries.data();
    const uint64_t flip = ascending ? 0u : 0xFFFFFFFFu;
    for (int row = 0; row < count; ++row) {
      const uint32_t slot = m_order[row];
      const uint64_t key = ListValueKey(ValueAt(slot, col), kind) ^ flip;
      entries[row] = key << 32 | slot;
    }
    RadixSortByHighHalf(entries, count, radixScratch);
    for (int row = 0; row < count; ++row) m_order[row] = static_cast<uint32_t>(entries[row]);
    return;
  }
  std::vector<ListSortEntry> sortEntries(static_cast<size_t>(count));
  ListSortEntry* entries = sortEntries.data();
  for (int row = 0; row < count; ++row) {
    const uint32_t slot = m_order[row];
    const Ref ref = RefAt(slot, col);
    entries[row] = ListSortEntry{ListTextKey(TextOfRef(ref), LengthOfRef(ref)), slot};
  }
  auto before = [this, col](const ListSortEntry& a, const ListSortEntry& b) {
    if (a.key != b.key) return a.key < b.key;
    const Ref x = RefAt(a.slot, col);
    const Ref y = RefAt(b.slot, col);
    return CompareListText(TextOfRef(x), LengthOfRef(x), TextOfRef(y), LengthOfRef(y)) < 0;
  };
  if (ascending) {
    IntroSort(entries, count, before);
  } else {
    IntroSort(entries, count,
              [&before](const ListSortEntry& a, const ListSortEntry& b) { return before(b, a); });
  }
  for (int row = 0; row < count; ++row) m_order[row] = entries[row].slot;
}
