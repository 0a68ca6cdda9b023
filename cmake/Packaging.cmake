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

# What Debian asks of a package beside its programs: a manual page for each program, the
# copyright and a Debian changelog in the package's documentation directory, the manual pages
# and changelog compressed as dpkg-dev's tools do it (gzip -9n: no name or time stamp inside).
include(GNUInstallDirs)
find_program(TOLVANE_GZIP gzip REQUIRED)
set(TOLVANE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
set(TOLVANE_DEBIAN_VERSION ${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(TOLVANE_DOC_BUILD_DIR ${PROJECT_BINARY_DIR}/packaging)

# Makes FILE when building (by the COMMANDS, which need DEPENDS, or as a copy of SOURCE),
# compresses it into FILE.gz and installs that to DESTINATION.
function(tolvane_gzipped_file file destination)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "SOURCE" "COMMANDS;DEPENDS")
  if(arg_SOURCE)
    set(arg_COMMANDS COMMAND ${CMAKE_COMMAND} -E copy ${arg_SOURCE} ${file})
    list(APPEND arg_DEPENDS ${arg_SOURCE})
  endif()
  add_custom_command(OUTPUT ${file}.gz ${arg_COMMANDS}
    COMMAND ${TOLVANE_GZIP} -9nf ${file}
    DEPENDS ${arg_DEPENDS} VERBATIM)
  cmake_path(GET file FILENAME name)
  add_custom_target(${name}.gz ALL DEPENDS ${file}.gz)
  install(FILES ${file}.gz DESTINATION ${destination})
endfunction()

set(TOLVANE_MAN_DIR ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET tolvane-assistant)
  tolvane_gzipped_file(${TOLVANE_DOC_BUILD_DIR}/tolvane-assistant.1 ${TOLVANE_MAN_DIR}
    SOURCE ${PROJECT_SOURCE_DIR}/packaging/tolvane-assistant.1)
endif()
# tolvane-config's page is its --help and that of each command, so it never falls behind the
# program. A build without help2man leaves it out; the package stage installs help2man and
# checks that the page is there.
find_program(TOLVANE_HELP2MAN help2man)
if(TARGET tolvane-config AND TOLVANE_HELP2MAN)
  tolvane_gzipped_file(${TOLVANE_DOC_BUILD_DIR}/tolvane-config.1 ${TOLVANE_MAN_DIR}
    COMMANDS
      COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/cli-commands-man.sh
        $<TARGET_FILE:tolvane-config> ${TOLVANE_DOC_BUILD_DIR}/tolvane-config.commands
      COMMAND ${TOLVANE_HELP2MAN} --no-info --section=1
        "--name=configure a radio data-link module from the command line"
        --include=${TOLVANE_DOC_BUILD_DIR}/tolvane-config.commands
        --output=${TOLVANE_DOC_BUILD_DIR}/tolvane-config.1 $<TARGET_FILE:tolvane-config>
    DEPENDS tolvane-config ${PROJECT_SOURCE_DIR}/packaging/cli-commands-man.sh)
elseif(TARGET tolvane-config)
  message(STATUS "help2man not found: tolvane-config's manual page is not made")
endif()

configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in
  ${TOLVANE_DOC_BUILD_DIR}/copyright @ONLY)
install(FILES ${TOLVANE_DOC_BUILD_DIR}/copyright DESTINATION ${TOLVANE_DOC_DIR})
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in
  ${TOLVANE_DOC_BUILD_DIR}/changelog.Debian.in @ONLY)
tolvane_gzipped_file(${TOLVANE_DOC_BUILD_DIR}/changelog.Debian ${TOLVANE_DOC_DIR}
  SOURCE ${TOLVANE_DOC_BUILD_DIR}/changelog.Debian.in)

include(CPack)
