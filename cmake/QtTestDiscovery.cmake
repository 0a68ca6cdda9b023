# Registers every test function of a Qt Test program with CTest, one entry per function and data
# row ("function:tag"), so that CTest can run a long data-driven function's rows side by side.
# The list comes from the program itself (-datatags) after each build, as GoogleTest's
# discovery does, and is read by CTest from a file the build writes.
#   tolvane_qtest_discover(target [TIMEOUT seconds] [PROPERTIES ...])
set(TOLVANE_QTEST_LIST_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/QtTestList.cmake)

function(tolvane_qtest_discover target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "PROPERTIES" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_qtests.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_qtests_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "PROGRAM=$<TARGET_FILE:${target}>" -D "NAME=${target}"
      -D "OUTPUT=${list_file}" -D "TIMEOUT=${ARG_TIMEOUT}"
      -D "PROPERTIES=${ARG_PROPERTIES}"
      -P ${TOLVANE_QTEST_LIST_SCRIPT}
    BYPRODUCTS ${list_file}
    VERBATIM)
  # CTest reads the list when it exists; before the first build there is none.
  file(WRITE ${include_file} "if(EXISTS \"${list_file}\")\n  include(\"${list_file}\")\nelse()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
