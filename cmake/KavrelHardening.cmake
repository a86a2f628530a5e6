# Debian's hardening flags for the programs users run, as dpkg-buildflags gives them with
# every hardening feature on: fortified functions, the stack protector, stack clash and
# control-flow protection where the compiler has them, full RELRO with immediate binding;
# PIE is the compiler's default here. Debian's own -g and -O are left to the build type,
# and its file prefix map keeps the source folder's path out of the binaries. Optimised
# native builds only: the sanitizer and fuzz builds and the cross builds bring their own.
option(KAVREL_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)

find_program(KAVREL_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT KAVREL_HARDENING OR WIN32 OR KAVREL_SANITIZE OR KAVREL_BUILD_FUZZ
   OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
   OR NOT KAVREL_DPKG_BUILDFLAGS)
    return()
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
add_compile_options(${kavrel_cppflags} ${kavrel_cxxflags})
add_link_options(${kavrel_ldflags})
message(STATUS "Hardening: ${kavrel_cppflags} ${kavrel_cxxflags} ${kavrel_ldflags}")
