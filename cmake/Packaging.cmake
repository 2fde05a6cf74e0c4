# SPDX-License-Identifier: MIT
# Installation for the desktop, the Debian packages, and the Windows resources.
#
# The version is stated once, in project(VERSION) of the root CMakeLists.txt.
# From there it reaches the program (BuildSettings.h), the packages, the
# manual pages, the AppStream release entry and the Windows version resource.
# CHANGELOG.md must begin its releases with that version: the release date is
# taken from it, and the Debian changelog is made from it with the packages.
include(GNUInstallDirs)

set(PACKAGE_MAINTAINER_NAME "澄心本草 maintainers" CACHE STRING "Name of the maintainer of the Debian packages")
set(PACKAGE_MAINTAINER "${PACKAGE_MAINTAINER_NAME} <${CONTACT_EMAIL}>")

set(changelog ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} release_heading REGEX "^## \\[[0-9]" LIMIT_COUNT 1)
if(NOT release_heading MATCHES "^## \\[([^]]+)\\] - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
  message(FATAL_ERROR "CHANGELOG.md: the newest release needs a heading \"## [VERSION] - YYYY-MM-DD\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md: the newest release is ${CMAKE_MATCH_1}, the project's version is "
                      "${PROJECT_VERSION}: write the release notes of ${PROJECT_VERSION} first")
endif()
set(RELEASE_DATE ${CMAKE_MATCH_2})

# Generated files that are installed: the AppStream data with its release
# entry, the manual pages, and the Debian copyright file (its licence texts
# are those of LICENSES/).
set(package_files ${PROJECT_BINARY_DIR}/package-files)
set(metainfo com.example.yunfan.ChengxinBencao.metainfo.xml)
configure_file(resources/desktop/${metainfo}.in ${package_files}/${metainfo} @ONLY)
foreach(page chengxin-bencao bencao-catalogue)
  configure_file(resources/man/${page}.1.in ${package_files}/${page}.1 @ONLY)
endforeach()

# A licence text as the body of a License paragraph of a Debian copyright
# file: every line indented by one blank, empty lines written as " .".
function(debian_licence_body file first_words out)
  file(READ ${file} text)
  string(FIND "${text}" "${first_words}" start)
  string(SUBSTRING "${text}" ${start} -1 text)
  string(STRIP "${text}" text)
  string(REPLACE "\n" "\n " text " ${text}")
  string(REGEX REPLACE "\n[ ]+\n" "\n .\n" text "${text}")
  string(REGEX REPLACE "\n[ ]+\n" "\n .\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
debian_licence_body(${PROJECT_SOURCE_DIR}/LICENSES/MIT.txt "Permission is hereby granted" MIT_LICENSE_TEXT)
debian_licence_body(${PROJECT_SOURCE_DIR}/LICENSES/CC-BY-SA-4.0.txt "Attribution-ShareAlike" CC_BY_SA_LICENSE_TEXT)
configure_file(resources/debian/copyright.in ${package_files}/copyright @ONLY)

# Two packages: the program for its users, and the catalogue tool for those
# who edit the catalogue source (the program does not need the tool: its
# catalogue is built in). Every installed file names its component; a file
# installed without one would be left out of the packages.
install(TARGETS chengxin-bencao RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program
        BUNDLE DESTINATION . COMPONENT program)
if(TARGET bencao_print)
  # The print module, loaded by the program on the first Ctrl+P (app/CMakeLists.txt).
  install(TARGETS bencao_print LIBRARY DESTINATION ${BENCAO_PRINT_MODULE_DIR} COMPONENT program)
endif()
install(TARGETS bencao-catalogue RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
install(FILES resources/desktop/com.example.yunfan.ChengxinBencao.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
install(FILES ${package_files}/${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT program)
foreach(size 16 32 48 64 128 256)
  install(FILES resources/art/flower-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME chengxin-bencao.png COMPONENT program)
endforeach()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  # Resolve every symbol at load and make the relocations read-only after it,
  # as Debian's own packages are linked.
  foreach(target chengxin-bencao bencao-catalogue bencao_print)
    if(TARGET ${target})
      target_link_options(${target} PRIVATE LINKER:-z,relro LINKER:-z,now)
    endif()
  endforeach()
  # The print module calls no C library function itself; Debian wants a
  # library linked against the C library all the same.
  if(TARGET bencao_print)
    target_link_options(bencao_print PRIVATE LINKER:--no-as-needed)
  endif()

  # Each package carries its manual page, the copyright file and the Debian
  # changelog; the changelog and the compressed pages are made when the
  # packages are (cmake/PackageFiles.cmake). A stripped install (as CPack
  # makes) also drops the compiler's notes from the programs, as Debian does.
  foreach(entry program:chengxin-bencao tool:bencao-catalogue)
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 component)
    list(GET entry 1 package)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
                    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${package}\"
                                    COMMAND_ERROR_IS_FATAL ANY)
                  endif()"
            COMPONENT ${component})
    install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\"
                    \"-DSOURCE_DIR=${PROJECT_SOURCE_DIR}\" \"-DFILES_DIR=${package_files}\"
                    \"-DSOURCE_PACKAGE=${PROJECT_NAME}\" \"-DMAINTAINER=${PACKAGE_MAINTAINER}\"
                    -P \"${PROJECT_SOURCE_DIR}/cmake/PackageFiles.cmake\"
                    COMMAND_ERROR_IS_FATAL ANY)"
            COMPONENT ${component})
    install(FILES ${package_files}/${package}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
    install(FILES ${package_files}/copyright ${package_files}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  endforeach()
endif()

if(WIN32)
  # The application icon in the Windows format is made by the maintainer
  # from the flower pictures (tools/render-art) and kept beside them.
  set(ICON_FILE ${PROJECT_SOURCE_DIR}/resources/art/flower.ico)
  # The version resource holds four 16-bit numbers: the project's major and
  # minor version, then 0.0 (the third part of the version is a date, too
  # large for 16 bits). The version shown to the user is the program's own.
  set(WINDOWS_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
  string(REPLACE "." "," WINDOWS_VERSION_NUMBERS "${WINDOWS_VERSION}")
  configure_file(resources/windows/chengxin-bencao.rc.in ${PROJECT_BINARY_DIR}/chengxin-bencao.rc @ONLY)
  target_sources(chengxin-bencao PRIVATE ${PROJECT_BINARY_DIR}/chengxin-bencao.rc)
  # Qt's libraries and plugins go beside the program at install. A Qt
  # cross-built on Linux has no windeployqt: tools/build-windows deploys then.
  if(CMAKE_CROSSCOMPILING)
    find_program(WINDEPLOYQT_EXECUTABLE windeployqt HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
  else()
    find_program(WINDEPLOYQT_EXECUTABLE windeployqt HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" REQUIRED)
  endif()
  if(WINDEPLOYQT_EXECUTABLE)
    install(CODE "execute_process(COMMAND \"${WINDEPLOYQT_EXECUTABLE}\" --no-translations
                    \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/chengxin-bencao.exe\" COMMAND_ERROR_IS_FATAL ANY)"
            COMPONENT program)
    # Qt's own Chinese texts (app/QtTranslations.cpp), in the translations
    # folder beside the program, where Qt's library path names it once
    # deployed; windeployqt would merge every module's into one qt_*.qm.
    install(FILES "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_zh_CN.qm"
            DESTINATION ${CMAKE_INSTALL_BINDIR}/translations COMPONENT program)
  endif()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chengxin-bencao)
set(CPACK_PACKAGE_VENDOR "云帆网")
set(CPACK_PACKAGE_CONTACT "${CONTACT_EMAIL}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${SUPPORT_URL}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program tool)
# Each package's description names its own summary in its first line
# (cmake/CPackProjectConfig.cmake keeps CPack from putting the project's in front).
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackProjectConfig.cmake)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME chengxin-bencao)
# A Song-style face for the Chinese interface, and the platform plugins
# without which Qt shows no window.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "fonts-arphic-uming | fonts-noto-cjk, fonts-liberation, qt6-qpa-plugins")
# Qt's own texts (edit boxes' menus, standard buttons) in Chinese.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION [=[reference of classical Chinese-medicine prescriptions (澄心本草)
澄心本草 is a desktop reference over a catalogue of classical
prescriptions (方剂) of Chinese medicine. Its window, in Chinese, lists
the catalogue, searches it by keyword in the names, actions and
indications, shows the full description of a prescription (source,
category, composition with doses, verse, actions, indications, usage and
notes) and copies it to the clipboard.

The catalogue is built into the program. Every function works from the
keyboard alone and with a screen reader.]=])

set(CPACK_DEBIAN_TOOL_PACKAGE_NAME bencao-catalogue)
set(CPACK_DEBIAN_TOOL_PACKAGE_SOURCE ${PROJECT_NAME})
set(CPACK_DEBIAN_TOOL_DESCRIPTION [=[maintainers' tool for the 澄心本草 prescription catalogue
bencao-catalogue builds the SQLite catalogue database of 澄心本草 (the
package chengxin-bencao) from its plain-text source, checks a built
database, and converts the enciphered composition column between its
plain and its stored form.

The program does not need this tool, as its catalogue is built in; it
serves those who edit or check the catalogue source.]=])
if(WIN32)
  # A Windows installer with a Start-menu entry.
  set(CPACK_GENERATOR NSIS)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY chengxin-bencao)
  set(CPACK_NSIS_DISPLAY_NAME "澄心本草")
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/art/flower.ico)
  set(CPACK_NSIS_INSTALLED_ICON_NAME ${CMAKE_INSTALL_BINDIR}/chengxin-bencao.exe)
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY ${CMAKE_INSTALL_BINDIR})
  set(CPACK_PACKAGE_EXECUTABLES chengxin-bencao "澄心本草")
endif()
include(CPack)
