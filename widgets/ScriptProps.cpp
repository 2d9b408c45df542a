/*
 * Reads script values so that a missing node or property gives a default or a false answer and
 * leaves the caller's variables untouched.
 */
#include "widgets/ScriptProps.h"

#include <algorithm>

bool ReadColorTriple(IResObject* node, const char* name, int rgb[3]) {
  if (node == nullptr) return false;
  long values[3] = {0, 0, 0};
  // Read into a local array first, so a list of two numbers does not overwrite part of rgb.
  if (node->GetArrayLong(name, values, 3) < 3) return false;
  for (int i = 0; i < 3; ++i) rgb[i] = static_cast<int>(values[i]);
  return true;
}

bool ReadColorProperty(IResObject* node, const char* name, WPixel* color) {
  int rgb[3];
  if (!ReadColorTriple(node, name, rgb)) return false;
  *color = WPixel(rgb[0], rgb[1], rgb[2]);
  return true;
}

int ReadIntProperty(IResObject* node, const char* name, int def) {
  if (node == nullptr) return def;
  int value = def;
  if (node->GetProperty(name, &value, def) == 0) return def;
  return value;
}

// The wide parameter lets a caller pass a sum before it is narrowed; -5 becomes 0.
int ClampScriptSize(long long size) {
  return static_cast<int>(std::clamp<long long>(size, 0, kMaxScriptCoordinate));
}

int ReadSizeProperty(IResObject* node, const char* name, int def) {
  return ClampScriptSize(ReadIntProperty(node, name, def));
}

const char* ReadStringProperty(IResObject* node, const char* name) {
  // A null node and a null text both end as "", so the result can be assigned to a std::string
  // directly.
  const char* text = node != nullptr ? node->GetPropertyString(name) : nullptr;
  return text != nullptr ? text : "";
}
