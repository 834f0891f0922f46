# SPDX-License-Identifier: MIT
# Installation for host authors: the header, libui with its version links, a pkg-config file and
# a CMake package (find_package(kroui) gives kroui::ui). Also the install test.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Hosts include <kroui/kroui.h>; the directory itself stays on the include path so that hosts
# written for the older spelling <kroui.h> keep building.
set(KROUI_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/kroui)
set(KROUI_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/kroui)

# ui_core is linked privately as objects that are already inside libui, so the exported target
# carries only the header directory and the shared library.
install(TARGETS ui EXPORT krouiTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} ${KROUI_INSTALL_INCLUDEDIR})
# kroui_sdl.h is the header-only lookup of the controller ids, built with the host's own SDL.
install(FILES ${PROJECT_SOURCE_DIR}/include/kroui/kroui.h ${PROJECT_SOURCE_DIR}/include/kroui/kroui_sdl.h
    DESTINATION ${KROUI_INSTALL_INCLUDEDIR})
if(TARGET kroui-demo)
    install(TARGETS kroui-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET kroui-retro)
    install(TARGETS kroui-retro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(EXPORT krouiTargets NAMESPACE kroui:: FILE krouiTargets.cmake
    DESTINATION ${KROUI_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/krouiConfig.cmake.in
    ${PROJECT_BINARY_DIR}/krouiConfig.cmake INSTALL_DESTINATION ${KROUI_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/krouiConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/krouiConfig.cmake ${PROJECT_BINARY_DIR}/krouiConfigVersion.cmake
    DESTINATION ${KROUI_INSTALL_CMAKEDIR})

# The pkg-config file finds the prefix from its own place, so `cmake --install --prefix` anywhere
# gives a working file.
if(IS_ABSOLUTE ${CMAKE_INSTALL_LIBDIR})
    message(FATAL_ERROR "kroui.pc needs CMAKE_INSTALL_LIBDIR relative to the prefix")
endif()
file(RELATIVE_PATH KROUI_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" KROUI_PC_TO_PREFIX ${KROUI_PC_TO_PREFIX})
configure_file(${CMAKE_CURRENT_LIST_DIR}/kroui.pc.in ${PROJECT_BINARY_DIR}/kroui.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kroui.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The host guide with the pictures it shows, laid out as its relative links expect; the pictures
# are read from the guide itself, so a picture added to it is installed with it.
set(KROUI_GUIDE ${PROJECT_SOURCE_DIR}/docs/host-guide.md)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KROUI_GUIDE})
install(FILES ${KROUI_GUIDE} DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(READ ${KROUI_GUIDE} KROUI_GUIDE_TEXT)
string(REGEX MATCHALL "!\\[[^]]*\\]\\([^)]+\\)" KROUI_GUIDE_PICTURES "${KROUI_GUIDE_TEXT}")
foreach(picture ${KROUI_GUIDE_PICTURES})
    string(REGEX REPLACE ".*\\(([^)]+)\\)$" "\\1" picture "${picture}")
    get_filename_component(folder ${picture} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/${picture} DESTINATION ${CMAKE_INSTALL_DOCDIR}/${folder})
endforeach()

if(KROUI_BUILD_TESTS)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/install ${PROJECT_BINARY_DIR}/tests/install)
endif()
