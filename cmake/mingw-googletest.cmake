# SPDX-License-Identifier: GPL-3.0-or-later
# Included right after project() in a cross build (see mingw-w64.cmake):
# GoogleTest from Debian's sources, built with the cross compiler, stands in
# for find_package(GTest).
include(FetchContent)
set(TEAMPICKER_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target")
if(NOT EXISTS ${TEAMPICKER_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${TEAMPICKER_GOOGLETEST_SOURCE} (Debian package googletest)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
FetchContent_Declare(GTest SOURCE_DIR ${TEAMPICKER_GOOGLETEST_SOURCE} OVERRIDE_FIND_PACKAGE)
FetchContent_MakeAvailable(GTest)
# Tests are listed when ctest runs, under the emulator, not at build time.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
