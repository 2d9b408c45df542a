// Interfaces shared with the game client keep every numbered operation at its fixed slot of the
// table of virtual operations. Slots without an operation of ours are filled with reserved ones so
// that a client compiled from the same tables can call in, and be called, at the right place.
#pragma once

#define KH_RESERVED_SLOT(n) \
  virtual void reservedSlot##n() {}
