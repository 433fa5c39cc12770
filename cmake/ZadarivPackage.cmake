# A Debian package of the installed tree: `cpack -G DEB` in a build folder configured
# with CMAKE_INSTALL_PREFIX=/usr (scripts/package.sh does both).
set(CPACK_PACKAGE_NAME zadariv)
set(CPACK_PACKAGE_VENDOR "綴箱")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Personal text-data manager for Japanese writers")
set(CPACK_PACKAGE_DESCRIPTION
    "Short Shift-JIS notes, boxes, kept in a folder shown as a grid of lettered columns\n and numbered rows, with a Japanese-aware editor below it.")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "綴箱 developers")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries are found from the executable itself; what it loads at run time
# (the platform plugins, the translations of the standard buttons, the SVG reader for
# the icon, a Japanese font)
# is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, libqt6svg6, fonts-ipafont-gothic | fonts-noto-cjk, fonts-ipafont-mincho | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
