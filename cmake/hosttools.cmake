# SPDX-License-Identifier: GPL-3.0-or-later
# The tools the build runs (the icon's raw pixels, the Windows icon file). A
# build for another system makes them for the build machine, against its own
# Qt, as an external project: a Windows .exe does not run here.
#   TEAMPICKER_RAWPIXELS, TEAMPICKER_MAKEICO   the commands
#   TEAMPICKER_RAWPIXELS_DEPENDS, TEAMPICKER_MAKEICO_DEPENDS   what a step that runs them depends on
if(CMAKE_CROSSCOMPILING)
    include(ExternalProject)
    set(host_bin ${PROJECT_BINARY_DIR}/hosttools)
    ExternalProject_Add(hosttools
        SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/hosttools
        BINARY_DIR ${host_bin}
        CMAKE_ARGS -DTEAMPICKER_SOURCE_DIR=${PROJECT_SOURCE_DIR} -DCMAKE_BUILD_TYPE=Release
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${host_bin}/teampicker-rawpixels ${host_bin}/teampicker-makeico)
    set(TEAMPICKER_RAWPIXELS ${host_bin}/teampicker-rawpixels)
    set(TEAMPICKER_MAKEICO ${host_bin}/teampicker-makeico)
    set(TEAMPICKER_RAWPIXELS_DEPENDS hosttools ${TEAMPICKER_RAWPIXELS})
    set(TEAMPICKER_MAKEICO_DEPENDS hosttools ${TEAMPICKER_MAKEICO})
else()
    add_executable(teampicker-rawpixels toolkit/desktop/rawpixels.cpp)
    target_link_libraries(teampicker-rawpixels PRIVATE Qt6::Gui)
    set(TEAMPICKER_RAWPIXELS $<TARGET_FILE:teampicker-rawpixels>)
    set(TEAMPICKER_RAWPIXELS_DEPENDS teampicker-rawpixels)
    if(WIN32)
        add_executable(teampicker-makeico resources/windows/makeico.cpp)
        target_link_libraries(teampicker-makeico PRIVATE Qt6::Gui)
        set(TEAMPICKER_MAKEICO $<TARGET_FILE:teampicker-makeico>)
        set(TEAMPICKER_MAKEICO_DEPENDS teampicker-makeico)
    endif()
endif()
