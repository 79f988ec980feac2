# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds for 64-bit Windows with Debian's mingw-w64 (package g++-mingw-w64-x86-64-posix).
#   cmake -S . -B build-mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTEAMPICKER_GUI=OFF
# Only the core and its tests build this way; the Qt program needs a Windows Qt (see docs/install.md).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix thread model: the win32 one lacks std::thread and std::mutex, which GoogleTest uses.
set(TEAMPICKER_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TEAMPICKER_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TEAMPICKER_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TEAMPICKER_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TEAMPICKER_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A program that runs on a bare Windows: no libgcc, libstdc++ or winpthread DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run under wine (Debian: wine64), also for gtest_discover_tests.
find_program(TEAMPICKER_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TEAMPICKER_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TEAMPICKER_WINE})
endif()

# There is no GoogleTest built for Windows to find: build Debian's sources
# (package googletest) inside this build, where find_package(GTest) finds it.
set(CMAKE_PROJECT_VeldorTeamPicker_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/mingw-googletest.cmake)
