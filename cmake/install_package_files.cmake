# SPDX-License-Identifier: MIT
# Runs at install time: writes kroui.pc and krouiConfig.cmake with the paths of the prefix being
# installed to (`cmake --install --prefix` included), spelt out, and installs them; DESTDIR is
# added by file(INSTALL) and stays out of the files' contents.
# Set by the caller: KROUI_SOURCE_DIR, KROUI_BINARY_DIR, KROUI_VERSION, KROUI_DESCRIPTION and the
# directories below the prefix KROUI_LIBDIR_REL, KROUI_INCLUDEDIR_REL, KROUI_CMAKEDIR_REL.
get_filename_component(KROUI_PREFIX "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
string(REGEX REPLACE "/+$" "" KROUI_PREFIX "${KROUI_PREFIX}")
set(KROUI_CMAKEDIR "${KROUI_PREFIX}/${KROUI_CMAKEDIR_REL}")

set(staging "${KROUI_BINARY_DIR}/install-files")
configure_file("${KROUI_SOURCE_DIR}/cmake/kroui.pc.in" "${staging}/kroui.pc" @ONLY)
configure_file("${KROUI_SOURCE_DIR}/cmake/krouiConfig.cmake.in" "${staging}/krouiConfig.cmake" @ONLY)
file(INSTALL "${staging}/kroui.pc" DESTINATION "${KROUI_PREFIX}/${KROUI_LIBDIR_REL}/pkgconfig")
file(INSTALL "${staging}/krouiConfig.cmake" "${KROUI_BINARY_DIR}/krouiConfigVersion.cmake"
    DESTINATION "${KROUI_CMAKEDIR}")
