# Installs the companion component of a build tree into a scratch prefix and checks where the
# program and its manual page land.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DPROGRAM=huesway-fade -P InstallCheck.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" --component companion
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()
foreach(expected "bin/${PROGRAM}" "share/man/man1/huesway-fade.1")
  if(NOT EXISTS "${PREFIX}/${expected}")
    message(FATAL_ERROR "cmake --install did not put ${expected} under the prefix:\n${output}")
  endif()
endforeach()
execute_process(COMMAND "${PREFIX}/bin/${PROGRAM}" --version RESULT_VARIABLE result OUTPUT_VARIABLE version)
if(NOT result EQUAL 0 OR NOT version MATCHES "^huesway-fade [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "the installed program answers --version with \"${version}\" (status ${result})")
endif()
file(REMOVE_RECURSE "${PREFIX}")
