# The operation tables of docs/integration.md name the slots of tests/abi/Slots.inc, which the
# slot test and the table layout check hold to the headers of host/.
#   cmake -DDOC=<docs/integration.md> -DSLOTS=<tests/abi/Slots.inc> -P this
#
# Every KH_SLOT line of a shared interface has its row "| `Class` | `Operation` | slot |" and
# every such row is a KH_SLOT line. The module's own window classes and the toolkit's signal
# connections are inside the module and are left out.
set(internal IClanWnd ClanMainWnd ClanPageBase ListCtrl MenuCtrl StaticBox RadioIconBox
    BasicConnection BasicConnection0 BasicConnection1 BasicConnection2)

file(STRINGS ${SLOTS} slot_lines REGEX "^KH_SLOT\\(")
set(expected "")
foreach(line IN LISTS slot_lines)
  string(REGEX REPLACE "^KH_SLOT\\(([A-Za-z0-9_]+), ([A-Za-z0-9_]+), ([0-9]+)\\).*" "\\1;\\2;\\3"
         fields "${line}")
  list(GET fields 0 class)
  list(FIND internal ${class} at)
  if(at EQUAL -1)
    string(REPLACE ";" " " entry "${fields}")
    list(APPEND expected "${entry}")
  endif()
endforeach()
if(NOT expected)
  message(FATAL_ERROR "no slots read from ${SLOTS}")
endif()

file(STRINGS ${DOC} doc_lines REGEX "^\\| `[A-Za-z0-9_]+` \\| `[A-Za-z0-9_]+` \\| [0-9]+ \\|")
set(documented "")
foreach(line IN LISTS doc_lines)
  string(REGEX REPLACE "^\\| `([A-Za-z0-9_]+)` \\| `([A-Za-z0-9_]+)` \\| ([0-9]+) \\|.*" "\\1 \\2 \\3"
         entry "${line}")
  list(APPEND documented "${entry}")
endforeach()

set(problems "")
foreach(entry IN LISTS expected)
  list(FIND documented "${entry}" at)
  if(at EQUAL -1)
    list(APPEND problems "missing from the document: ${entry}")
  endif()
endforeach()
foreach(entry IN LISTS documented)
  list(FIND expected "${entry}" at)
  if(at EQUAL -1)
    list(APPEND problems "not a slot of Slots.inc: ${entry}")
  endif()
endforeach()
if(problems)
  string(REPLACE ";" "\n  " text "${problems}")
  message(FATAL_ERROR "docs/integration.md and tests/abi/Slots.inc differ:\n  ${text}")
endif()
