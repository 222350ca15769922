# Writes a CTest file with one test per GoogleTest suite of PROGRAM (run at build time, after
# PROGRAM links): each suite runs in one process, its tests in the order they are written.
#   PROGRAM      the test program
#   OUTPUT       the CTest file to write
#   WORKING_DIR  where the tests run
#   ONE_BY_ONE   suites, separated by commas, whose tests are one CTest test each
#   WEB_SUITES   suites, separated by commas, that open web pages: in the sanitizer build their
#                leak check reads WEB_LSAN_SUPPRESSIONS instead of the test run's suppressions
cmake_minimum_required(VERSION 3.25)
set(ENV{QT_QPA_PLATFORM} offscreen)
# Listing runs no test: in the sanitizer build its exit leak check would find only what Qt and
# the web engine keep for the process, without the test run's suppressions, and its tracer may
# crash (below).
set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")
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
string(REPLACE "," ";" web_suites "${WEB_SUITES}")
string(REPLACE "\n" ";" lines "${listing}")
set(tests "")
set(suite "")
# LeakSanitizer's own tracer sometimes crashes at the exit leak check ("Tracer caught signal",
# google/sanitizers#1353). After every test has passed that is no failure of the program: the
# test counts as skipped, its leak check not done. A failed test prints "[  FAILED  ]" after
# the "[  PASSED  ]" line, so it still fails.
set(tracer_crash [=[[[]  PASSED  []] [0-9]+ tests?[.]\n+Tracer caught signal]=])
# The last suppressions flag counts: appended, it takes the place of the run's file.
set(web_leak_check "")
if(NOT WEB_LSAN_SUPPRESSIONS STREQUAL "")
  set(web_leak_check " ENVIRONMENT_MODIFICATION [==[LSAN_OPTIONS=string_append::suppressions=${WEB_LSAN_SUPPRESSIONS}]==]")
endif()
function(add_ctest suite name filter)
  set(leak_check "")
  if(suite IN_LIST web_suites)
    set(leak_check "${web_leak_check}")
  endif()
  string(APPEND tests
         "add_test([=[${name}]=] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
         "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
         " ENVIRONMENT QT_QPA_PLATFORM=offscreen SKIP_REGULAR_EXPRESSION \"${tracer_crash}\"${leak_check})\n")
  set(tests "${tests}" PARENT_SCOPE)
endfunction()
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(NOT suite IN_LIST one_by_one)
      add_ctest("${suite}" "${suite}" "${suite}.*")
    endif()
  elseif(line MATCHES "^  ([A-Za-z0-9_/]+)( +#.*)?$" AND suite IN_LIST one_by_one)
    add_ctest("${suite}" "${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
if(tests STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} lists no test suite:\n${listing}")
endif()
file(WRITE "${OUTPUT}" "${tests}")
