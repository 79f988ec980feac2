# SPDX-License-Identifier: GPL-3.0-or-later
# Each library exports an include folder of its own holding only its own
# sources, as a link named like their folder, so `#include "league/x.h"`
# reads the same everywhere while a target sees no more than what it links:
# league/ sees league/; files/, draw/ and toolkit/ league/ and themselves;
# forms/ all five. A header from a layer above fails to compile.
#
# teampicker_export(<target> <path>): <path>, a folder or a file relative to
# the project root, is what the target's users may include.
function(teampicker_export target path)
    set(include_dir ${PROJECT_BINARY_DIR}/include/${target})
    set(link ${include_dir}/${path})
    set(source ${PROJECT_SOURCE_DIR}/${path})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    # A link left from a source folder elsewhere is made anew.
    if(IS_SYMLINK ${link})
        file(READ_SYMLINK ${link} target_now)
        if(NOT target_now STREQUAL source)
            file(REMOVE ${link})
        endif()
    endif()
    if(NOT IS_SYMLINK ${link} AND NOT EXISTS ${link})
        if(IS_DIRECTORY ${source})
            file(CREATE_LINK ${source} ${link} RESULT failed SYMBOLIC)
            # Windows without the right to make symbolic links: a junction needs none.
            if(failed AND CMAKE_HOST_WIN32)
                file(TO_NATIVE_PATH ${link} native_link)
                file(TO_NATIVE_PATH ${source} native_source)
                execute_process(COMMAND cmd /c mklink /J ${native_link} ${native_source}
                                RESULT_VARIABLE failed OUTPUT_QUIET)
            endif()
        else()
            file(CREATE_LINK ${source} ${link} RESULT failed SYMBOLIC COPY_ON_ERROR)
        endif()
        if(failed)
            message(FATAL_ERROR "Cannot link ${link} to ${source}: ${failed}")
        endif()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${include_dir})
    else()
        target_include_directories(${target} PUBLIC ${include_dir})
    endif()
endfunction()
