# kavrel_add_library(<name> [MOC] SOURCES <files...> [LINKS <libraries...>])
# Adds the static library kavrel_<name>, also known as kavrel::<name>. Its own folder is
# its one public include folder: the libraries above it see only these headers, so an
# include that points up does not compile. MOC runs Qt's meta-object compiler.
function(kavrel_add_library name)
    cmake_parse_arguments(L "MOC" "" "SOURCES;LINKS" ${ARGN})
    add_library(kavrel_${name} STATIC ${L_SOURCES})
    add_library(kavrel::${name} ALIAS kavrel_${name})
    target_include_directories(kavrel_${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(kavrel_${name} PUBLIC ${L_LINKS})
    if(L_MOC)
        set_target_properties(kavrel_${name} PROPERTIES AUTOMOC ON)
    endif()
    kavrel_set_warnings(kavrel_${name})
endfunction()
