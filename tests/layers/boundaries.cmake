# SPDX-License-Identifier: GPL-3.0-or-later
# Which project headers each library's own sources can reach, asked of the
# compiler with exactly the include folders it builds that library with.
# A layer that could include one above it, or the tests, fails here.
#
# cmake -DCXX=<compiler> -DWORK=<folder> -DROOTS=<dir>|... -DLAYERS=<name>|...
#       -D<name>_INCLUDES=<dir>|... -D<name>_SEES=<header>|... -D<name>_BLIND=<header>|...
#       -P boundaries.cmake
# Every header named must be in one of ROOTS, so that a renamed file cannot
# make a check pass by being missing.
foreach(var CXX WORK LAYERS ROOTS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "boundaries.cmake needs -D${var}=...")
    endif()
endforeach()
file(MAKE_DIRECTORY ${WORK})

set(broken 0)
string(REPLACE "|" ";" roots "${ROOTS}")
string(REPLACE "|" ";" layers "${LAYERS}")
foreach(layer IN LISTS layers)
    string(REPLACE "|" ";" includes "${${layer}_INCLUDES}")
    string(REPLACE "|" ";" sees "${${layer}_SEES}")
    string(REPLACE "|" ";" blind "${${layer}_BLIND}")
    foreach(header IN LISTS sees blind)
        set(found FALSE)
        foreach(root IN LISTS roots)
            if(EXISTS ${root}/${header})
                set(found TRUE)
            endif()
        endforeach()
        if(NOT found)
            message("${header}, named for ${layer}, is in none of ${roots}")
            set(broken 1)
        endif()
    endforeach()
    set(probe "// What ${layer} may include, and what it must not find.\n")
    foreach(header IN LISTS sees)
        string(APPEND probe "#if !__has_include(\"${header}\")\n#error ${layer} cannot include ${header}\n#endif\n")
    endforeach()
    foreach(header IN LISTS blind)
        string(APPEND probe "#if __has_include(\"${header}\")\n#error ${layer} can include ${header}\n#endif\n")
    endforeach()
    set(file ${WORK}/${layer}_probe.cpp)
    file(WRITE ${file} "${probe}")
    set(flags)
    foreach(dir IN LISTS includes)
        list(APPEND flags -I${dir})
    endforeach()
    execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${flags} ${file}
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(result EQUAL 0)
        message(STATUS "${layer}: sees ${sees}; blind to ${blind}")
    else()
        message("${layer} (include folders: ${includes}):\n${out}")
        set(broken 1)
    endif()
endforeach()
if(broken)
    message(FATAL_ERROR "A layer reaches headers it must not, or misses its own")
endif()
