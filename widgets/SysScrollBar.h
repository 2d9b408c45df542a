// The size of the game desktop's system scroll bar, for controls that carry one.
#pragma once

// The height of the desktop's system scroll-bar bitmap; 16 without a desktop or a bitmap.
int SysScrollBarSize();
