# The engine and the game as two libraries.
#
# toad_platform (platform/) is the engine and must not depend on the game. Its include root is a
# folder that holds platform/ alone, so an engine source naming a game header does not compile.
#
# toad_game (state/, interface/, run/, delivery/, encounters/, progression/) builds on the engine,
# its folders in layers. Before either library builds, FolderIncludes.cmake refuses any quoted
# include that points up the layers or out of the engine (one that climbs out with "..", say).
# Components of both register themselves from their own sources, so executables link the two
# archives whole (toad_link_game) to keep those registrations.

set(TOAD_GAME_DIRS state interface run delivery encounters progression)

file(GLOB_RECURSE TOAD_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*.cpp)
file(GLOB_RECURSE TOAD_PLATFORM_FILES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/platform/*.cpp ${CMAKE_SOURCE_DIR}/platform/*.h)

set(engine_include_root ${CMAKE_BINARY_DIR}/engine-include)
file(MAKE_DIRECTORY ${engine_include_root})
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/platform ${engine_include_root}/platform SYMBOLIC)

# One check of the include table per library, run again when one of its files changes.
function(toad_check_includes target folders files)
  set(stamp ${CMAKE_BINARY_DIR}/${target}.checked)
  string(REPLACE ";" "," folder_list "${folders}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DFOLDERS=${folder_list} -DSTAMP=${stamp}
      -P ${CMAKE_SOURCE_DIR}/cmake/FolderIncludes.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/FolderIncludes.cmake
    COMMENT "Checking that the includes of ${folder_list} point down the layers"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${stamp})
endfunction()

toad_check_includes(toad_platform_includes platform "${TOAD_PLATFORM_FILES}")

# Where the installed executable finds the installed scenes and assets, relative to itself.
file(RELATIVE_PATH TOAD_INSTALLED_FILES ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/toad)

add_library(toad_platform STATIC ${TOAD_PLATFORM_SOURCES})
add_dependencies(toad_platform toad_platform_includes)
target_include_directories(toad_platform PRIVATE ${engine_include_root})
target_compile_options(toad_platform PRIVATE ${TOAD_WARNINGS})
target_compile_definitions(toad_platform PRIVATE TOAD_INSTALLED_FILES="${TOAD_INSTALLED_FILES}")
# Only the program's start says the version, so a new version rebuilds that one source.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/app/Game.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS TOAD_VERSION="${PROJECT_VERSION}")
target_link_libraries(toad_platform PUBLIC
  SDL2::SDL2 box2d::box2d nlohmann_json::nlohmann_json SQLite::SQLite3 Threads::Threads PkgConfig::VORBISFILE
  ALSA::ALSA ${CMAKE_DL_LIBS})
# The media libraries load when they are first needed, SDL_mixer when a sound device opens and
# SDL_image and SDL_ttf when a renderer starts (platform/audio/MixerLibrary.h,
# platform/render/DrawingLibraries.h): the engine takes only their headers.
foreach(media SDL2_mixer::SDL2_mixer SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf)
  target_include_directories(toad_platform SYSTEM PUBLIC $<TARGET_PROPERTY:${media},INTERFACE_INCLUDE_DIRECTORIES>)
endforeach()

set(TOAD_GAME_SOURCES)
set(TOAD_GAME_FILES)
foreach(dir ${TOAD_GAME_DIRS})
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  file(GLOB_RECURSE dir_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(APPEND TOAD_GAME_SOURCES ${dir_sources})
  list(APPEND TOAD_GAME_FILES ${dir_sources} ${dir_headers})
endforeach()
toad_check_includes(toad_game_includes "${TOAD_GAME_DIRS}" "${TOAD_GAME_FILES}")

add_library(toad_game STATIC ${TOAD_GAME_SOURCES})
add_dependencies(toad_game toad_game_includes)
target_include_directories(toad_game PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(toad_game PRIVATE ${TOAD_WARNINGS})
target_link_libraries(toad_game PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,toad_platform>")

# Link the game into an executable, keeping every self-registering component.
function(toad_link_game target)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,toad_game>")
  target_compile_options(${target} PRIVATE ${TOAD_WARNINGS})
endfunction()

# A build folder holds the game's files as links to the project's, beside the executables, the
# way an unpacked game holds them (see platform/files/GameFiles.h).
foreach(folder scenes assets)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${CMAKE_BINARY_DIR}/${folder} SYMBOLIC)
endforeach()
