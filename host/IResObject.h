// A node of a script file: a window description, an icon range, a control.
//
// Nodes belong to the script file that handed them out (the host's script loader); callers never
// free them. Texts are GBK and stay valid as long as the script file is open.
#pragma once

#include "host/Slots.h"

class IResObject {
 public:
  virtual const char* GetName() = 0;            // 0: the node's name (its element tag); never null
  virtual int GetID() = 0;                      // 1: the "id" property, 0 when absent
  virtual int GetChildCount() = 0;              // 2
  virtual IResObject* GetChild(int index) = 0;  // 3: null outside 0 .. count - 1
  // 4: a text property, null when absent.
  virtual const char* GetPropertyString(const char* name) = 0;
  // 5: an integer-array property ("255,245,200"). Copies at most count values into out and answers
  // how many values the property has (0 when absent); a null out only counts.
  virtual int GetArrayLong(const char* name, long* out, int count) = 0;
  KH_RESERVED_SLOT(6)
  KH_RESERVED_SLOT(7)
  KH_RESERVED_SLOT(8)
  KH_RESERVED_SLOT(9)
  KH_RESERVED_SLOT(10)
  KH_RESERVED_SLOT(11)
  KH_RESERVED_SLOT(12)
  KH_RESERVED_SLOT(13)
  KH_RESERVED_SLOT(14)
  KH_RESERVED_SLOT(15)
  KH_RESERVED_SLOT(16)
  KH_RESERVED_SLOT(17)
  KH_RESERVED_SLOT(18)
  KH_RESERVED_SLOT(19)
  KH_RESERVED_SLOT(20)
  KH_RESERVED_SLOT(21)
  KH_RESERVED_SLOT(22)
  // 23: an integer property. Answers nonzero when the node has it; otherwise *out = def and 0.
  virtual int GetProperty(const char* name, int* out, int def) = 0;

 protected:
  ~IResObject() = default;
};
