# What a Linux desktop needs to list and launch the installed game, beside share/toad/: the
# desktop entry, the software centres' entry (AppStream metainfo), the icon at every size in the
# hicolor theme and the manual page. The metainfo and the manual page carry the project's version.

# The software centres know the game by a reverse-domain name; the launcher, the icon and the
# program keep the short name `toad`.
set(TOAD_APP_ID org.toaddunes.toad CACHE STRING "The game's AppStream component id")
# Where the web build's hosting folder is served (scripts/web-build), with the screenshots the
# software centres show in its screenshots/ folder.
set(TOAD_HOMEPAGE https://toad.example.org CACHE STRING "The address the game's web page is hosted at")

set(TOAD_ICON_SIZES 16 24 32 48 64 128 192 256 512)

set(desktop_out ${CMAKE_BINARY_DIR}/desktop)
configure_file(${CMAKE_SOURCE_DIR}/desktop/toad.metainfo.xml.in ${desktop_out}/${TOAD_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/desktop/toad.6.in ${desktop_out}/toad.6 @ONLY)

install(FILES ${CMAKE_SOURCE_DIR}/desktop/toad.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_out}/${TOAD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop_out}/toad.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size ${TOAD_ICON_SIZES})
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/icons/icon_${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME toad.png)
endforeach()
