# `make package`: a Debian package of the install tree (CPack, DEB generator).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantorel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make short battle movies of two stick figures")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Pick actions from a palette for the left or the right stick figure and Vantorel builds a
timeline of up to 88 clip frames, adding the distance changes, hit reactions and answers that
belong around each action. Play the movie over a background with music, save it, or render it
to an MP4 file. A headless mode runs automation scripts.")
set(CPACK_PACKAGE_CONTACT "The Vantorel developers")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Dependencies: the packages of the shared libraries the programs link, with the versions they
# need, as dpkg-shlibdeps reads them from the binaries (libsdl2-2.0-0, libavcodec59, libcairo2,
# libsqlite3-0, ...), and the CJK font that the text needs at run time, which no binary names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
include(CPack)
