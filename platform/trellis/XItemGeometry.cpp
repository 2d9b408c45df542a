// The out-of-line destructor anchors XItemGeometry's type information and table in this library,
// so every library and program that casts to it shares one identity.
#include "host/trellis/XItemGeometry.h"

XItemGeometry::~XItemGeometry() = default;

int XItemGeometry::GetSelectedItem(XItemKind) const { return -1; }
