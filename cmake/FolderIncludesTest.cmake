# The include table refuses what points up the layers and lets through what points down: a small
# tree of planted files, one case a file, checked the way the build checks the project's own
# folders. The project's own tree must pass as it stands.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(check_tree root outcome output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DSTAMP=${WORK_DIR}/checked
      -P ${SOURCE_DIR}/cmake/FolderIncludes.cmake
    RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${outcome} ${ran} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

check_tree(${SOURCE_DIR} ran said)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the project's own folders break the include table:\n${said}")
endif()

# <file>|<include>|refused or allowed. The include goes on line 4, after lines that a line count
# must not trip on (an unclosed bracket, a semicolon, an empty line).
set(cases
  "run/Upward.cpp|encounters/Boss.h|refused"
  "interface/Upward.h|run/Score.h|refused"
  "state/Upward.cpp|interface/Popup.h|refused"
  "run/Sideways.cpp|delivery/City.h|refused"
  "delivery/Sideways.cpp|run/Score.h|refused"
  "encounters/Sideways.cpp|progression/Levels.h|refused"
  "platform/core/Game.cpp|state/SettingsKeys.h|refused"
  "platform/core/Climbs.cpp|../run/Score.h|refused"
  "run/Down.cpp|interface/Popup.h|allowed"
  "progression/Down.cpp|delivery/City.h|allowed"
  "encounters/Down.cpp|run/Score.h|allowed"
  "state/Engine.cpp|platform/core/Scene.h|allowed")

foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 planted)
  list(GET parts 1 included)
  list(GET parts 2 expected)
  set(root ${WORK_DIR}/tree)
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/${planted} "// an [unclosed bracket\nint a = 1;\n\n#include \"${included}\"\n")
  check_tree(${root} ran said)
  if(expected STREQUAL "allowed" AND NOT ran EQUAL 0)
    message(FATAL_ERROR "${planted} including ${included} was refused:\n${said}")
  endif()
  if(expected STREQUAL "refused")
    if(ran EQUAL 0)
      message(FATAL_ERROR "${planted} including ${included} was let through")
    endif()
    # The message names the file and the line, so the fault is found at once.
    string(REPLACE "\n" " " one_line "${said}")
    string(REGEX REPLACE " +" " " one_line "${one_line}")
    if(NOT one_line MATCHES "${planted}:4: includes \"")
      message(FATAL_ERROR "refusing ${planted} did not name its file and line:\n${said}")
    endif()
  endif()
endforeach()
