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
# the suites it can. GUI suites open real windows, so CTest runs them one at a time. ENVIRONMENT is set for the
# suite's runs (one variable; its value must not hold a semicolon).
function(huesway_add_test)
  cmake_parse_arguments(T "GUI" "NAME;ENVIRONMENT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} gtest_main)
  set(labels ${T_NAME})
  set(props "")
  if(T_GUI)
    list(APPEND labels gui)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  list(APPEND props LABELS "${labels}")
  if(T_ENVIRONMENT)
    list(APPEND props ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
  set(props PROPERTIES ${props})
  if(CMAKE_CROSSCOMPILING)
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 ${props})
  else()
    gtest_discover_tests(${T_NAME} ${props})
  endif()
endfunction()
