# The game as a web page: toad.js and toad.wasm, with the scenes and the assets packed into
# toad.data, which the page loads before the game starts. The page itself and the hosting folder
# are made from them by scripts/web-package.py.
#
# The page's side of the platform (platform/browser/BrowserModule.js) goes into toad.js ahead of
# the game: the data folder on IndexedDB, sound unlocked by the first gesture, frame figures.

# What the browser's C++ library lacks of the standard (platform/browser/compat).
foreach(target toad_platform toad_game toad)
  target_include_directories(${target} SYSTEM BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/platform/browser/compat)
  # Its compiler still looks for coroutines under std::experimental, and says so.
  target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
endforeach()

# A page loads no libraries at run time: the media libraries, which a native game opens when it
# first needs them, are linked in (platform/audio/MixerLibrary.cpp,
# platform/render/DrawingLibraries.cpp).
target_link_libraries(toad_platform PUBLIC SDL2_mixer::SDL2_mixer SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf)

set_target_properties(toad PROPERTIES SUFFIX ".js")
set(browser_module ${CMAKE_SOURCE_DIR}/platform/browser/BrowserModule.js)
set(browser_library ${CMAKE_SOURCE_DIR}/platform/browser/BrowserLibrary.js)
set(library_funcs ${CMAKE_SOURCE_DIR}/cmake/web/library-funcs.json)
target_link_options(toad PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  # SDL's sound starts suspended and needs these helpers of emscripten's to resume it.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}"
  -sEXPORTED_RUNTIME_METHODS=ccall
  "SHELL:--pre-js ${browser_module}"
  "SHELL:--js-library ${browser_library}"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/scenes@/scenes"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")

# A changed scene, asset or page script relinks the game, which repacks toad.data.
file(GLOB_RECURSE packed_files CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/scenes/* ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET toad APPEND PROPERTY LINK_DEPENDS ${packed_files} ${browser_module} ${browser_library}
  ${library_funcs})
