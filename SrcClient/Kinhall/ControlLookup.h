// Looking up a window's controls by id, with the kind the window expects.
#pragma once

#include "host/trellis/XWindow.h"

// The descendant of root with that id when it is a T, else null.
template <class T>
T* FindControl(XWindow* root, int id) {
  return root ? dynamic_cast<T*>(root->FindWindowByID(id)) : nullptr;
}
