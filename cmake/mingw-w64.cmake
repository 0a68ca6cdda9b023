# Cross-compiles the GUI-free libraries and their tests for 64-bit Windows with Debian's
# mingw-w64 (posix threads, so std::thread and std::mutex work). Test programs run under
# Wine, in a private prefix inside the build directory. scripts/test-win32.sh prepares the
# prefix and starts a Wine session before it runs CTest: the first program of a session
# starts its service processes, and they keep that program's output open for as long as the
# session lasts, so CTest would wait on a test list until its time-out.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Wine finds no compiler runtime DLLs, so link them in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Debian keeps the 64-bit loader out of PATH; calling it directly also avoids the wrapper's
# complaint about a missing 32-bit Wine.
find_program(TOLVANE_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine)
if(TOLVANE_WINE)
  set(TOLVANE_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH
      "Wine prefix the cross-built tests run in")
  # No Mono or Gecko: nothing here needs them and their installers would stall a run.
  set(CMAKE_CROSSCOMPILING_EMULATOR env "WINEPREFIX=${TOLVANE_WINEPREFIX}" WINEDEBUG=-all
      "WINEDLLOVERRIDES=mscoree,mshtml=" "${TOLVANE_WINE}")
endif()
# Test lists are read when ctest runs, so building needs no Wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
