# SPDX-License-Identifier: MIT
# Installation for host authors: the header, libui with its version links, a pkg-config file and
# a CMake package (find_package(kroui) gives kroui::ui). Also the install test.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Hosts include <kroui/kroui.h>; the directory itself stays on the include path so that hosts
# written for the older spelling <kroui.h> keep building.
set(KROUI_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/kroui)
set(KROUI_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/kroui)

install(TARGETS ui LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
# kroui_sdl.h is the header-only lookup of the controller ids, built with the host's own SDL.
install(FILES ${PROJECT_SOURCE_DIR}/include/kroui/kroui.h ${PROJECT_SOURCE_DIR}/include/kroui/kroui_sdl.h
    DESTINATION ${KROUI_INSTALL_INCLUDEDIR})
# The hosts with their manual pages.
if(TARGET kroui-demo)
    install(TARGETS kroui-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/host/kroui-demo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
if(TARGET kroui-msx)
    install(TARGETS kroui-msx RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/host/msx/kroui-msx.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
if(TARGET kroui-retro)
    install(TARGETS kroui-retro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/host/retro/kroui-retro.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The pkg-config file and the CMake package spell out the paths of the prefix installed to.
foreach(dir LIBDIR INCLUDEDIR)
    if(IS_ABSOLUTE ${CMAKE_INSTALL_${dir}})
        message(FATAL_ERROR "kroui's package files need CMAKE_INSTALL_${dir} below the prefix")
    endif()
endforeach()
write_basic_package_version_file(${PROJECT_BINARY_DIR}/krouiConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(CODE "
    set(KROUI_SOURCE_DIR [[${PROJECT_SOURCE_DIR}]])
    set(KROUI_BINARY_DIR [[${PROJECT_BINARY_DIR}]])
    set(KROUI_VERSION [[${PROJECT_VERSION}]])
    set(KROUI_DESCRIPTION [[${PROJECT_DESCRIPTION}]])
    set(KROUI_LIBDIR_REL [[${CMAKE_INSTALL_LIBDIR}]])
    set(KROUI_INCLUDEDIR_REL [[${CMAKE_INSTALL_INCLUDEDIR}]])
    set(KROUI_CMAKEDIR_REL [[${KROUI_INSTALL_CMAKEDIR}]])
    include([[${CMAKE_CURRENT_LIST_DIR}/install_package_files.cmake]])
")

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

# The example hosts, each with its Makefile, beside the guide that links them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

if(KROUI_BUILD_TESTS)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/install ${PROJECT_BINARY_DIR}/tests/install)
endif()
