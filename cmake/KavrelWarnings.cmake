# Every target of ours compiles with the same strict warnings. They are errors only when
# asked (./test.sh and CI ask): a newer compiler's new warning must not stop a user's build.
option(KAVREL_WERROR "Treat compiler warnings as errors" OFF)

function(kavrel_set_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
        -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
        -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
    if(KAVREL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
