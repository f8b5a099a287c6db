# Every pattern of every leg's filter names at least one case of the suite, so
# that a case renamed or moved cannot drop out of a leg without a word.
#
#   cmake -DTESTS=viragnev_tests -DFILTERS="A:B-C;..." -P filters_name_cases.cmake
#
# A filter is GoogleTest's: patterns separated by ':', those after '-' left
# out; each is checked on its own.
set(patterns)
foreach(filter IN LISTS FILTERS)
  string(REPLACE "-" ":" parts "${filter}")
  string(REPLACE ":" ";" parts "${parts}")
  list(APPEND patterns ${parts})
endforeach()
list(REMOVE_DUPLICATES patterns)
list(REMOVE_ITEM patterns "")
set(unmatched)
foreach(pattern IN LISTS patterns)
  execute_process(COMMAND ${TESTS} --gtest_list_tests "--gtest_filter=${pattern}"
                  OUTPUT_VARIABLE listed RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT listed MATCHES "\n  [^ ]")
    list(APPEND unmatched "${pattern}")
  endif()
endforeach()
if(unmatched)
  list(JOIN unmatched "\n  " lines)
  message(FATAL_ERROR "patterns that name no case:\n  ${lines}")
endif()
list(LENGTH FILTERS legs)
list(LENGTH patterns count)
message(STATUS "each of the ${count} patterns of the ${legs} legs' filters names a case")
