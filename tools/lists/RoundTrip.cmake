# Dumps FIXTURE with TOOL, compares with the fixture's JSON, writes that JSON back, dumps again.
get_filename_component(case ${FIXTURE} NAME_WE)
get_filename_component(fixture_dir ${FIXTURE} DIRECTORY)
file(MAKE_DIRECTORY ${WORK_DIR})
set(dumped ${WORK_DIR}/${case}.json)
set(rewritten ${WORK_DIR}/${case}.save)

execute_process(COMMAND ${TOOL} dump ${FIXTURE} OUTPUT_FILE ${dumped} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dump ${FIXTURE} exited with ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${dumped} ${fixture_dir}/${case}.json
  RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "dump of ${FIXTURE} differs from ${case}.json")
endif()

file(REMOVE ${rewritten})
execute_process(COMMAND ${TOOL} write ${rewritten} INPUT_FILE ${fixture_dir}/${case}.json RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "write ${rewritten} exited with ${status}")
endif()
execute_process(COMMAND ${TOOL} dump ${rewritten} OUTPUT_FILE ${dumped} RESULT_VARIABLE status)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${dumped} ${fixture_dir}/${case}.json
  RESULT_VARIABLE different)
if(NOT status EQUAL 0 OR different)
  message(FATAL_ERROR "the list written from ${case}.json does not dump back to it")
endif()
