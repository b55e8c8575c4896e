# Installs the game from BUILD_DIR into a prefix under WORK_DIR, moves the prefix elsewhere, and
# runs one headless frame of the installed game from a folder of its own: it must start, find its
# scenes, pictures and fonts, and draw, with nothing of the build or the project beside it.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/elsewhere)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
  RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${installed})")
endif()
file(RENAME ${WORK_DIR}/prefix ${WORK_DIR}/moved)

execute_process(COMMAND ${WORK_DIR}/moved/bin/toad --headless --frames 1 --data-dir ${WORK_DIR}/data
    --screenshot ${WORK_DIR}/frame.png
  WORKING_DIRECTORY ${WORK_DIR}/elsewhere
  RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${ran}:\n${out}${err}")
endif()
if(err MATCHES "ERROR")
  message(FATAL_ERROR "the installed game reported errors:\n${err}")
endif()
if(NOT EXISTS ${WORK_DIR}/frame.png)
  message(FATAL_ERROR "the installed game drew no frame")
endif()
