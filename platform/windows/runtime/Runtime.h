// The start-up and shut-down support the Microsoft-ABI builds (clang for i686-pc-windows-msvc,
// linked against the system's msvcrt.dll) carry themselves instead of a vendor runtime: the
// static initializers run at load, functions registered with atexit run at unload (a DLL) or at
// exit (a program), in reverse order.
#pragma once

namespace kinrt {

// Runs every dynamic initializer of the image (the .CRT$XCU entries), in link order.
void RunInitializers();
// Runs the functions registered with atexit, last registered first, and forgets them.
void RunExitFunctions();

}  // namespace kinrt
