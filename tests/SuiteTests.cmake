# Writes a CTest file with one test per GoogleTest suite of PROGRAM (run at build time, after
# PROGRAM links): each suite runs in one process, its tests in the order they are written.
#   PROGRAM      the test program
#   OUTPUT       the CTest file to write
#   WORKING_DIR  where the tests run
#   ONE_BY_ONE   suites, separated by commas, whose tests are one CTest test each
cmake_minimum_required(VERSION 3.25)
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKING_DIR}"
                TIMEOUT 60
                RESULT_VARIABLE result
                OUTPUT_VARIABLE listing
                ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

# A suite's line is its name and a dot at the line's start, a typed suite's followed by a
# comment; its tests' lines are indented, a parameterised test's followed by a comment.
string(REPLACE "," ";" one_by_one "${ONE_BY_ONE}")
string(REPLACE "\n" ";" lines "${listing}")
set(tests "")
set(suite "")
# LeakSanitizer's own tracer sometimes crashes at the exit leak check ("Tracer caught signal",
# google/sanitizers#1353). After every test has passed that is no failure of the program: the
# test counts as skipped, its leak check not done. A failed test prints "[  FAILED  ]" after
# the "[  PASSED  ]" line, so it still fails.
set(tracer_crash [=[[[]  PASSED  []] [0-9]+ tests?[.]\n+Tracer caught signal]=])
function(add_ctest name filter)
  string(APPEND tests
         "add_test([=[${name}]=] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
         "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
         " ENVIRONMENT QT_QPA_PLATFORM=offscreen SKIP_REGULAR_EXPRESSION \"${tracer_crash}\")\n")
  set(tests "${tests}" PARENT_SCOPE)
endfunction()
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(NOT suite IN_LIST one_by_one)
      add_ctest("${suite}" "${suite}.*")
    endif()
  elseif(line MATCHES "^  ([A-Za-z0-9_/]+)( +#.*)?$" AND suite IN_LIST one_by_one)
    add_ctest("${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
if(tests STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} lists no test suite:\n${listing}")
endif()
file(WRITE "${OUTPUT}" "${tests}")
