# An installed salesapp, started from another folder, shows what the one in
# the build tree shows: its images, configuration and screens travel with it.
# Run as: cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -P InstalledRun.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/elsewhere ${WORK_DIR}/home-installed ${WORK_DIR}/home-built)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
                OUTPUT_QUIET RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file bin/salesapp bin/salesapp-devserver share/salesapp/salesapp.conf
             share/applications/salesapp-links.desktop)
  if(NOT EXISTS ${WORK_DIR}/prefix/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# The desktop hands the application's links to it.
file(READ ${WORK_DIR}/prefix/share/applications/salesapp-links.desktop desktop_entry)
if(NOT desktop_entry MATCHES "\nExec=salesapp --open-url %u\n" OR
   NOT desktop_entry MATCHES "\nMimeType=[^\n]*x-scheme-handler/salesapp;")
  message(FATAL_ERROR "the desktop entry does not hand salesapp links to the program:\n${desktop_entry}")
endif()

# The status bar shows the time: a second try covers a minute turning between the two runs.
foreach(attempt 1 2)
  execute_process(COMMAND ${WORK_DIR}/prefix/bin/salesapp --home ${WORK_DIR}/home-installed
                          --screenshot ${WORK_DIR}/installed.png
                  WORKING_DIRECTORY ${WORK_DIR}/elsewhere RESULT_VARIABLE installed_run)
  execute_process(COMMAND ${BUILD_DIR}/app/salesapp --home ${WORK_DIR}/home-built --screenshot ${WORK_DIR}/built.png
                  WORKING_DIRECTORY ${WORK_DIR}/elsewhere RESULT_VARIABLE built_run)
  if(NOT installed_run EQUAL 0 OR NOT built_run EQUAL 0)
    message(FATAL_ERROR "salesapp failed: installed ${installed_run}, built ${built_run}")
  endif()
  file(SHA256 ${WORK_DIR}/installed.png installed_hash)
  file(SHA256 ${WORK_DIR}/built.png built_hash)
  if(installed_hash STREQUAL built_hash)
    file(REMOVE_RECURSE ${WORK_DIR})
    return()
  endif()
  file(REMOVE_RECURSE ${WORK_DIR}/home-installed ${WORK_DIR}/home-built)
  file(MAKE_DIRECTORY ${WORK_DIR}/home-installed ${WORK_DIR}/home-built)
endforeach()
message(FATAL_ERROR "the installed salesapp shows another first screen: ${WORK_DIR}/installed.png "
                    "against ${WORK_DIR}/built.png")
