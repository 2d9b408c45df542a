// What every page of the clan panel does to build itself from its node.
#pragma once

#include "host/IResObject.h"
#include "host/trellis/XWindow.h"

// Builds the page window under parent (the panel) and its children through the control factory,
// then makes it immovable and hides it. False when the factory fails.
bool BuildPageWindow(XWindow* page, XWindow* parent, IResObject* node, int id);
