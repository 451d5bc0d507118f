# One helper declares a GoogleTest suite and registers it with CTest, natively
# and under Wine alike.
include(GoogleTest)

# GoogleTest from its sources (Debian's googletest package), which serve the native and the
# mingw build alike; elsewhere (an MSVC machine) an installed GoogleTest.
# A tree configured with BUILD_TESTING=OFF builds the programs alone and looks for no test framework.
set(HUESWAY_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources")
if(BUILD_TESTING AND NOT TARGET gtest_main)
  if(EXISTS "${HUESWAY_GTEST_SOURCE}/CMakeLists.txt")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    add_subdirectory(${HUESWAY_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL SYSTEM)
  else()
    find_package(GTest REQUIRED)
    add_library(gtest_main ALIAS GTest::gtest_main)
  endif()
endif()

# huesway_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [GUI] [ENVIRONMENT <VAR=value>])
# Every test carries its suite's name as a label (ctest -L engine_tests), so that a build runs
# the suites it can. GUI suites open real windows, so CTest runs them one at a time; the others run
# beside each other. ENVIRONMENT is set for the suite's runs (one variable; its value must not hold
# a semicolon).
# Natively each case is a test of its own. Under Wine a program is one test that runs all its cases
# in one process, since starting a Wine process costs more than most cases do; its output (and
# <name>.xml in its build folder) names the cases that failed, and
#   <program>.exe --gtest_filter=<Suite.Case>
# inside scripts/wine-harness.sh runs one case alone.
function(huesway_add_test)
  cmake_parse_arguments(T "GUI" "NAME;ENVIRONMENT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} gtest_main)
  set(labels ${T_NAME})
  if(T_GUI)
    list(APPEND labels gui)
  endif()
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_output=xml:${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}.xml)
    set_property(TEST ${T_NAME} PROPERTY LABELS ${labels})
    if(T_GUI)
      set_property(TEST ${T_NAME} PROPERTY RUN_SERIAL TRUE)
    endif()
    if(T_ENVIRONMENT)
      set_property(TEST ${T_NAME} PROPERTY ENVIRONMENT "${T_ENVIRONMENT}")
    endif()
  else()
    set(props "")
    if(T_GUI)
      list(APPEND props RUN_SERIAL TRUE)
    endif()
    list(APPEND props LABELS "${labels}")
    if(T_ENVIRONMENT)
      list(APPEND props ENVIRONMENT "${T_ENVIRONMENT}")
    endif()
    gtest_discover_tests(${T_NAME} PROPERTIES ${props})
  endif()
endfunction()
