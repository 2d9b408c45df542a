// The whole toolkit surface.
#pragma once

#include "host/trellis/CTrellisHelper.h"
#include "host/trellis/Drawing.h"
#include "host/trellis/LineBreak.h"
#include "host/trellis/RichText.h"
#include "host/trellis/Signal.h"
#include "host/trellis/TrellisApi.h"
#include "host/trellis/XButton.h"
#include "host/trellis/XCheckBox.h"
#include "host/trellis/XDesktop.h"
#include "host/trellis/XEdit.h"
#include "host/trellis/XItemGeometry.h"
#include "host/trellis/XMainWnd.h"
#include "host/trellis/XScrollBar.h"
#include "host/trellis/XStatic.h"
#include "host/trellis/XWindow.h"
