# The 32-bit Windows builds, from the same sources as the Linux build. scripts/windows-build.sh
# runs both:
#
#   KINHALL_WINDOWS_ABI msvc   (cmake/toolchains/i686-windows-msvc.cmake): the game client's ABI.
#       Kinhall.dll (one export, getKinhallInstance), Trellis.dll (its classes exported with
#       Microsoft decoration), Bedrock.dll, the Windows host program kinhall-winhost.exe, and the
#       check of the compiler's table layouts against the numbered slots (target vtable-check).
#   KINHALL_WINDOWS_ABI mingw  (cmake/toolchains/i686-w64-mingw32.cmake): the test suite, run
#       under Wine; the areas that do not port are left out (README, "Windows builds").
#
# What the script hands in:
#   KINHALL_WINDOWS_DEPS   <deps>/freetype-<abi> (FreeType installed as a static library for this
#                          ABI) and <deps>/pugixml (pugixml's source folder)
#   KINHALL_HOST_TOOLS     the build machine's gbk-texts and vtable-check programs
if(NOT KINHALL_WINDOWS_ABI MATCHES "^(msvc|mingw)$")
  message(FATAL_ERROR "Windows builds need one of the toolchain files of cmake/toolchains")
endif()

set(KINHALL_WINDOWS_DEPS "" CACHE PATH "Dependencies built for this ABI (scripts/windows-build.sh)")
set(KINHALL_HOST_TOOLS "" CACHE PATH "Folder of the build machine's gbk-texts and vtable-check")
set(KINHALL_STB_INCLUDE /usr/include/stb CACHE PATH "stb's headers (Debian's libstb-dev)")
set(KINHALL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source (libgtest-dev)")
# A Windows machine with Chinese support has SimSun; KINHALL_FONT_FILE in the environment names
# another font file at run time (the Wine runs use WenQuanYi Micro Hei).
set(KINHALL_FONT_FILE "C:/Windows/Fonts/simsun.ttc" CACHE FILEPATH
    "TrueType font with CJK glyphs used by the toolkit")
set(KINHALL_DATA_DIR ${CMAKE_SOURCE_DIR}/data)

foreach(required KINHALL_WINDOWS_DEPS KINHALL_HOST_TOOLS)
  if(NOT ${required})
    message(FATAL_ERROR "${required} is not set; build through scripts/windows-build.sh")
  endif()
endforeach()

if(KINHALL_WINDOWS_ABI STREQUAL "msvc")
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
else()
  # The MinGW build is for the tests only and has the other C++ ABI: its programs and DLLs go to a
  # folder, and its DLLs carry names, that cannot be taken for the game's (below).
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/itanium-test-bin)
endif()
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
# The toolkit, Bedrock and the module carry their Windows names: Trellis.dll, not libTrellis.dll.
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)

add_compile_options(-Wall -Wextra -Werror)
include_directories(${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)

# ---- the build machine's tools ----
add_executable(gbk-texts IMPORTED)
set_target_properties(gbk-texts PROPERTIES IMPORTED_LOCATION ${KINHALL_HOST_TOOLS}/gbk-texts)

# ---- dependencies ----
set(_freetype ${KINHALL_WINDOWS_DEPS}/freetype-${KINHALL_WINDOWS_ABI})
find_library(KINHALL_FREETYPE_LIBRARY NAMES freetype libfreetype PATHS ${_freetype}/lib
             NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KINHALL_FREETYPE_LIBRARY)
  message(FATAL_ERROR "no FreeType in ${_freetype}; build through scripts/windows-build.sh")
endif()
add_library(Freetype::Freetype STATIC IMPORTED)
set_target_properties(Freetype::Freetype PROPERTIES IMPORTED_LOCATION ${KINHALL_FREETYPE_LIBRARY}
                      INTERFACE_INCLUDE_DIRECTORIES ${_freetype}/include/freetype2)

# stb is header-only here; the toolkit compiles its implementation (platform/windows).
add_library(kinhall_stb INTERFACE)
target_include_directories(kinhall_stb SYSTEM INTERFACE ${KINHALL_STB_INCLUDE})
add_library(PkgConfig::STB ALIAS kinhall_stb)

add_library(kinhall_pugixml STATIC ${KINHALL_WINDOWS_DEPS}/pugixml/src/pugixml.cpp)
target_include_directories(kinhall_pugixml SYSTEM PUBLIC ${KINHALL_WINDOWS_DEPS}/pugixml/src)
target_compile_options(kinhall_pugixml PRIVATE -w)
if(KINHALL_WINDOWS_ABI STREQUAL "msvc")
  # libc++ without its compiled part has no streams; the host only parses from memory.
  target_compile_definitions(kinhall_pugixml PUBLIC PUGIXML_NO_EXCEPTIONS PUGIXML_NO_STL)
endif()
add_library(PkgConfig::PUGIXML ALIAS kinhall_pugixml)

if(KINHALL_WINDOWS_ABI STREQUAL "msvc")
  # Every image carries the support library and links against msvcrt.dll, kernel32.dll,
  # user32.dll (the rectangle functions) and ntdll.dll (64-bit arithmetic helpers).
  set(_mingw_lib ${KINHALL_MINGW_ROOT}/lib)
  set(_imports ${CMAKE_BINARY_DIR}/imports)
  file(MAKE_DIRECTORY ${_imports})
  foreach(def msvcrt-extra ntdll-helpers)
    set(_def ${CMAKE_SOURCE_DIR}/platform/windows/runtime/${def}.def)
    add_custom_command(OUTPUT ${_imports}/${def}.lib
                       COMMAND ${KINHALL_DLLTOOL} -m i386 -d ${_def} -l ${_imports}/${def}.lib
                       DEPENDS ${_def} COMMENT "Import library ${def}.lib")
    list(APPEND _import_libs ${_imports}/${def}.lib)
  endforeach()
  add_custom_target(kinhall_import_libs DEPENDS ${_import_libs})

  add_library(KinhallRuntime STATIC
              platform/windows/runtime/Runtime.cpp platform/windows/runtime/Chkstk.cpp
              platform/windows/runtime/DllStartup.cpp platform/windows/runtime/ExeStartup.cpp)
  add_dependencies(KinhallRuntime kinhall_import_libs)
  set(KINHALL_SYSTEM_LIBS ${_import_libs} ${_mingw_lib}/libmsvcrt.a ${_mingw_lib}/libkernel32.a
                          ${_mingw_lib}/libuser32.a)
  target_link_libraries(KinhallRuntime INTERFACE ${KINHALL_SYSTEM_LIBS})
  # From here on every program and DLL links the support library and starts through it.
  link_libraries(KinhallRuntime)
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:/entry:_DllMainCRTStartup>"
                   "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:LINKER:/entry:mainCRTStartup>"
                   "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:LINKER:/subsystem:console>")
else()
  set(KINHALL_SYSTEM_LIBS user32 kernel32)
  # MinGW's own C99 printf family (%zu, %lld) and the POSIX *_r time functions.
  add_compile_definitions(__USE_MINGW_ANSI_STDIO=1 _POSIX_THREAD_SAFE_FUNCTIONS=200112L)
  # GoogleTest from its source, with the posix threads of this MinGW.
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${KINHALL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(lib gtest gtest_main gmock gmock_main)  # GoogleTest makes the GTest:: names itself
    target_compile_options(${lib} PRIVATE -w)
  endforeach()
  find_package(Threads REQUIRED)
endif()

add_subdirectory(platform)
add_subdirectory(SrcClient)

if(KINHALL_WINDOWS_ABI STREQUAL "msvc")
  # The shipped DLLs carry the project's version in their version resources.
  enable_language(RC)
  foreach(dll Kinhall Trellis Bedrock)
    set(KH_NAME ${dll})
    if(dll STREQUAL "Kinhall")
      set(KH_DESCRIPTION "Kinhall clan module")
    elseif(dll STREQUAL "Trellis")
      set(KH_DESCRIPTION "Trellis GUI toolkit")
    else()
      set(KH_DESCRIPTION "Bedrock system log")
    endif()
    configure_file(${CMAKE_SOURCE_DIR}/platform/windows/Version.rc.in
                   ${CMAKE_BINARY_DIR}/version/${dll}.rc @ONLY)
    target_sources(${dll} PRIVATE ${CMAKE_BINARY_DIR}/version/${dll}.rc)
  endforeach()
  add_subdirectory(platform/windows/host)
  add_subdirectory(tests/abi)
else()
  foreach(dll Kinhall Trellis Bedrock)
    set_target_properties(${dll} PROPERTIES OUTPUT_NAME ${dll}-itanium-test)
  endforeach()
  add_subdirectory(sandbox)
  # The sandbox program finds the module beside itself by that name.
  target_compile_definitions(KinhallSandboxSession PRIVATE
                             KINHALL_MODULE_FILE_NAME="$<TARGET_FILE_NAME:Kinhall>")
  # What does not port (README, "Windows builds"): e2e_core loads Kinhall.so with dlopen and
  # reads its ELF exports with nm, and e2e/SandboxProgramTest runs the sandbox program through a
  # POSIX shell (popen, waitpid). On Windows kinhall-winhost loads the Microsoft-ABI Kinhall.dll
  # and scripts/windows-test.sh checks its export table. e2e/SoakTest replays seeds exactly, which
  # needs the test clock inside the loaded module; on Windows it reaches the program's imports only.
  set(KINHALL_TESTS_NOT_PORTED e2e_core)
  set(KINHALL_TEST_SOURCES_NOT_PORTED e2e/SandboxProgramTest.cpp e2e/SoakTest.cpp)
  # The test programs run their tests on a thread of their own and end with no other
  # (platform/windows/TestMain.cpp).
  add_library(kinhall_test_main STATIC ${CMAKE_SOURCE_DIR}/platform/windows/TestMain.cpp)
  target_link_libraries(kinhall_test_main PUBLIC GTest::gtest)
  set(KINHALL_TEST_MAIN kinhall_test_main)
  enable_testing()
  add_subdirectory(tests)
  # The test clock takes GetTickCount in the program's import table (platform/windows).
  target_sources(kinhall_test_support PRIVATE ${CMAKE_SOURCE_DIR}/platform/windows/TestClock.cpp)
endif()
