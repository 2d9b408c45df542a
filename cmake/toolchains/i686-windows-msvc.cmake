# 32-bit Windows with Microsoft's C++ ABI, the ABI of the game client: clang for
# i686-pc-windows-msvc, lld-link, libc++'s headers used header-only, mingw-w64's C headers and its
# import libraries for the system's msvcrt.dll. No vendor runtime is linked; the images carry the
# small support library of platform/windows/runtime.
#
#   cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-windows-msvc.cmake ...
# (scripts/windows-build.sh does this.)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR X86)
set(KINHALL_WINDOWS_ABI msvc)

set(KINHALL_LLVM_VERSION 14 CACHE STRING "Version suffix of the clang and LLVM tools")
set(KINHALL_MINGW_ROOT /usr/i686-w64-mingw32 CACHE PATH "mingw-w64 headers and import libraries")
set(KINHALL_LIBCXX_INCLUDE /usr/lib/llvm-${KINHALL_LLVM_VERSION}/include/c++/v1
    CACHE PATH "libc++ headers")

set(CMAKE_C_COMPILER clang-${KINHALL_LLVM_VERSION})
set(CMAKE_CXX_COMPILER clang++-${KINHALL_LLVM_VERSION})
set(CMAKE_C_COMPILER_TARGET i686-pc-windows-msvc)
set(CMAKE_CXX_COMPILER_TARGET i686-pc-windows-msvc)
set(CMAKE_RC_COMPILER ${CMAKE_CURRENT_LIST_DIR}/llvm-rc-cp1252)
set(CMAKE_AR llvm-ar-${KINHALL_LLVM_VERSION})
set(CMAKE_RANLIB llvm-ranlib-${KINHALL_LLVM_VERSION})
set(CMAKE_LINKER lld-link-${KINHALL_LLVM_VERSION})
set(CMAKE_MT llvm-mt-${KINHALL_LLVM_VERSION})
set(KINHALL_DLLTOOL llvm-dlltool-${KINHALL_LLVM_VERSION})

# Without a runtime nothing links before the project adds its own: probe with static libraries.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# The project picks the runtime itself (no /MD, /MT or vendor default libraries).
set(CMAKE_MSVC_RUNTIME_LIBRARY "")

# mingw-w64's headers see a GCC-like compiler (__GNUC__) and Windows on x86. __declspec is a
# keyword here; defining it to itself lets the headers know it is there. Their inline stdio calls
# land in the support library's __ms_vsnprintf.
set(_kinhall_c_flags
    "-fgnuc-version=4.2.1 -D_X86_ -D__USE_MINGW_ANSI_STDIO=0 -D__CRT__NO_INLINE -D__declspec=__declspec")
# libc++ without its runtime, threads, exceptions or extern templates: every template is
# instantiated where it is used, and the few compiled pieces come from the support library.
set(_kinhall_cxx_flags
    "-nostdinc++ -isystem ${KINHALL_LIBCXX_INCLUDE} -D_LIBCPP_NO_VCRUNTIME -D_LIBCPP_DISABLE_EXTERN_TEMPLATE -D_LIBCPP_HAS_NO_THREADS -D_LIBCPP_NO_AUTO_LINK -D_LIBCPP_DISABLE_VISIBILITY_ANNOTATIONS -fno-exceptions -fno-threadsafe-statics")
set(CMAKE_C_FLAGS_INIT "${_kinhall_c_flags} -isystem ${KINHALL_MINGW_ROOT}/include")
# libc++'s headers come before the C headers they wrap.
set(CMAKE_CXX_FLAGS_INIT "${_kinhall_cxx_flags} ${_kinhall_c_flags} -isystem ${KINHALL_MINGW_ROOT}/include")
# Resource scripts are preprocessed with mingw-w64's headers (<windows.h>).
set(CMAKE_RC_FLAGS_INIT "-I${KINHALL_MINGW_ROOT}/include")

# No SafeSEH tables (the mingw-w64 import libraries have none), no default libraries.
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT
      "-fuse-ld=lld -nostdlib -Wl,/safeseh:no -Wl,/nodefaultlib -Wl,/manifest:no -Wno-unused-command-line-argument")
endforeach()
set(CMAKE_C_STANDARD_LIBRARIES "" CACHE STRING "" FORCE)
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "" FORCE)

set(CMAKE_FIND_ROOT_PATH ${KINHALL_MINGW_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
