# What the game says about sound as it starts, on this machine's own sound system (ALSA, with or
# without a card): a headless run opens no device and says nothing of sound; a window says at most
# the one plain line "No audio device: sound is off", and never lets ALSA's own errors through.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run_game label output)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=alsa SDL_VIDEODRIVER=dummy
      ${TOAD} ${ARGN} --data-dir ${WORK_DIR}/${label}
    RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT ran EQUAL 0)
    message(FATAL_ERROR "the ${label} run exited with ${ran}:\n${out}${err}")
  endif()
  if("${out}${err}" MATCHES "ALSA lib")
    message(FATAL_ERROR "the ${label} run let ALSA's errors through:\n${out}${err}")
  endif()
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

run_game(headless said --headless --frames 1)
if(said MATCHES "[Aa]udio|[Ss]ound")
  message(FATAL_ERROR "a headless run spoke of sound:\n${said}")
endif()

run_game(window said --frames 3)
string(REGEX MATCHALL "[^\n]*([Aa]udio|[Ss]ound)[^\n]*" lines "${said}")
list(LENGTH lines count)
if(count GREATER 1 OR (count EQUAL 1 AND NOT lines MATCHES "^WARN: No audio device: sound is off$"))
  message(FATAL_ERROR "a window said more of sound than one plain line:\n${said}")
endif()
