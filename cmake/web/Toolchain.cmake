# The browser build: Debian's emscripten toolchain, plus what the game's CMake needs from it.
#
# The libraries come from scripts/web-deps, installed under TOAD_WEB_PREFIX (the web build's
# cache folder); emscripten's toolchain looks for packages only inside its own root paths, so the
# prefix joins them.

set(TOAD_EMSCRIPTEN_ROOT "$ENV{EMSCRIPTEN_ROOT}")
if(NOT TOAD_EMSCRIPTEN_ROOT)
  set(TOAD_EMSCRIPTEN_ROOT /usr/share/emscripten)
endif()
include(${TOAD_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

if(NOT TOAD_WEB_PREFIX)
  set(TOAD_WEB_PREFIX "$ENV{TOAD_WEB_PREFIX}")
endif()
if(NOT TOAD_WEB_PREFIX)
  message(FATAL_ERROR "TOAD_WEB_PREFIX names no folder: build the web libraries with scripts/web-deps "
                      "and pass the prefix it prints (./web does both)")
endif()
set(TOAD_WEB_PREFIX "${TOAD_WEB_PREFIX}" CACHE PATH "The web libraries built by scripts/web-deps")
list(PREPEND CMAKE_FIND_ROOT_PATH "${TOAD_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${TOAD_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${TOAD_WEB_PREFIX}/lib/pkgconfig:${TOAD_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# CMake 3.25 knows no whole-archive link feature for emscripten; wasm-ld speaks GNU ld's flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The game catches the exceptions of its JSON reader (damaged saves are reported, never lost).
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
