# The folders in layers: a folder includes its own headers and those of the folders below it,
# never one above. Fails, naming each file and line, when a quoted include (one that climbs out
# with "..", say) leaves what the folder may include; writes STAMP when every file passes.
#
#   platform                          the engine builds without the game
#   state                             stored keys and the wallet
#   interface                         texts, sound, popups, tutorial, wiring helpers
#   run, delivery                     the ride and the delivery screens, side by side
#   encounters, progression           what builds on the ride: characters and bosses, toads and shop
#
# Where a lower folder must reach a higher one, it declares a small interface of its own that the
# higher one implements (run/TileWatcher.h, run/ToadExperience.h).
#
# ROOT is the project; FOLDERS, when set, limits the check to those folders (comma-separated).
set(may_include_platform platform)
set(may_include_state platform state)
set(may_include_interface platform state interface)
set(may_include_run platform state interface run)
set(may_include_delivery platform state interface delivery)
set(may_include_encounters platform state interface run delivery encounters)
set(may_include_progression platform state interface run delivery progression)
set(layered_folders platform state interface run delivery encounters progression)

if(FOLDERS)
  string(REPLACE "," ";" FOLDERS "${FOLDERS}")
else()
  set(FOLDERS ${layered_folders})
endif()

# The line of each include that leaves the folder's table, as "<line>: <included>".
function(upward_includes file allowed out)
  file(READ ${file} text)
  string(REGEX MATCHALL "#[ \t]*include[ \t]*\"[^\"\n]*\"" includes "${text}")
  set(wrong)
  foreach(include ${includes})
    string(REGEX REPLACE ".*\"(.*)\"" "\\1" included "${include}")
    if(NOT included MATCHES "^(${allowed})/")
      list(APPEND wrong "${included}")
    endif()
  endforeach()
  set(found)
  if(wrong)
    # Only a file at fault is walked line by line. One list entry per line: semicolons and
    # brackets would split or join lines in a CMake list, and none matters to an include.
    string(REGEX REPLACE "[][;]" "," text "${text}")
    string(REGEX MATCHALL "[^\n]*\n|[^\n]+$" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
        set(included "${CMAKE_MATCH_1}")
        if(NOT included MATCHES "^(${allowed})/")
          list(APPEND found "${number}: includes \"${included}\"")
        endif()
      endif()
    endforeach()
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(faults)
foreach(folder ${FOLDERS})
  string(JOIN "|" allowed ${may_include_${folder}})
  string(JOIN ", " shown_allowed ${may_include_${folder}})
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
  foreach(file ${files})
    upward_includes(${file} "${allowed}" found)
    file(RELATIVE_PATH shown ${ROOT} ${file})
    foreach(fault IN LISTS found)
      list(APPEND faults "${shown}:${fault}: ${folder}/ may include only ${shown_allowed}")
    endforeach()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" message)
  message(FATAL_ERROR "Includes must point down the folder layers (cmake/FolderIncludes.cmake):\n${message}")
endif()
file(TOUCH ${STAMP})
