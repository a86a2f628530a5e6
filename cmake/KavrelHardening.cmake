# Debian's hardening flags for the programs users run, as dpkg-buildflags gives them with
# every hardening feature on: fortified functions, the stack protector, full RELRO with
# immediate binding, and stack clash and control-flow protection where the compiler has
# them; PIE is the compiler's default here. Debian's own -g and -O are left to the build
# type, and its file prefix map keeps the source folder's path out of the binaries.
# Optimised native builds only: the sanitizer and fuzz builds and the cross builds bring
# their own. A build that asks for them and cannot have them stops: it must never pass
# for hardened.
option(KAVREL_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)

if(NOT KAVREL_HARDENING OR WIN32 OR KAVREL_SANITIZE OR KAVREL_BUILD_FUZZ
   OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    return()
endif()
find_program(KAVREL_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT KAVREL_DPKG_BUILDFLAGS)
    message(FATAL_ERROR
        "dpkg-buildflags not found: the hardening flags come from it. Install dpkg-dev "
        "(tools/install-deps.sh run installs it), or build without hardening: "
        "-DKAVREL_HARDENING=OFF")
endif()

function(kavrel_buildflags kind out_var)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                "${KAVREL_DPKG_BUILDFLAGS}" --get ${kind}
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g|O.*)$")
    set(${out_var} ${flags} PARENT_SCOPE)
endfunction()

kavrel_buildflags(CPPFLAGS kavrel_cppflags)
kavrel_buildflags(CXXFLAGS kavrel_cxxflags)
kavrel_buildflags(LDFLAGS kavrel_ldflags)
# Debian 12's dpkg-buildflags does not give stack clash and control-flow protection yet:
# they are added where the compiler has them. (The programs still carry no control-flow
# mark as a whole: the linker sets it only when every object has it, and Debian 12's C
# start-up files do not.)
include(CheckCXXCompilerFlag)
foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "KAVREL_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag} AND NOT flag IN_LIST kavrel_cxxflags)
        list(APPEND kavrel_cxxflags ${flag})
    endif()
endforeach()
add_compile_options(${kavrel_cppflags} ${kavrel_cxxflags})
add_link_options(${kavrel_ldflags})
list(JOIN kavrel_cppflags " " shown_cppflags)
list(JOIN kavrel_cxxflags " " shown_cxxflags)
list(JOIN kavrel_ldflags " " shown_ldflags)
message(STATUS "Hardening: ${shown_cppflags} ${shown_cxxflags} ${shown_ldflags}")
