# Warnings for our own targets only; third-party headers come in as system includes. Clang
# also checks the lock annotations (model/ThreadSafety.h).
function(tolvane_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${TOLVANE_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
      -Wno-sign-conversion $<$<BOOL:${TOLVANE_WERROR}>:-Werror>)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      target_compile_options(${target} PRIVATE -Wthread-safety)
    elseif(CMAKE_UNITY_BUILD)
      # A unity build includes the sources, so GCC takes a class of a source file whose members
      # use that file's anonymous namespace for one in a header, which this warning is about.
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()
