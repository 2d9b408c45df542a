// The probe behind KH_SLOT_AFTER (tests/abi/Slots.inc): a class's own virtual operations follow the
// table of its primary base, so the first operation a class derived from Base adds takes the slot
// just past Base's table.
#pragma once

template <class Base>
struct KhProbe : Base {
  virtual void KhProbeEnd() {}
};
