# vtable-check on a real layout dump (fixtures/layouts.txt): a table that matches passes; one with
# a wrong slot, a wrong relative slot, a class without a layout, an operation the class lacks, a
# destructor found in two tables and a malformed entry fails, names each of them by line and
# counts the one entry that holds.
#   cmake -DTOOL=<vtable-check> -DFIXTURES=<tests/abi/fixtures> -P CheckVtableCheck.cmake
execute_process(COMMAND ${TOOL} ${FIXTURES}/slots-match.inc ${FIXTURES}/layouts.txt
                RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output MATCHES "7 of 7 slots of 2 classes match")
  message(FATAL_ERROR "a matching table failed (${status}):\n${output}")
endif()

execute_process(COMMAND ${TOOL} ${FIXTURES}/slots-mismatch.inc ${FIXTURES}/layouts.txt
                RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "a mismatching table answered ${status}:\n${output}")
endif()
foreach(expected
        "slots-mismatch.inc:2: IClanWnd::Create: slot 1, expected 2"
        "slots-mismatch.inc:3: ClanMainWnd::Open: slot 21, expected 22"
        "slots-mismatch.inc:4: IKinhall::Release: no table layout for KhProbe<IKinhall> in the dump"
        "slots-mismatch.inc:5: ClanMainWnd::Popup: ClanMainWnd has no virtual Popup"
        "slots-mismatch.inc:6: ClanMainWnd::~ClanMainWnd: ClanMainWnd::~ is found in 2 entries"
        "slots-mismatch.inc:7: KH_SLOT(IClanWnd, Create): malformed entry"
        "vtable-check: 1 of 7 slots")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing \"${expected}\" in:\n${output}")
  endif()
endforeach()
