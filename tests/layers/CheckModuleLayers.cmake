# The module's folders are layers, and includes run downward:
#   base < clan < kit < dialogs < panel < module
# A file may include headers of its own folder and of the folders below it. The places where a
# lower layer has to know a higher one are listed in kAllowedUpward with the reason; everything
# else that runs upward fails, and no file outside module/ includes anything of module/.
#   cmake -DMODULE_DIR=<SrcClient/Kinhall> -P CheckModuleLayers.cmake
set(kLayers base clan kit dialogs panel module)

# "file -> included header" pairs that run upward on purpose.
set(kAllowedUpward
    # The controller notifies the windows listening to a message through their common face, and
    # a clan that dissolves or is being founded closes or opens windows through the manager.
    "clan/ClanController.cpp -> kit/IClanWnd.h"
    "clan/ClanController.cpp -> kit/ClanWndMgr.h"
    "clan/ClanMessageHandlers.cpp -> kit/ClanWndMgr.h")
# The window manager builds every top-level window, so its source knows them all.
set(kWindowManagerSource "kit/ClanWndMgr.cpp")

if(NOT IS_DIRECTORY "${MODULE_DIR}")
  message(FATAL_ERROR "no module folder at '${MODULE_DIR}'")
endif()

file(GLOB_RECURSE sources RELATIVE "${MODULE_DIR}" "${MODULE_DIR}/*.h" "${MODULE_DIR}/*.cpp")
set(faults "")
set(checked 0)
foreach(source ${sources})
  string(REGEX MATCH "^[^/]+" layer "${source}")
  list(FIND kLayers "${layer}" layerRank)
  if(layerRank EQUAL -1 OR NOT source MATCHES "/")
    string(APPEND faults "  ${source}: not in a layer folder (${kLayers})\n")
    continue()
  endif()
  file(STRINGS "${MODULE_DIR}/${source}" includes REGEX "^#include \"SrcClient/Kinhall/")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"SrcClient/Kinhall/([^\"]+)\".*" "\\1" header "${line}")
    math(EXPR checked "${checked} + 1")
    string(REGEX MATCH "^[^/]+" headerLayer "${header}")
    list(FIND kLayers "${headerLayer}" headerRank)
    if(headerRank EQUAL -1)
      string(APPEND faults "  ${source} -> ${header}: not in a layer folder\n")
    elseif(headerLayer STREQUAL "module" AND NOT layer STREQUAL "module")
      string(APPEND faults "  ${source} -> ${header}: only the module's own files include module/\n")
    elseif(headerRank GREATER layerRank)
      list(FIND kAllowedUpward "${source} -> ${header}" allowed)
      set(builtByManager FALSE)
      if(source STREQUAL kWindowManagerSource AND (headerLayer STREQUAL "dialogs" OR
                                                   headerLayer STREQUAL "panel"))
        set(builtByManager TRUE)
      endif()
      if(allowed EQUAL -1 AND NOT builtByManager)
        string(APPEND faults "  ${source} -> ${header}: ${layer}/ is below ${headerLayer}/\n")
      endif()
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no include of the module's own headers found under '${MODULE_DIR}'")
endif()
if(faults)
  message(FATAL_ERROR "includes that run against the module's layers (${kLayers}):\n${faults}")
endif()
message(STATUS "${checked} includes of the module's headers run downward")
