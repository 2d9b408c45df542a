// The list control's rows: every cell in blocks of rows, every text in blocks of bytes, both
// owned by the rows and reused after a clear, and the order in which the rows are shown.
//
// A row lives in a slot (slots 0 .. count - 1, in blocks of kRowsPerBlock rows of one cell per
// column, stored column by column); the order maps each shown row to its slot, so inserting moves
// only slot numbers and sorting reorders only them. Removing a row moves the last slot's cells into
// its slot. A text is copied once into the current text block, zero-terminated; a new text no
// longer than the old one is written over it. Texts replaced or removed are counted, and when they
// outweigh the texts in use (and 64 KB) the texts are copied afresh into new blocks. Clearing keeps
// every block for the next rows: no cell and no text is allocated or freed on its own.
//
// A text pointer stays valid until the rows next change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "widgets/ListSort.h"

class IBitmap;

class ListRows {
 public:
  static constexpr int kRowsPerBlock = 256;
  static constexpr size_t kTextBlockSize = 32 * 1024;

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

  // Rows and columns are the caller's to check.
  const char* Text(int row, int col) const {
    return IsBitmapColumn(col) ? "" : CellOf(row, col).text;
  }
  size_t TextLength(int row, int col) const {
    return IsBitmapColumn(col) ? 0 : CellOf(row, col).length;
  }
  int Value(int row, int col) const { return CellOf(row, col).value; }
  IBitmap* Bitmap(int row, int col) const {
    return IsBitmapColumn(col) ? CellOf(row, col).bitmap : nullptr;
  }
  bool Special(int row) const { return m_special[m_order[row]] != 0; }

  // The cell holds only (text, value): length bytes of text (no zero byte among them), or a
  // zero-terminated text (copied as it is measured).
  void SetText(int row, int col, const char* text, size_t length, int value);
  void SetText(int row, int col, const char* text, int value);
  // The cell holds only the bitmap (bitmap columns) or only the value (text emptied).
  void SetBitmap(int row, int col, IBitmap* bitmap);
  void SetValueOnly(int row, int col, int value);
  void SetValue(int row, int col, int value) { CellOf(row, col).value = value; }
  void SetSpecial(int row, bool special) { m_special[m_order[row]] = special ? 1 : 0; }

  // Reorders the rows by one column: texts with the introsort, values with the radix sort (see
  // ListSort.h); equal cells end in no order the list promises.
  void Sort(int col, ListSortKind kind, bool ascending);

  // Bytes of text in use, and bytes of replaced texts not yet given back (for the tests).
  size_t LiveTextBytes() const { return m_liveTextBytes; }
  size_t StaleTextBytes() const { return m_staleTextBytes; }

 private:
  struct Cell {
    union {
      const char* text;  // text columns: zero-terminated, in a text block or the empty text
      IBitmap* bitmap;   // bitmap columns; belongs to the caller
    };
    uint32_t length;
    int32_t value;
  };

  struct TextBlock {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
  };

  bool IsBitmapColumn(int col) const { return m_bitmapColumns[col] != 0; }
  // A block holds its rows' cells column by column, so a sort reads one column's cells in a run.
  Cell& CellAt(uint32_t slot, int col) const {
    return m_cellBlocks[slot / kRowsPerBlock][col * kRowsPerBlock + slot % kRowsPerBlock];
  }
  const Cell& CellOf(int row, int col) const { return CellAt(m_order[row], col); }
  Cell& CellOf(int row, int col) { return CellAt(m_order[row], col); }
  void EmptySlot(uint32_t slot);
  // Places a new slot's row at index (as Insert) and answers the slot.
  uint32_t AddSlot(int index);
  // Counts the cell's text as replaced and empties it.
  void DropText(Cell& cell, int col);
  // A copy of length bytes of text and a zero byte in the text blocks.
  const char* StoreText(const char* text, size_t length);
  // The same for a zero-terminated text; *length is set to its length.
  const char* StoreText(const char* text, size_t* length);
  // Moves the text cursor to the next block with room for need bytes (its zero byte included),
  // made when none has room.
  void NextTextBlock(size_t need);
  // Puts the text cursor at the start of the first block (none: no room at all).
  void RewindTexts();
  void CompactTextsIfStale();

  int m_columns = 0;
  std::vector<uint8_t> m_bitmapColumns;
  std::vector<std::unique_ptr<Cell[]>> m_cellBlocks;
  std::vector<uint32_t> m_order;             // shown row -> slot
  std::vector<uint8_t> m_special;            // by slot
  std::vector<TextBlock> m_textBlocks;       // those after the cursor's block are unused
  size_t m_currentTextBlock = 0;             // the cursor's block
  char* m_textCursor = nullptr;              // where the next text goes
  char* m_textLimit = nullptr;               // the end of the cursor's block
  size_t m_liveTextBytes = 0;                // texts of the cells, zero bytes included
  size_t m_staleTextBytes = 0;               // replaced and removed texts still in the blocks
  std::vector<ListSortEntry> m_sortEntries;  // text sorts, kept between sorts
  std::vector<uint64_t> m_valueEntries;      // value sorts: key << 32 | slot, kept between sorts
  std::vector<uint64_t> m_radixScratch;      // the value sort's second buffer
};
