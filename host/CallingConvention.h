// The C calling convention, spelled out: the game calls in and links against the module's C
// names with it.
#pragma once

#ifdef _WIN32
#define KH_CDECL __cdecl
#else
#define KH_CDECL
#endif
