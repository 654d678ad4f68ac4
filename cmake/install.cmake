# Installation, laid out like a desktop program on Linux (prefix /usr in the package):
#   bin/vantorel, bin/vantorel-clips                 the programs
#   share/vantorel/                                  the assets, found from bin/ as ../share/vantorel
#   share/applications/<id>.desktop                  the desktop entry
#   share/icons/hicolor/<size>/apps/<id>.png, .svg   the icon, drawn at build time
#   share/metainfo/<id>.metainfo.xml                 AppStream metadata
#   share/man/man1/vantorel.1.gz, vantorel-clips.1.gz
# bin/ and share/ are spelled out rather than taken from GNUInstallDirs: the programs look for
# their assets at exactly ../share/vantorel.
set(VANTOREL_APP_ID io.github.vantorel.Vantorel)
set(VANTOREL_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

# The icon, drawn by our own tool.
add_subdirectory(tools/icon)
set(VANTOREL_ICON_SIZES 16 32 48 64 128 256 512)
set(VANTOREL_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(VANTOREL_ICON_FILES ${VANTOREL_ICON_DIR}/scalable/apps/${VANTOREL_APP_ID}.svg)
foreach(size ${VANTOREL_ICON_SIZES})
  list(APPEND VANTOREL_ICON_FILES ${VANTOREL_ICON_DIR}/${size}x${size}/apps/${VANTOREL_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${VANTOREL_ICON_FILES}
  COMMAND vantorel-icon ${VANTOREL_ICON_DIR} ${VANTOREL_APP_ID}
  DEPENDS vantorel-icon
  COMMENT "Drawing the icon")

# Manual pages, compressed as Debian keeps them (-n: no time stamp, so builds repeat).
set(VANTOREL_MAN_PAGES vantorel.1 vantorel-clips.1)
set(VANTOREL_MAN_FILES)
foreach(page ${VANTOREL_MAN_PAGES})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9 -n -c ${VANTOREL_PACKAGING_DIR}/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
    DEPENDS ${VANTOREL_PACKAGING_DIR}/${page})
  list(APPEND VANTOREL_MAN_FILES ${CMAKE_BINARY_DIR}/man/${page}.gz)
endforeach()
add_custom_target(vantorel_desktop_files ALL DEPENDS ${VANTOREL_ICON_FILES} ${VANTOREL_MAN_FILES})

install(TARGETS vantorel vantorel-clips RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/vantorel)
install(FILES ${VANTOREL_PACKAGING_DIR}/${VANTOREL_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${VANTOREL_PACKAGING_DIR}/${VANTOREL_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${VANTOREL_ICON_DIR} DESTINATION share/icons)
install(FILES ${VANTOREL_MAN_FILES} DESTINATION share/man/man1)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/examples/ DESTINATION share/doc/vantorel/examples)

# A test that installs into a temporary prefix and runs the installed program from there.
if(VANTOREL_TESTS)
  add_test(NAME Install.InstalledProgramRunsOnItsOwnAssets
    COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/install_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(Install.InstalledProgramRunsOnItsOwnAssets PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
