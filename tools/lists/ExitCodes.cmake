# The tool's exit codes: 1 for every refused fixture and for bad JSON, 2 for bad usage.
file(MAKE_DIRECTORY ${WORK_DIR})

function(expect_exit code)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE message
    OUTPUT_QUIET INPUT_FILE ${WORK_DIR}/input.json)
  if(NOT status EQUAL code)
    message(FATAL_ERROR "toad-lists ${ARGN}: exit ${status}, expected ${code}")
  endif()
  if(code EQUAL 1 AND message STREQUAL "")
    message(FATAL_ERROR "toad-lists ${ARGN}: refused without a message")
  endif()
endfunction()

file(WRITE ${WORK_DIR}/input.json "{\"type\": \"List<Item>\", \"items\": [{\"name\": 1}]}")
expect_exit(1 write ${WORK_DIR}/bad.save)
if(EXISTS ${WORK_DIR}/bad.save)
  message(FATAL_ERROR "bad JSON still wrote a file")
endif()
file(WRITE ${WORK_DIR}/input.json "not json")
expect_exit(1 write ${WORK_DIR}/bad.save)
# A number no double holds is refused as bad JSON, not a crash.
file(WRITE ${WORK_DIR}/input.json "{\"type\": \"List<Item>\", \"items\": [{\"weight\": 1e400}]}")
expect_exit(1 write ${WORK_DIR}/bad.save)

file(GLOB bad_files ${BAD_DIR}/*.save)
foreach(bad ${bad_files})
  expect_exit(1 dump ${bad})
endforeach()
expect_exit(1 dump ${WORK_DIR}/missing.save)

expect_exit(2)
expect_exit(2 dump)
expect_exit(2 show ${WORK_DIR}/x.save)
expect_exit(2 dump a b)
