# scripts/compile-alone fails on a file that compiles only inside a batch: a header whose inline
# function needs a class it only declares, and a source that uses what an earlier source of its
# batch defines. Runs a copy of the script in a small git checkout whose one batch compiles.
# Run as: cmake -DSOURCE_DIR=<root> -DWORK_DIR=<scratch> -DCXX=<compiler> -P CompileAlone.cmake
cmake_minimum_required(VERSION 3.25)

set(root ${WORK_DIR})
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root}/scripts ${root}/build/CMakeFiles/lib.dir/Unity)
file(COPY ${SOURCE_DIR}/scripts/compile-alone DESTINATION ${root}/scripts)

function(git)
  execute_process(COMMAND git -c user.name=test -c user.email=test@example.invalid ${ARGN}
                  WORKING_DIRECTORY ${root} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "git ${ARGN}: ${error}")
  endif()
endfunction()

file(WRITE ${root}/.gitignore "/build/\n")
file(WRITE ${root}/lib/Part.h "#pragma once\nstruct Part {\n  int size = 1;\n};\n")
# Compiles after Part.h only.
set(holder_alone_fails "#pragma once\nstruct Part;\ninline int sizeOf(const Part &part) { return part.size; }\n")
set(holder "#pragma once\n#include \"lib/Part.h\"\ninline int sizeOf(const Part &part) { return part.size; }\n")
file(WRITE ${root}/lib/Holder.h "${holder_alone_fails}")
file(WRITE ${root}/lib/First.cpp "#include \"lib/Part.h\"\nstruct Local {\n  int n = 2;\n};\nint first() { return Part{}.size; }\n")
# Uses First.cpp's Local.
set(second_alone_fails "#include \"lib/Holder.h\"\nint second() { return sizeOf(Part{}) + Local{}.n; }\n")
set(second "#include \"lib/Holder.h\"\nint second() { return sizeOf(Part{}); }\n")
file(WRITE ${root}/lib/Second.cpp "${second_alone_fails}")
file(WRITE ${root}/build/CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx
     "#include \"${root}/lib/First.cpp\"\n#include \"${root}/lib/Second.cpp\"\n")
file(WRITE ${root}/build/compile_commands.json
     "[{\"directory\": \"${root}/build\", \"file\": \"${root}/build/CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx\",
       \"command\": \"${CXX} -std=c++20 -I${root} -o unity_0_cxx.cxx.o -c ${root}/build/CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx\"}]")
git(init --quiet)
git(add .)
git(commit --quiet -m first)

# The batch itself compiles.
execute_process(COMMAND ${CXX} -std=c++20 -I${root} -fsyntax-only ${root}/build/CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx
                RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the batch does not compile: ${error}")
endif()

# Runs the script and checks its exit status, that it names the files expected to fail and
# no others, and that it compiled what it says.
function(check_alone name environment expected_status expected_failed expected_summary)
  # Each case names the settings it runs under: none comes from the run around it (CI sets
  # COMPILE_ALONE_ALL, for one).
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=COMPILE_ALONE_ALL --unset=COMPILE_ALONE_BASE
                          --unset=COMPILE_ALONE_JOBS BUILD_DIR=build ${environment} ${root}/scripts/compile-alone
                  WORKING_DIRECTORY ${root} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX MATCHALL "compile-alone: [^ ]+ does not compile alone" failed "${output}")
  list(TRANSFORM failed REPLACE "compile-alone: ([^ ]+) does not compile alone" "\\1")
  list(SORT failed)
  if(NOT status EQUAL expected_status OR NOT failed STREQUAL expected_failed
     OR NOT output MATCHES "compile-alone: ${expected_summary}\n")
    message(SEND_ERROR "${name}: exit ${status} (expected ${expected_status}), failed '${failed}' (expected "
                       "'${expected_failed}'), expected \"${expected_summary}\"\n--- output ---\n${output}")
  endif()
endfunction()

# Without the commit the change starts from (the first has no parent), every source compiles alone.
check_alone(no-base-commit "COMPILE_ALONE_BASE=HEAD~1" 1 "lib/Holder.h;lib/Second.cpp"
            "2 headers and 2 sources compiled alone, 2 failed")
# Nothing changed since the base: every header still, but no source.
check_alone(no-change "COMPILE_ALONE_BASE=HEAD" 1 "lib/Holder.h" "2 headers and 0 sources compiled alone, 1 failed")
check_alone(every-source "COMPILE_ALONE_BASE=HEAD;COMPILE_ALONE_ALL=1" 1 "lib/Holder.h;lib/Second.cpp"
            "2 headers and 2 sources compiled alone, 2 failed")

# Mending the header changes it: the sources including it compile alone too.
file(WRITE ${root}/lib/Holder.h "${holder}")
git(commit --quiet -am "Holder.h includes Part.h")
check_alone(includer-of-changed-header "" 1 "lib/Second.cpp" "2 headers and 1 sources compiled alone, 1 failed")
# A change not yet committed counts.
file(WRITE ${root}/lib/Second.cpp "${second}")
check_alone(work-tree "COMPILE_ALONE_BASE=HEAD" 0 "" "2 headers and 1 sources compiled alone, 0 failed")

file(REMOVE_RECURSE ${root})
