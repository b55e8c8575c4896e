# Fails when an engine file (under ROOT/platform) holds a player text or names a key of the game's
# stored settings: the words the player reads are the game's (the game hands the engine its
# notices), and so are the keys it stores. A Russian letter in a quoted text is a player text; the
# keys are those of ROOT/state/SettingsKeys.h, whole or as the start of a composed key.
file(READ ${ROOT}/state/SettingsKeys.h table)
string(REGEX MATCHALL "StoredKey<[^>]+> [A-Za-z0-9_]+\\{\"[^\"]+\"\\}" stored "${table}")
string(REGEX MATCHALL "ComposedKey<int>\\(\"[^\"]+\"" composed "${table}")
set(words)
foreach(entry ${stored})
  string(REGEX REPLACE ".*\\{\"([^\"]+)\"\\}" "\"\\1\"" word "${entry}")
  list(APPEND words "${word}")
endforeach()
foreach(entry ${composed})
  string(REGEX REPLACE ".*\\(\"([^\"]+)\"" "\"\\1" word "${entry}")
  list(APPEND words "${word}")
endforeach()

# Cyrillic letters are two bytes in UTF-8, the first of them 0xD0 to 0xD3.
string(ASCII 208 209 210 211 cyrillic_leads)

set(faults)
file(GLOB_RECURSE files ${ROOT}/platform/*.cpp ${ROOT}/platform/*.h)
foreach(file ${files})
  file(READ ${file} text)
  file(RELATIVE_PATH shown ${ROOT} ${file})
  # Comments may quote what the player reads; only the code's own texts count.
  string(REGEX REPLACE "(^|\n)[ \t]*//[^\n]*" "\\1" text "${text}")
  if(text MATCHES "\"[^\"\n]*[${cyrillic_leads}][^\"\n]*\"")
    list(APPEND faults "${shown}: holds a player text (${CMAKE_MATCH_0}): the game hands the engine its words")
  endif()
  foreach(word ${words})
    string(FIND "${text}" "${word}" at)
    if(at GREATER -1)
      list(APPEND faults "${shown}: names the game's stored key ${word}: the game reads its own settings")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" message)
  message(FATAL_ERROR "${message}")
endif()
