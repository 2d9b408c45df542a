// XItemGeometry: where a control draws the parts of itself that are not windows (the rows, cells
// and header cells of a list, the items of a menu), so that hosts and tests reach them as the
// player does, by their place on the screen, without knowing the control's class. A window with
// such items answers dynamic_cast<XItemGeometry*>(window); the places it gives are the ones the
// control itself draws and hit-tests with.
//
// The type's identity lives in the toolkit library (its destructor is defined there), so the cast
// works for the controls of a module that the host loaded at run time.
#pragma once

#include "host/trellis/TrellisApi.h"

// The kinds of item.
enum class XItemKind : int {
  kRow = 0,         // a body row of a list; index = row
  kHeaderCell = 1,  // a header cell of a list; index = column
  kCell = 2,        // a body cell of a list; index = row, column = column
  kMenuItem = 3,    // an item of a menu; index = item, in script order
};

class TRELLIS_API XItemGeometry {
 public:
  // How many items of the kind the control holds: rows; columns (for header cells and for the
  // cells of a row); menu items. 0 for a kind the control does not have.
  virtual int GetItemCountOf(XItemKind kind) const = 0;
  // The items of the kind drawn now are [*first, *first + *count): for a list's rows and cells
  // the rows in view from the scroll position; for header cells the columns that start inside
  // the body; for menu items every item.
  virtual void GetShownItems(XItemKind kind, int* first, int* count) const = 0;
  // The rectangle (screen pixels, right and bottom exclusive) where the item is drawn; a press
  // inside it is a press on that item (what the item then does is the control's: a disabled
  // menu item does nothing). A row and a menu item span the control's body; a cell is its click
  // target (a text cell whole, an image cell its image with a margin). column is read for cells
  // only. False, with *rect unchanged, for an item that is not drawn now.
  virtual bool GetItemPlace(XItemKind kind, int index, int column, RECT* rect) const = 0;
  // The text drawn for the item: a row's cell of that column (-1: the key column), a header's
  // caption, a menu item's caption. Null when there is none; valid until the control changes.
  virtual const char* GetItemLabel(XItemKind kind, int index, int column) const = 0;
  // The owner's number for the item: a menu item's id, a row's key value; -1 when there is none.
  virtual int GetItemKey(XItemKind kind, int index) const = 0;
  // The item the control marks as chosen now: a list's selected row (for kRow and kCell), a
  // menu's highlighted item (kMenuItem); -1 when none is, and for a kind the control does not
  // mark. Not pure, so a control that marks nothing need not answer it.
  virtual int GetSelectedItem(XItemKind kind) const;

 protected:
  // Not deleted through this interface. Defined in the toolkit library (see above).
  virtual ~XItemGeometry();
};
