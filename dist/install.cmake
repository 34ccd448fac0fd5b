# Installing and packaging: the three programs, the data under share/glimmerbrand (where the
# installed window program starts), the desktop entry, the AppStream metainfo, icons from 16 to
# 256 pixels drawn from the game's own pictures, the man page, and a Debian package through CPack.
set(GLIMMER_APP_ID io.github.glimmerbrand.Glimmerbrand)
set(dist ${PROJECT_SOURCE_DIR}/dist)
set(generated ${PROJECT_BINARY_DIR}/dist)

set(programs glimmerbrand-replay glimmerbrand-assets)
if(GLIMMER_WITH_SDL)
  list(PREPEND programs glimmerbrand)
endif()
install(TARGETS ${programs} RUNTIME DESTINATION ${GLIMMER_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/glimmerbrand)

configure_file(${dist}/${GLIMMER_APP_ID}.metainfo.xml ${generated}/${GLIMMER_APP_ID}.metainfo.xml
               @ONLY)
configure_file(${dist}/changelog ${generated}/changelog @ONLY)
set(pages glimmerbrand.6 glimmerbrand-replay.6 glimmerbrand-assets.6)
set(compressed ${generated}/changelog.gz)
foreach(page ${pages})
  configure_file(${dist}/${page} ${generated}/${page} @ONLY)
  list(APPEND compressed ${generated}/${page}.gz)
endforeach()

# Debian wants man pages and the changelog compressed, without a time stamp.
find_program(GZIP gzip REQUIRED)
list(TRANSFORM pages PREPEND ${generated}/)
add_custom_command(OUTPUT ${compressed}
  COMMAND ${GZIP} -9nkf ${pages} ${generated}/changelog
  DEPENDS ${pages} ${generated}/changelog)

# The icons: Brek facing the player, drawn for each size from the game's own 16x16 pictures
# enlarged by whole factors (sharp pixels, as in the game) by the asset tool, through the same
# drawing the window's icon comes from.
set(icons)
foreach(size 16 32 48 64 128 256)
  set(icon ${generated}/icon-${size}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND glimmerbrand-assets export-icon ${PROJECT_SOURCE_DIR}/data ${size} ${icon}
    DEPENDS glimmerbrand-assets ${PROJECT_SOURCE_DIR}/data/tiles/grass1.mdt
            ${PROJECT_SOURCE_DIR}/data/tiles/yf1.mdt ${PROJECT_SOURCE_DIR}/data/nmedia.pal)
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${GLIMMER_APP_ID}.png)
endforeach()
add_custom_target(glimmer_dist ALL DEPENDS ${icons} ${compressed})

# The desktop entry, written at install time with the program's full path (see the script).
install(CODE "
  set(GLIMMER_DESKTOP_SOURCE [[${dist}/${GLIMMER_APP_ID}.desktop]])
  set(GLIMMER_DESKTOP_BUILT [[${generated}/${GLIMMER_APP_ID}.desktop]])
  set(GLIMMER_DESKTOP_BINDIR [[${GLIMMER_INSTALL_BINDIR}]])
  set(GLIMMER_DESKTOP_DIR [[${CMAKE_INSTALL_DATADIR}/applications]])
")
install(SCRIPT ${dist}/install_desktop_entry.cmake)
install(FILES ${generated}/${GLIMMER_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${generated}/glimmerbrand.6.gz ${generated}/glimmerbrand-replay.6.gz
              ${generated}/glimmerbrand-assets.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${generated}/changelog.gz ${dist}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glimmerbrand)

# cpack -G DEB in the build directory.
set(CPACK_PACKAGE_NAME glimmerbrand)
set(CPACK_PACKAGE_VENDOR "Glimmerbrand developers")
set(CPACK_PACKAGE_CONTACT "Glimmerbrand developers <glimmerbrand@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small tile RPG in the classic 320x200 palette mode")
# CPack puts the summary in front as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The hero Brek walks a smoothly scrolling overworld, enters a two-floor castle
and a town through palette fades, talks to the king and his advisor and visits
a magic shop. Keyboard or gamepad; F12 screenshots; recorded plays replay
headless with glimmerbrand-replay.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY glimmerbrand)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_GENERATOR DEB)
include(CPack)
