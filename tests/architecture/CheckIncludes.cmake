# The direction of dependencies, checked on the sources' #include lines:
#  - a folder of src/ includes Qt headers only of the modules its library links: the core
#    QtCore and QtNetwork, the render library also QtGui and QtSvg, the gui library also
#    QtWidgets and QtPrintSupport;
#  - it includes headers only of folders of its own library or of the libraries below it
#    (core, then render, then gui);
#  - src/widgets includes nothing from the other folders of the gui library;
#  - no folders include each other, directly or in a circle.
# A folder's library is the one its CMakeLists.txt adds its sources to; the programs' folders
# (src/app, src/cli) are not checked. Every finding is printed; any finding fails.
#
#   cmake -DSOURCE_DIR=<the src folder> -DQT_INCLUDE_DIR=<Qt's include folder> -P CheckIncludes.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT IS_DIRECTORY "${SOURCE_DIR}" OR NOT IS_DIRECTORY "${QT_INCLUDE_DIR}/QtCore")
    message(FATAL_ERROR "CheckIncludes: SOURCE_DIR and QT_INCLUDE_DIR must name the source and "
                        "Qt include folders")
endif()

set(levels enervane_core enervane_render enervane_gui)
set(modules_enervane_core QtCore QtNetwork)
set(modules_enervane_render ${modules_enervane_core} QtGui QtSvg)
set(modules_enervane_gui ${modules_enervane_render} QtWidgets QtPrintSupport)
# Qt's modules, the ones the libraries link first, so that a header is taken as one of the
# lowest module that has it.
file(GLOB qt_dirs LIST_DIRECTORIES true RELATIVE "${QT_INCLUDE_DIR}" "${QT_INCLUDE_DIR}/Qt*")
set(qt_modules ${modules_enervane_gui})
foreach(dir IN LISTS qt_dirs)
    if(IS_DIRECTORY "${QT_INCLUDE_DIR}/${dir}" AND NOT dir IN_LIST qt_modules)
        list(APPEND qt_modules ${dir})
    endif()
endforeach()

# The Qt module of an included header, empty when it is none of Qt's.
function(qt_module_of header result)
    if(DEFINED module_of_${header})
        set(${result} "${module_of_${header}}" PARENT_SCOPE)
        return()
    endif()
    set(found "")
    string(REGEX MATCH "^(Qt[A-Za-z]*)(/|$)" explicit "${header}")
    if(explicit AND CMAKE_MATCH_1 IN_LIST qt_modules)
        set(found ${CMAKE_MATCH_1})
    elseif(NOT header MATCHES "/")
        foreach(module IN LISTS qt_modules)
            if(EXISTS "${QT_INCLUDE_DIR}/${module}/${header}")
                set(found ${module})
                break()
            endif()
        endforeach()
    endif()
    set(module_of_${header} "${found}" PARENT_SCOPE)
    set(${result} "${found}" PARENT_SCOPE)
endfunction()

# Every folder with the library it belongs to.
file(GLOB folders LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
set(checked "")
foreach(folder IN LISTS folders)
    if(NOT EXISTS "${SOURCE_DIR}/${folder}/CMakeLists.txt")
        continue()
    endif()
    file(READ "${SOURCE_DIR}/${folder}/CMakeLists.txt" lists)
    string(REGEX MATCH "target_sources\\(([A-Za-z_]+)" added "${lists}")
    if(added AND CMAKE_MATCH_1 IN_LIST levels)
        set(library_of_${folder} ${CMAKE_MATCH_1})
        list(APPEND checked ${folder})
    endif()
endforeach()

set(findings 0)
# Prints a finding, given in pieces, and counts it.
macro(finding)
    string(CONCAT finding_text ${ARGV})
    message("${finding_text}")
    math(EXPR findings "${findings} + 1")
endmacro()

foreach(folder IN LISTS checked)
    set(library ${library_of_${folder}})
    list(FIND levels ${library} level)
    set(uses_${folder} "")
    file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h"
         "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
        file(STRINGS "${SOURCE_DIR}/${source}" includes
             REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
        foreach(line IN LISTS includes)
            string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" quoted "${line}")
            set(header ${CMAKE_MATCH_1})
            qt_module_of(${header} module)
            if(module AND NOT module IN_LIST modules_${library})
                finding("src/${source}: ${quoted} is a ${module} header, which ${library} does "
                        "not link")
                continue()
            endif()
            string(REGEX MATCH "^([A-Za-z_]+)/" other "${header}")
            set(other ${CMAKE_MATCH_1})
            if(NOT other OR other STREQUAL folder OR NOT DEFINED library_of_${other})
                continue()
            endif()
            list(APPEND uses_${folder} ${other})
            list(FIND levels ${library_of_${other}} other_level)
            if(other_level GREATER level)
                finding("src/${source}: ${quoted} is of ${library_of_${other}}, above ${library}")
            elseif(folder STREQUAL "widgets" AND library_of_${other} STREQUAL "enervane_gui")
                finding("src/${source}: ${quoted} is of a window's folder, which src/widgets "
                        "never includes")
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES uses_${folder})
endforeach()

# Folders in a circle: take away, again and again, every folder that includes none of the
# folders left or that none of them includes; what cannot be taken away lies on a circle.
set(left ${checked})
set(progress TRUE)
while(progress)
    set(progress FALSE)
    foreach(folder IN LISTS left)
        set(includes_left FALSE)
        foreach(other IN LISTS uses_${folder})
            if(other IN_LIST left)
                set(includes_left TRUE)
                break()
            endif()
        endforeach()
        set(included_by_left FALSE)
        foreach(other IN LISTS left)
            if(folder IN_LIST uses_${other})
                set(included_by_left TRUE)
                break()
            endif()
        endforeach()
        if(NOT includes_left OR NOT included_by_left)
            list(REMOVE_ITEM left ${folder})
            set(progress TRUE)
        endif()
    endforeach()
endwhile()
if(left)
    foreach(folder IN LISTS left)
        set(targets "")
        foreach(other IN LISTS uses_${folder})
            if(other IN_LIST left)
                list(APPEND targets src/${other})
            endif()
        endforeach()
        list(JOIN targets ", " targets)
        finding("src/${folder} is in a circle of folders that include each other: it includes "
                "${targets}")
    endforeach()
endif()

if(findings GREATER 0)
    message(FATAL_ERROR "${findings} finding(s) against the direction of dependencies")
endif()
list(LENGTH checked count)
message(STATUS "The includes of ${count} folders follow the direction of dependencies")
