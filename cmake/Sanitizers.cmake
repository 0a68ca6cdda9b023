# Applied to everything in the tree so that libraries and tests agree on the runtime.
if(TOLVANE_SANITIZE)
  # Line tables are all a report needs to name file and line; full debug information would
  # double the time spent compiling and linking every test program.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize=${TOLVANE_SANITIZE} -fno-omit-frame-pointer -gline-tables-only)
  else()
    add_compile_options(-fsanitize=${TOLVANE_SANITIZE} -fno-omit-frame-pointer -g1)
  endif()
  add_link_options(-fsanitize=${TOLVANE_SANITIZE})
  if(TOLVANE_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

# Coverage feedback for the fuzzers comes from instrumenting everything they link.
if(TOLVANE_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
