// The list control's rows: every cell in blocks of rows, every text in blocks of bytes, both
// owned by the rows and reused after a clear, and the order in which the rows are shown.
//
// A row lives in a slot (slots 0 .. count - 1, in blocks of kRowsPerBlock rows, stored column by
// column); the order maps each shown row to its slot, so inserting moves only slot numbers and
// sorting reorders only them. Removing a row moves the last slot's cells into its slot. A cell is
// a 32-bit value and a 32-bit reference (where its text stands, counted in text blocks of
// kTextBlockSize bytes, or a bitmap's number); a column's references in a block are made only
// when one of its cells there first holds a text or a bitmap, so a column of values alone costs
// 4 bytes a row. A text is copied once into the current text block behind its length,
// zero-terminated; blocks never move; a new text no longer than the old one is written over it.
// Texts replaced or removed are counted, and when they outweigh the texts in use (and 64 KB) the
// texts are copied afresh into new blocks. Clearing keeps every block for the next rows: no cell
// and no text is allocated or freed on its own.
//
// A text pointer stays valid until the rows next change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "widgets/ListSort.h"

class IBitmap;

class ListRows {
 public:
  static constexpr int kRowsPerBlock = 256;
  static constexpr size_t kTextBlockSize = 32 * 1024;  // the text store's first size

  // The columns: for each, whether its cells hold a bitmap instead of a text. Removes every row.
  void Reset(const std::vector<bool>& bitmapColumns);
  // Removes every row; the blocks stay for the next rows.
  void Clear();

  int Count() const { return static_cast<int>(m_order.size()); }
  int Columns() const { return m_columns; }

  // A row of empty cells (text "", value 0, no bitmap, not special) before row index
  // (0 <= index <= Count()); answers false when there are no columns.
  bool Insert(int index);
  // A row filled at once: for each column below count whose bit is set in columns and whose text
  // has data (its bytes, no zero byte among them), the cell (texts[col], values[col]); every
  // other cell empty. Before index as Insert.
  bool InsertRow(int index, const std::string_view* texts, const int* values, int count,
                 uint32_t columns, bool special);
  void Erase(int row);
  // The row's cells below count made anew as InsertRow makes a new row's, in its slot (texts no
  // longer than the ones there are written over them); the cells from count on stay.
  void RewriteRow(int row, const std::string_view* texts, const int* values, int count,
                  uint32_t columns, bool special);

  // Rows and columns are the caller's to check.
  const char* Text(int row, int col) const {
    return IsBitmapColumn(col) ? "" : TextOfRef(RefAt(m_order[row], col));
  }
  size_t TextLength(int row, int col) const {
    return IsBitmapColumn(col) ? 0 : LengthOfRef(RefAt(m_order[row], col));
  }
  int Value(int row, int col) const { return ValueOf(row, col); }
  IBitmap* Bitmap(int row, int col) const {
    if (!IsBitmapColumn(col)) return nullptr;
    const Ref ref = RefAt(m_order[row], col);
    return ref ? m_bitmaps[ref - 1] : nullptr;
  }
  bool Special(int row) const { return m_special[m_order[row]] != 0; }

  // The cell holds only (text, value): length bytes of text (no zero byte among them), or a
  // zero-terminated text (copied as it is measured).
  void SetText(int row, int col, const char* text, size_t length, int value);
  void SetText(int row, int col, const char* text, int value);
  // The cell holds only the bitmap (bitmap columns) or only the value (text emptied).
  void SetBitmap(int row, int col, IBitmap* bitmap);
  void SetValueOnly(int row, int col, int value);
  // Values of columns first .. first + count - 1 (the caller's to check) read, or set as
  // SetValueOnly does, in one go.
  void Values(int row, int first, int count, int* values) const;
  void SetValuesOnly(int row, int first, const int* values, int count);
  void SetValue(int row, int col, int value) { ValueOf(row, col) = value; }
  void SetSpecial(int row, bool special) { m_special[m_order[row]] = special ? 1 : 0; }

  // Reorders the rows by one column: texts with the introsort, values with the radix sort (see
  // ListSort.h); equal cells end in no order the list promises. The scratch is given back.
  void Sort(int col, ListSortKind kind, bool ascending);

  // Bytes of text in use, and bytes of replaced texts not yet given back (for the tests).
  size_t LiveTextBytes() const { return m_liveTextBytes; }
  size_t StaleTextBytes() const { return m_staleTextBytes; }

 private:
  // 0: the empty text, or no bitmap.
  using Ref = uint32_t;

  bool IsBitmapColumn(int col) const { return m_bitmapColumns[col] != 0; }
  // A block holds its rows' cells column by column, so a sort reads one column's cells in a run.
  int32_t& ValueAt(uint32_t slot, int col) const {
    return m_valueBlocks[slot / kRowsPerBlock][col * kRowsPerBlock + slot % kRowsPerBlock];
  }
  int32_t& ValueOf(int row, int col) const { return ValueAt(m_order[row], col); }
  // The column's references in the slot's block; null while none of its cells there held one.
  Ref* RefsOf(uint32_t slot, int col) const {
    return m_refBlocks[static_cast<size_t>(slot / kRowsPerBlock) * m_columns + col].get();
  }
  Ref RefAt(uint32_t slot, int col) const {
    const Ref* refs = RefsOf(slot, col);
    return refs ? refs[slot % kRowsPerBlock] : 0;
  }
  // The reference's place, its block's references made (all empty) if need be.
  Ref& MakeRef(uint32_t slot, int col);
  // Sets the reference where it differs; an empty one needs no block of references.
  void PutRef(uint32_t slot, int col, Ref ref);

  // A stored text: its length sits before it, in one byte below 255, else 255 and 4 bytes.
  static constexpr uint8_t kLongLength = 255;
  struct TextBlock {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;  // 0: a number taken by the longer block before it
  };
  // Where the reference's length stands (kTextBlockSize bytes of references to a block number;
  // a text starts within its block's first kTextBlockSize bytes, a longer block's rest is its).
  static char* StoredAt(const std::vector<TextBlock>& blocks, Ref ref) {
    return blocks[ref / kTextBlockSize].bytes.get() + ref % kTextBlockSize;
  }
  const char* TextAt(Ref ref) const {
    const char* at = StoredAt(m_textBlocks, ref);
    return at + (static_cast<uint8_t>(*at) == kLongLength ? 5 : 1);
  }
  size_t LengthAt(Ref ref) const {
    const char* at = StoredAt(m_textBlocks, ref);
    if (static_cast<uint8_t>(*at) != kLongLength) return static_cast<uint8_t>(*at);
    uint32_t length;
    std::memcpy(&length, at + 1, 4);
    return length;
  }
  // Writes a length no greater than the one stored there, in the form already there.
  void RewriteLength(Ref ref, size_t length);
  const char* TextOfRef(Ref ref) const { return ref ? TextAt(ref) : ""; }
  size_t LengthOfRef(Ref ref) const { return ref ? LengthAt(ref) : 0; }

  Ref BitmapRef(IBitmap* bitmap);
  void EmptySlot(uint32_t slot);
  // Places a new slot's row at index (as Insert) and answers the slot.
  uint32_t AddSlot(int index);
  // Counts the cell's text as replaced and empties it.
  void DropText(uint32_t slot, int col);
  // A copy of length bytes of text behind its length and before a zero byte; 0 when the store
  // cannot grow that far.
  Ref StoreText(const char* text, size_t length);
  // The same for a zero-terminated text; *length is set to its length.
  Ref StoreText(const char* text, size_t* length);
  // Moves the text cursor to the next block with room for need bytes, made when none has room;
  // false when the references cannot reach another block.
  bool NextTextBlock(size_t need);
  // Puts the text cursor at the start of the first block.
  void RewindTexts();
  size_t TextRoom() const;
  Ref CursorRef() const { return static_cast<Ref>(m_textBlock * kTextBlockSize + m_textUsed); }
  void CompactTextsIfStale();
  // Stores the text anew for the slot's cell at col, its old text counted as replaced.
  void PlaceText(uint32_t slot, int col, const char* text, size_t length);

  int m_columns = 0;
  std::vector<uint8_t> m_bitmapColumns;
  std::vector<std::unique_ptr<int32_t[]>> m_valueBlocks;
  std::vector<std::unique_ptr<Ref[]>> m_refBlocks;  // block * columns + column
  std::vector<uint32_t> m_order;                    // shown row -> slot
  std::vector<uint8_t> m_special;                   // by slot
  std::vector<IBitmap*> m_bitmaps;                  // bitmap reference - 1 -> bitmap
  std::unordered_map<IBitmap*, Ref> m_bitmapRefs;
  std::vector<TextBlock> m_textBlocks;  // those after the cursor's block are unused
  size_t m_textBlock = 0;               // the cursor's block
  size_t m_textUsed = 1;                // bytes used in it (reference 0 is no text's)
  size_t m_liveTextBytes = 0;           // texts of the cells, zero bytes included
  size_t m_staleTextBytes = 0;          // replaced and removed texts still in the store
};
