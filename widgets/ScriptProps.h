// Small readers of script properties shared by the controls.
#pragma once

#include "host/IResObject.h"
#include "host/trellis/TrellisApi.h"

// A colour written as three numbers "red,green,blue". Answers false and leaves *color as it was
// when the property is absent or has fewer than three values (extra values are ignored).
bool ReadColorProperty(IResObject* node, const char* name, WPixel* color);
// The same into three integers (red, green, blue).
bool ReadColorTriple(IResObject* node, const char* name, int rgb[3]);
// An integer property or def.
int ReadIntProperty(IResObject* node, const char* name, int def);
// A size in pixels: an integer property or def, cut to 0 .. kMaxScriptCoordinate as the toolkit
// cuts script rectangles, so that sums and products of script sizes cannot overflow.
int ReadSizeProperty(IResObject* node, const char* name, int def);
// A size from a script or a caller cut the same way.
int ClampScriptSize(long long size);
// A text property, or "" when absent.
const char* ReadStringProperty(IResObject* node, const char* name);
