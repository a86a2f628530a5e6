# The program's version block, set once here: the generated header, the Windows version
# resource and the About window's credits all read these values.
# The project's third number is the version block's revision, which stands in the fourth
# part (the third is always 0); the version strings are major and two-digit minor, "1.03".
set(KAVREL_VERSION_REVISION ${PROJECT_VERSION_PATCH})
set(KAVREL_VERSION_NUMERIC
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,${KAVREL_VERSION_REVISION}")
if(PROJECT_VERSION_MINOR LESS 10)
    set(KAVREL_VERSION_STRING "${PROJECT_VERSION_MAJOR}.0${PROJECT_VERSION_MINOR}")
else()
    set(KAVREL_VERSION_STRING "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
endif()
set(KAVREL_FILE_DESCRIPTION "Kavrel for Windows")
set(KAVREL_CLI_FILE_DESCRIPTION "Kavrel command line")
set(KAVREL_INTERNAL_NAME "kavrelapp")
set(KAVREL_ORIGINAL_FILENAME "kavrelapp.exe")
set(KAVREL_PRODUCT_NAME "kavrelapp.exe")
set(KAVREL_COMMENTS "Thank you for using our product!")
# The maker: a name of our own; its addresses live under a reserved example domain.
set(KAVREL_COMPANY_NAME "Kavrel Works")
set(KAVREL_LEGAL_COPYRIGHT "© 2026 Kavrel Works")
set(KAVREL_LEGAL_TRADEMARKS "Kavrel is a trademark of Kavrel Works.")
set(KAVREL_PRODUCT_PAGE "https://kavrel.kavrelworks.example/")
set(KAVREL_WEBSITE "https://www.kavrelworks.example/")
set(KAVREL_SUPPORT_MAIL "support@kavrelworks.example")
# The program's name in software centres (AppStream): the maker's domain, reversed.
set(KAVREL_APPSTREAM_ID "example.kavrelworks.kavrel")

# The release's date, for the package's changelog, the manual pages and the software
# centres, so that the same sources give the same package: SOURCE_DATE_EPOCH when set,
# else the last commit's, else the date of this version kept here (a source tree without
# git history). Bump it with the version.
set(KAVREL_VERSION_EPOCH 1797120000)  # 2026-12-13 00:00 UTC
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    find_package(Git QUIET)
    if(Git_FOUND)
        # This tree's own history only (not an enclosing repository's), whoever owns it:
        # root building a user's tree would otherwise meet git's ownership check.
        execute_process(COMMAND "${GIT_EXECUTABLE}" -c "safe.directory=${PROJECT_SOURCE_DIR}"
                                rev-parse --show-toplevel
                        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                        OUTPUT_VARIABLE KAVREL_GIT_TOP OUTPUT_STRIP_TRAILING_WHITESPACE
                        ERROR_QUIET RESULT_VARIABLE KAVREL_GIT_RESULT)
        get_filename_component(KAVREL_SOURCE_REAL "${PROJECT_SOURCE_DIR}" REALPATH)
        if(KAVREL_GIT_RESULT EQUAL 0 AND KAVREL_GIT_TOP STREQUAL KAVREL_SOURCE_REAL)
            execute_process(COMMAND "${GIT_EXECUTABLE}" -c "safe.directory=${PROJECT_SOURCE_DIR}"
                                    log -1 --format=%ct
                            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                            OUTPUT_VARIABLE KAVREL_COMMIT_TIME OUTPUT_STRIP_TRAILING_WHITESPACE
                            ERROR_QUIET RESULT_VARIABLE KAVREL_GIT_RESULT)
        else()
            set(KAVREL_GIT_RESULT 1)
        endif()
    endif()
    if(Git_FOUND AND KAVREL_GIT_RESULT EQUAL 0 AND KAVREL_COMMIT_TIME MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} "${KAVREL_COMMIT_TIME}")
    else()
        set(ENV{SOURCE_DATE_EPOCH} "${KAVREL_VERSION_EPOCH}")
    endif()
endif()
set(KAVREL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
string(TIMESTAMP KAVREL_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP KAVREL_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP KAVREL_RELEASE_MONTH "%B %Y" UTC)

# Writes kavrelapp's Windows resource script (version block and icon groups) into the
# calling folder's build folder and names it in out_var.
function(kavrel_version_resource out_var)
    set(KAVREL_RESOURCES "${PROJECT_SOURCE_DIR}/resources")
    configure_file("${KAVREL_RESOURCES}/kavrelapp.rc.in" "${CMAKE_CURRENT_BINARY_DIR}/kavrelapp.rc"
                   @ONLY)
    # The resource compiler reports no dependencies: the files it takes in are named here,
    # so that a changed manifest or icon is compiled in again.
    set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/kavrelapp.rc" PROPERTIES
        OBJECT_DEPENDS "${KAVREL_RESOURCES}/kavrelapp.manifest;${KAVREL_RESOURCES}/icons/kavrel.ico;${KAVREL_RESOURCES}/icons/kavrel-small.ico")
    set(${out_var} "${CMAKE_CURRENT_BINARY_DIR}/kavrelapp.rc" PARENT_SCOPE)
endfunction()

# kavrelcli's resource script: its manifest and version block.
function(kavrel_cli_resource out_var)
    set(KAVREL_RESOURCES "${PROJECT_SOURCE_DIR}/resources")
    configure_file("${KAVREL_RESOURCES}/kavrelcli.rc.in" "${CMAKE_CURRENT_BINARY_DIR}/kavrelcli.rc"
                   @ONLY)
    set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/kavrelcli.rc" PROPERTIES
        OBJECT_DEPENDS "${KAVREL_RESOURCES}/kavrelcli.manifest")
    set(${out_var} "${CMAKE_CURRENT_BINARY_DIR}/kavrelcli.rc" PARENT_SCOPE)
endfunction()
