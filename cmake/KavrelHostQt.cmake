# The cross build has no Qt for Windows. The Windows files that sit on Qt are thin; they
# are still compiled there (into objects that are never linked) against the host's Qt
# headers, which differ between platforms only in their configuration, so that a slip in
# them shows in the cross build and not first on a Windows machine.
set(KAVREL_HOST_QT_HEADERS "/usr/include/x86_64-linux-gnu/qt6" CACHE PATH
    "The host's Qt 6 headers, which the cross build compiles the Windows files on Qt against")

# kavrel_add_host_qt_objects(<name> SOURCES <files...> [LINKS <plain libraries...>]
#                            [INCLUDES <folders...>])
function(kavrel_add_host_qt_objects name)
    cmake_parse_arguments(Q "" "" "SOURCES;LINKS;INCLUDES" ${ARGN})
    if(NOT EXISTS "${KAVREL_HOST_QT_HEADERS}/QtCore/QString")
        message(FATAL_ERROR "No Qt 6 headers in KAVREL_HOST_QT_HEADERS "
                            "(${KAVREL_HOST_QT_HEADERS}): install qt6-base-dev")
    endif()
    add_library(${name} OBJECT ${Q_SOURCES})
    target_include_directories(${name} SYSTEM PRIVATE
        "${KAVREL_HOST_QT_HEADERS}" "${KAVREL_HOST_QT_HEADERS}/QtCore"
        "${KAVREL_HOST_QT_HEADERS}/QtGui" "${KAVREL_HOST_QT_HEADERS}/QtWidgets")
    target_include_directories(${name} PRIVATE ${Q_INCLUDES})
    target_link_libraries(${name} PRIVATE ${Q_LINKS})
    kavrel_set_warnings(${name})
endfunction()
