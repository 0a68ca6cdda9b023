# Turns a build's compile_commands.json into a Ninja file that runs every compile command
# with -fsyntax-only: the compiler's analyses and warnings (the build's -Werror included)
# without code generation, object files or linking. Also lists the sources the build
# generates (moc, rcc), which must exist before they are checked.
# Usage: cmake -DBUILD_DIR=dir -P syntax-only-ninja.cmake
#   writes dir/syntax-only/build.ninja and dir/generated-sources.txt
file(READ "${BUILD_DIR}/compile_commands.json" json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
set(ninja "rule check\n  command = cd $dir && $cmd -fsyntax-only\n  description = Checking $src\n\n")
set(generated "")
foreach(i RANGE ${last})
  string(JSON dir GET "${json}" ${i} directory)
  string(JSON cmd GET "${json}" ${i} command)
  string(JSON src GET "${json}" ${i} file)
  # No object file, so no output and no dependency file either.
  string(REGEX REPLACE " -(o|MT|MF) [^ ]+" "" cmd "${cmd}")
  string(REPLACE " -MD" "" cmd "${cmd}")
  string(REPLACE "$" "$$" cmd "${cmd}")
  string(APPEND ninja "build check-${i}: check\n  dir = ${dir}\n  cmd = ${cmd}\n  src = ${src}\n")
  cmake_path(IS_PREFIX BUILD_DIR "${src}" NORMALIZE in_build)
  if(in_build)
    cmake_path(RELATIVE_PATH src BASE_DIRECTORY "${BUILD_DIR}")
    string(APPEND generated "${src}\n")
  endif()
endforeach()
file(WRITE "${BUILD_DIR}/syntax-only/build.ninja" "${ninja}")
file(WRITE "${BUILD_DIR}/generated-sources.txt" "${generated}")
