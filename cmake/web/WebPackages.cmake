# The web libraries (scripts/web-deps) are static builds, whose CMake packages name their targets
# "...-static". The game links the names the shared builds use.
foreach(package SDL2 SDL2_ttf SDL2_image SDL2_mixer)
  if(NOT TARGET ${package}::${package} AND TARGET ${package}::${package}-static)
    add_library(${package}::${package} ALIAS ${package}::${package}-static)
  endif()
endforeach()

# pkg-config names vorbisfile alone; a static link needs vorbis and ogg after it.
find_package(Vorbis CONFIG REQUIRED)
set_property(TARGET PkgConfig::VORBISFILE APPEND PROPERTY INTERFACE_LINK_LIBRARIES Vorbis::vorbisfile)

# The browser has no ALSA (platform/browser/compat/alsa stands in for its one call).
add_library(ALSA::ALSA INTERFACE IMPORTED)
