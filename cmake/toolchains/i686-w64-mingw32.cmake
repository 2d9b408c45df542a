# 32-bit Windows with MinGW-w64's GCC and its posix thread variant (GoogleTest needs std::thread
# and std::mutex). This is the Itanium C++ ABI: the test suite runs under it, while the DLLs the
# game client loads are built with cmake/toolchains/i686-windows-msvc.cmake.
#
#   cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR X86)
set(KINHALL_WINDOWS_ABI mingw)

set(KINHALL_MINGW_ROOT /usr/i686-w64-mingw32 CACHE PATH "mingw-w64 headers and libraries")
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_AR i686-w64-mingw32-gcc-ar-posix)
set(CMAKE_RANLIB i686-w64-mingw32-gcc-ranlib-posix)

# The GCC runtime and the C++ library are linked into every image, so the programs need no DLLs
# from the cross compiler beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")

set(CMAKE_FIND_ROOT_PATH ${KINHALL_MINGW_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The test programs run under Wine (scripts/windows-test.sh sets up its prefix and the font).
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
