# The Linux download: a Debian package of everything `cmake --install` installs, made by
# `cpack -G DEB` in the build directory (scripts/package.sh does that and checks the result).
set(TOLVANE_PACKAGE_MAINTAINER "Tolvane developers <developers@tolvane.invalid>" CACHE STRING
  "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME tolvane-assistant)
set(CPACK_PACKAGE_VENDOR "Tolvane")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "configures a radio data-link module over a serial port")
set(CPACK_PACKAGE_DESCRIPTION
  "Tolvane Assistant reads and changes the settings of a radio data-link\n"
  "module through its configuration UART: pick the serial port and its baud\n"
  "rate, open it, then read every setting at once or set and get each one.\n"
  "Every result is a line in the log window.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT ${TOLVANE_PACKAGE_MAINTAINER})
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TOLVANE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the packages of the libraries the programs link (Qt 6, the C++
# runtime), with the versions this build needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

include(CPack)
