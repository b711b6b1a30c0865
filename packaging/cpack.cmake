# The Debian package: cpack -G DEB in the build folder (scripts/package).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tavrin-zaz-uzeraz")
set(CPACK_PACKAGE_VENDOR "Tavrin Digital")
set(CPACK_PACKAGE_CONTACT "Tavrin Digital <uzeraz@tavrin-digital.com>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop player for Flash Video (FLV) files")
set(CPACK_PACKAGE_DESCRIPTION
    "Tavrin ZAZ Uzeraz plays Flash Video files in a small borderless window with
its own controls, shows what an FLV file holds and copies its MP3 audio
track out. It includes uzeraz-flv, the same FLV reading from the command line.")
set(CPACK_STRIP_FILES ON)
# Only the shipped program's component, as one package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};uzeraz;/")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tavrin Digital <uzeraz@tavrin-digital.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION "video")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The movies import these QML modules at run time (QtQuick itself pulls in
# QtQml and its worker scripts); no library links them, so the shared-library
# scan can't find them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtqml, qml6-module-qtqml-workerscript, qml6-module-qtquick, qml6-module-qtquick-window, qml6-module-qtquick-shapes")
# The association refreshes the user's MIME and desktop databases when these are there;
# on a Wayland desktop the window is native with Qt's Wayland plugin, not run
# through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, qt6-wayland")

include(CPack)
