# The Debian package (`cmake --build <build> --target package`; tools/make-package.sh)
# holds what the install rules install: kavrelapp, kavrelcli, the desktop entry, the icons
# and the AppStream file; here are added the copyright file and changelog Debian asks
# for. It installs under /usr (the DEB generator's prefix) whatever the build's
# CMAKE_INSTALL_PREFIX.
if(WIN32)
    return()
endif()

include(GNUInstallDirs)
set(KAVREL_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/kavrel")
configure_file("${PROJECT_SOURCE_DIR}/resources/copyright.in"
               "${PROJECT_BINARY_DIR}/package/copyright" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/resources/changelog.in"
               "${PROJECT_BINARY_DIR}/package/changelog" @ONLY)
# Compressed the way Debian's tools do it: best ratio, no name or time in the header.
execute_process(COMMAND gzip -9nc "${PROJECT_BINARY_DIR}/package/changelog"
                OUTPUT_FILE "${PROJECT_BINARY_DIR}/package/changelog.gz"
                COMMAND_ERROR_IS_FATAL ANY)
install(FILES "${PROJECT_BINARY_DIR}/package/copyright" "${PROJECT_BINARY_DIR}/package/changelog.gz"
        DESTINATION "${KAVREL_DOC_DIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavrel)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${KAVREL_COMPANY_NAME}")
set(CPACK_PACKAGE_CONTACT "${KAVREL_COMPANY_NAME} <${KAVREL_SUPPORT_MAIL}>")
# Binaries without their symbols, as Debian ships them.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # kavrel_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KAVREL_PRODUCT_PAGE}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "convert files, addresses and texts to and from Base64
Kavrel converts data to and from Base64 (the RFC 2045 alphabet, padded, in
lines of 72 characters). Its Encode and Decode windows take a file, a web
address or a text; kavrelcli converts files and pipes on the command line.")
# The libraries the binaries need, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows are laid out for Tahoma, which fonts-wine brings, and the machine's
# description names graphics cards from pci.ids; without them the program still runs,
# in another font and with bare device numbers.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, pci.ids, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Folders as Debian has them, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The archives' times are the release's, not the clock's, so that the same sources give
# the same package: cpack reads SOURCE_DATE_EPOCH, set here when the caller has not.
file(WRITE "${PROJECT_BINARY_DIR}/package/CPackProjectConfig.cmake"
     "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
     "    set(ENV{SOURCE_DATE_EPOCH} \"${KAVREL_SOURCE_DATE_EPOCH}\")\n"
     "endif()\n")
# A build without help2man (./run.sh's needs none) has no manual page of kavrelcli: its
# package would quietly lack one, so it is not made.
if(NOT KAVREL_HELP2MAN)
    file(APPEND "${PROJECT_BINARY_DIR}/package/CPackProjectConfig.cmake"
         "message(FATAL_ERROR \"help2man not found when this build was configured, so \"\n"
         "        \"kavrelcli has no manual page for the package: install help2man and \"\n"
         "        \"configure the build again (tools/make-package.sh does both)\")\n")
endif()
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/package/CPackProjectConfig.cmake")

# `--target package_source`: the sources alone, without git's history or build folders.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")
include(CPack)
