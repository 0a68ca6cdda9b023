# The programs users get (in an optimised Linux build without sanitizers, as the Debian packages
# are made) carry Debian's hardening flags, as dpkg-buildflags gives them with every hardening
# feature on: fortified functions, stack protector, format checks, read-only relocations bound
# at start. Its -g, -O and path maps are left to the build type. Included by src/, so that they
# hold for the programs and their libraries only: the tests ignore some results on purpose.
if(NOT WIN32 AND NOT TOLVANE_SANITIZE
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  find_program(TOLVANE_DPKG_BUILDFLAGS dpkg-buildflags)
  if(TOLVANE_DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
          ${TOLVANE_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^(-g|-O.*|-ffile-prefix-map=.*)$")
      if(kind STREQUAL LDFLAGS)
        add_link_options(${flags})
      else()
        add_compile_options(${flags})
      endif()
    endforeach()
  else()
    message(STATUS "dpkg-buildflags not found: built without Debian's hardening flags")
  endif()
endif()
