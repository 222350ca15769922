# scripts/test's last line, which CI reads, never shows a skipped test as passed: ctest counts a
# skip as a pass, so the script names the skipped tests on the line before and counts them apart
# on the last. Runs the script on tiny CTest folders, beside stand-ins for the other scripts
# (the build and the other stages) that do nothing.
# Run as: cmake -DSOURCE_DIR=<root> -DWORK_DIR=<scratch> -P TestTally.cmake
cmake_minimum_required(VERSION 3.25)

set(passes [=[add_test(Passes /bin/sh -c "exit 0")
]=])
set(fails [=[add_test(Fails /bin/sh -c "exit 1")
]=])
# As a suite whose leak check's tracer crashed after every test passed.
set(skipped [=[add_test(TracerSuite /bin/sh -c "echo Tracer caught signal; exit 1")
set_tests_properties(TracerSuite PROPERTIES SKIP_REGULAR_EXPRESSION "Tracer caught signal")
]=])

# Runs scripts/test on a folder with TESTS and checks its exit status and its closing lines.
function(check_tally name tests expected_status expected_end)
  set(root ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/scripts ${root}/build)
  file(GLOB others RELATIVE ${SOURCE_DIR}/scripts ${SOURCE_DIR}/scripts/*)
  list(REMOVE_ITEM others test)
  foreach(other IN LISTS others)
    file(WRITE ${root}/scripts/${other} "#!/bin/sh\n")
    file(CHMOD ${root}/scripts/${other} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  endforeach()
  file(COPY ${SOURCE_DIR}/scripts/test DESTINATION ${root}/scripts)
  file(WRITE ${root}/build/CTestTestfile.cmake "${tests}")
  # A run of its own: not inside the session of a scripts/test that runs this test.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SALESAPP_TEST_SESSION BUILD_DIR=build
                          SKIP_SETUP=1 SALESAPP_ASAN=0 SALESAPP_FUZZ=0 ${root}/scripts/test
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(expected_end "\n${expected_end}\n")
  string(LENGTH "${expected_end}" end_length)
  string(LENGTH "${output}" output_length)
  set(end "")
  if(output_length GREATER_EQUAL end_length)
    math(EXPR start "${output_length} - ${end_length}")
    string(SUBSTRING "${output}" ${start} -1 end)
  endif()
  if(NOT status EQUAL expected_status OR NOT end STREQUAL expected_end)
    message(SEND_ERROR "${name}: exit ${status} (expected ${expected_status}); expected the output to end in"
                       "${expected_end}--- output ---\n${output}")
  endif()
  file(REMOVE_RECURSE ${root})
endfunction()

check_tally(none-skipped "${passes}" 0 "test runs: build 1 (0 failed)\n100% tests passed, 0 tests failed out of 1")
check_tally(one-skipped "${passes}${skipped}" 0
            "test runs: build 2 (0 failed)\nskipped: TracerSuite (build)\ntests: 1 passed, 0 failed, 1 skipped")
check_tally(skipped-and-failed "${passes}${fails}${skipped}" 1
            "test runs: build 3 (1 failed)\nskipped: TracerSuite (build)\ntests: 1 passed, 1 failed, 1 skipped")
