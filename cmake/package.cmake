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
# The shared libraries the programs link (their packages, as dpkg -S names them on Debian 12)
# and the CJK font that the text needs at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libsdl2-ttf-2.0-0, libsdl2-image-2.0-0, libavcodec59, libavformat59, libavutil57, libswscale6, libswresample4, libcairo2, libsqlite3-0, libfontconfig1, fonts-noto-cjk")
include(CPack)
