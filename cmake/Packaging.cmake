# The Linux downloads: two Debian packages from one `cpack -G DEB` in the build directory
# (scripts/package.sh does that and checks them). Each install() rule names its component:
#   config     tolvane-config: the command line, its manual page, completions and documents;
#              it needs the C and C++ runtimes only, so a bench without a screen takes it alone
#   assistant  tolvane-assistant: the Qt dialog, its desktop entry, icons and metainfo
set(TOLVANE_PACKAGE_MAINTAINER "Tolvane developers <developers@tolvane.invalid>" CACHE STRING
  "The Maintainer field of the Debian packages")

set(CPACK_PACKAGE_NAME tolvane-assistant)
set(CPACK_PACKAGE_VENDOR "Tolvane")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TOLVANE_PACKAGE_MAINTAINER})
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL config assistant)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TOLVANE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the packages of the libraries each package's programs link (Qt 6 for
# the dialog, the C and C++ runtimes for both), with the versions this build needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(TOLVANE_DESCRIPTION_TAIL
  "The same engine, serial layer and COM numbers serve the dialog\n"
  "(tolvane-assistant) and the command line (tolvane-config).")
string(JOIN "" TOLVANE_DESCRIPTION_TAIL ${TOLVANE_DESCRIPTION_TAIL})

set(CPACK_DEBIAN_CONFIG_PACKAGE_NAME tolvane-config)
set(CPACK_COMPONENT_CONFIG_DESCRIPTION
  "configure a radio data-link module from the command line\n"
  "tolvane-config reads and changes the settings of a radio data-link module\n"
  "through its configuration UART, from a shell or a script: list the serial\n"
  "ports, find the module's baud rate, read every setting, set some, save\n"
  "them as a JSON profile and apply or verify a profile, on many ports at\n"
  "once. Results come as text or as JSON documents, and the exit status\n"
  "says whether everything asked is in force. It needs no display.\n"
  "${TOLVANE_DESCRIPTION_TAIL}")
string(JOIN "" CPACK_COMPONENT_CONFIG_DESCRIPTION ${CPACK_COMPONENT_CONFIG_DESCRIPTION})

set(CPACK_DEBIAN_ASSISTANT_PACKAGE_NAME tolvane-assistant)
set(CPACK_DEBIAN_ASSISTANT_PACKAGE_SECTION comm)
# The dialog runs without the command line, so it does not depend on it; apt installs what a
# package recommends by default, so a desktop user still gets both.
set(CPACK_DEBIAN_ASSISTANT_PACKAGE_RECOMMENDS tolvane-config)
set(CPACK_COMPONENT_ASSISTANT_DESCRIPTION
  "configure a radio data-link module over a serial port (dialog)\n"
  "Tolvane Assistant reads and changes the settings of a radio data-link\n"
  "module through its configuration UART: pick the serial port and its baud\n"
  "rate, open it, then read every setting at once or set and get each one.\n"
  "Every result is a line in the log window. The command line for scripts\n"
  "and benches without a screen is in the package tolvane-config.\n"
  "${TOLVANE_DESCRIPTION_TAIL}")
string(JOIN "" CPACK_COMPONENT_ASSISTANT_DESCRIPTION ${CPACK_COMPONENT_ASSISTANT_DESCRIPTION})

# What Debian asks of a package beside its programs: a manual page for each program, the
# copyright and a Debian changelog in the package's documentation directory, the manual pages
# and changelog compressed as dpkg-dev's tools do it (gzip -9n: no name or time stamp inside).
include(GNUInstallDirs)
find_program(TOLVANE_GZIP gzip REQUIRED)
set(TOLVANE_DEBIAN_VERSION ${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(TOLVANE_DOC_BUILD_DIR ${PROJECT_BINARY_DIR}/packaging)
set(TOLVANE_MAN_DIR ${CMAKE_INSTALL_MANDIR}/man1)

# Makes FILE when building (by the COMMANDS, which need DEPENDS, or as a copy of SOURCE),
# compresses it into FILE.gz and installs that to DESTINATION in COMPONENT.
function(tolvane_gzipped_file file destination component)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "SOURCE" "COMMANDS;DEPENDS")
  if(arg_SOURCE)
    set(arg_COMMANDS COMMAND ${CMAKE_COMMAND} -E copy ${arg_SOURCE} ${file})
    list(APPEND arg_DEPENDS ${arg_SOURCE})
  endif()
  add_custom_command(OUTPUT ${file}.gz ${arg_COMMANDS}
    COMMAND ${TOLVANE_GZIP} -9nf ${file}
    DEPENDS ${arg_DEPENDS} VERBATIM)
  # Named after its place in the build tree: each package has a changelog.Debian of its own.
  file(RELATIVE_PATH name ${PROJECT_BINARY_DIR} ${file}.gz)
  string(MAKE_C_IDENTIFIER ${name} name)
  add_custom_target(${name} ALL DEPENDS ${file}.gz)
  install(FILES ${file}.gz DESTINATION ${destination} COMPONENT ${component})
endfunction()

# The licence as the copyright file's License paragraph wants it: the permission text of
# LICENSE, each line indented by a space, an empty line as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE TOLVANE_LICENSE_TEXT)
string(REGEX REPLACE "^.*\n(Permission )" "\\1" TOLVANE_LICENSE_TEXT "${TOLVANE_LICENSE_TEXT}")
string(STRIP "${TOLVANE_LICENSE_TEXT}" TOLVANE_LICENSE_TEXT)
string(REPLACE "\n\n" "\n.\n" TOLVANE_LICENSE_TEXT "${TOLVANE_LICENSE_TEXT}")
string(REPLACE "\n" "\n " TOLVANE_LICENSE_PARAGRAPH " ${TOLVANE_LICENSE_TEXT}")

# Each package's documentation directory: the copyright and its own Debian changelog.
function(tolvane_package_docs package component)
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${package})
  set(build_dir ${TOLVANE_DOC_BUILD_DIR}/${package})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${build_dir}/copyright @ONLY)
  install(FILES ${build_dir}/copyright DESTINATION ${doc_dir} COMPONENT ${component})
  set(TOLVANE_CHANGELOG_PACKAGE ${package})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in
    ${build_dir}/changelog.Debian.in @ONLY)
  tolvane_gzipped_file(${build_dir}/changelog.Debian ${doc_dir} ${component}
    SOURCE ${build_dir}/changelog.Debian.in)
endfunction()

# A program's installation: stripped by CPack, and without the compiler's .comment notes,
# which only name the compiler's version.
function(tolvane_install_program target component)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
  install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${target}\"
      COMMAND_ERROR_IS_FATAL ANY)" COMPONENT ${component})
endfunction()

# The AppStream metainfo of a package's program, named after its component id as software
# centres look it up.
function(tolvane_metainfo program id component)
  set(file ${TOLVANE_DOC_BUILD_DIR}/${id}.metainfo.xml)
  configure_file(${TOLVANE_PACKAGING_DIR}/${program}.metainfo.xml.in ${file} @ONLY)
  install(FILES ${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT ${component})
endfunction()
set(TOLVANE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(TOLVANE_RES_DIR ${PROJECT_SOURCE_DIR}/src/res)

if(TARGET tolvane-config)
  set(config_doc ${CMAKE_INSTALL_DATADIR}/doc/tolvane-config)
  tolvane_install_program(tolvane-config config)
  tolvane_package_docs(tolvane-config config)
  tolvane_gzipped_file(${TOLVANE_DOC_BUILD_DIR}/tolvane-config.1 ${TOLVANE_MAN_DIR} config
    SOURCE ${TOLVANE_PACKAGING_DIR}/tolvane-config.1)
  # What --help and the manual page point to: the README, and the JSON documents described
  # and as a schema that programs reading them can check against.
  # The bash completion, written from the program's own completion table.
  set(completion ${TOLVANE_COMPLETION_BUILD_DIR}/tolvane-config)
  add_custom_command(OUTPUT ${completion}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TOLVANE_COMPLETION_BUILD_DIR}
    COMMAND bash ${TOLVANE_PACKAGING_DIR}/completions/make-completion.sh
      $<TARGET_FILE:tolvane-config> ${TOLVANE_PACKAGING_DIR}/completions/tolvane-config.bash.in
      ${completion}
    DEPENDS tolvane-config ${TOLVANE_PACKAGING_DIR}/completions/make-completion.sh
      ${TOLVANE_PACKAGING_DIR}/completions/tolvane-config.bash.in
    VERBATIM)
  add_custom_target(tolvane-config-completion ALL DEPENDS ${completion})
  install(FILES ${completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    COMPONENT config)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/json-output.md
    ${PROJECT_SOURCE_DIR}/docs/json-output.schema.json
    DESTINATION ${config_doc} COMPONENT config)
  tolvane_metainfo(tolvane-config invalid.tolvane.config config)
endif()

if(TARGET tolvane-assistant)
  tolvane_install_program(tolvane-assistant assistant)
  tolvane_package_docs(tolvane-assistant assistant)
  tolvane_gzipped_file(${TOLVANE_DOC_BUILD_DIR}/tolvane-assistant.1 ${TOLVANE_MAN_DIR} assistant
    SOURCE ${TOLVANE_PACKAGING_DIR}/tolvane-assistant.1)
  install(FILES ${TOLVANE_RES_DIR}/tolvane-assistant.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    COMPONENT assistant)
  install(FILES ${TOLVANE_RES_DIR}/icons/tolvane-assistant.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps COMPONENT assistant)
  install(FILES ${TOLVANE_RES_DIR}/icons/tolvane-assistant-128.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps
    RENAME tolvane-assistant.png COMPONENT assistant)
  tolvane_metainfo(tolvane-assistant invalid.tolvane.assistant assistant)
endif()

include(CPack)
