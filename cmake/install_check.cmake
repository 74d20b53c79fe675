# Installs the build tree BUILD_DIR into the scratch prefix PREFIX, checks the layout (bin/ with
# nonogram-solve, and nonogram-app when APP is on; assets/ with every combination file of the
# build), then runs the installed nonogram-solve on PUZZLE from outside the build tree: it must
# print what the built one prints, and fail once the installed assets are gone, which shows that
# it read them and not the build's.
# Usage: cmake -DBUILD_DIR=... -DPREFIX=... -DPUZZLE=... -DAPP=ON|OFF -P install_check.cmake
foreach(variable BUILD_DIR PREFIX PUZZLE APP)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "install_check.cmake: -D${variable}=... missing")
  endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

set(expected_programs nonogram-solve)
if(APP)
  list(APPEND expected_programs nonogram-app)
endif()
foreach(program ${expected_programs})
  if(NOT EXISTS ${PREFIX}/bin/${program})
    message(FATAL_ERROR "${PREFIX}/bin/${program} was not installed")
  endif()
endforeach()

file(GLOB built_assets RELATIVE ${BUILD_DIR}/assets ${BUILD_DIR}/assets/*)
file(GLOB installed_assets RELATIVE ${PREFIX}/assets ${PREFIX}/assets/*)
list(LENGTH built_assets built_count)
if(built_count EQUAL 0 OR NOT built_assets STREQUAL installed_assets)
  list(LENGTH installed_assets installed_count)
  message(FATAL_ERROR "${PREFIX}/assets holds ${installed_count} files, the build's assets ${built_count}, "
                      "or other names")
endif()

# Both solvers run from the prefix, so that no relative path can lead into the build tree.
execute_process(COMMAND ${BUILD_DIR}/bin/nonogram-solve ${PUZZLE} WORKING_DIRECTORY ${PREFIX}
  RESULT_VARIABLE built_status OUTPUT_VARIABLE built_output ERROR_VARIABLE built_error)
execute_process(COMMAND ${PREFIX}/bin/nonogram-solve ${PUZZLE} WORKING_DIRECTORY ${PREFIX}
  RESULT_VARIABLE installed_status OUTPUT_VARIABLE installed_output ERROR_VARIABLE installed_error)
if(NOT built_status EQUAL 0 OR built_output STREQUAL "")
  message(FATAL_ERROR "the built nonogram-solve failed on ${PUZZLE} (${built_status}):\n${built_error}")
endif()
if(NOT installed_status EQUAL 0 OR NOT installed_output STREQUAL built_output)
  message(FATAL_ERROR "the installed nonogram-solve gave (exit status ${installed_status}):\n"
                      "${installed_output}${installed_error}\ninstead of:\n${built_output}")
endif()

file(REMOVE_RECURSE ${PREFIX}/assets)
execute_process(COMMAND ${PREFIX}/bin/nonogram-solve ${PUZZLE} WORKING_DIRECTORY ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(status EQUAL 0)
  message(FATAL_ERROR "the installed nonogram-solve still solves without ${PREFIX}/assets: it reads other files")
endif()

file(REMOVE_RECURSE ${PREFIX})
message(STATUS "installed into ${PREFIX}: ${expected_programs} and ${built_count} combination files")
