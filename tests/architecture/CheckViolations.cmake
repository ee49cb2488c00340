# CheckIncludes.cmake on a small tree with one include against each of its rules and some that
# keep them (violations/src): it must fail and find exactly these.
#
#   cmake -DQT_INCLUDE_DIR=<Qt's include folder> -P CheckViolations.cmake
cmake_minimum_required(VERSION 3.25)

set(expected
    [[src/charts/Chart.h: <QWidget> is a QtWidgets header, which enervane_render does not link]]
    [[src/core/Model.h: "charts/Chart.h" is of enervane_render, above enervane_core]]
    [[src/core/Model.h: <QImage> is a QtGui header, which enervane_core does not link]]
    [[src/core/Model.h: <QtWidgets/QLabel> is a QtWidgets header, which enervane_core does not link]]
    [[src/shell is in a circle of folders that include each other: it includes src/wizard]]
    [[src/widgets/Link.h: "shell/Main.h" is of a window's folder, which src/widgets never includes]]
    [[src/wizard is in a circle of folders that include each other: it includes src/shell]])

execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/violations/src
            -DQT_INCLUDE_DIR=${QT_INCLUDE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake
    RESULT_VARIABLE result
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
if(result EQUAL 0)
    message(FATAL_ERROR "The check passed a tree with includes against its rules:\n${err}")
endif()
string(REPLACE "\n" ";" lines "${err}")
list(FILTER lines INCLUDE REGEX "^src/")
list(SORT lines)
list(SORT expected)
if(NOT lines STREQUAL expected)
    list(JOIN lines "\n" found)
    list(JOIN expected "\n" wanted)
    message(FATAL_ERROR "The check found\n${found}\ninstead of\n${wanted}")
endif()
list(LENGTH expected count)
message(STATUS "The check found exactly the ${count} findings it should")
