# Installation for the desktop, a Debian package, and the Windows resources.
include(GNUInstallDirs)

install(TARGETS chengxin-bencao RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/desktop/com.example.yunfan.ChengxinBencao.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/desktop/com.example.yunfan.ChengxinBencao.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES resources/art/flower-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME chengxin-bencao.png)
endforeach()

if(WIN32)
  # The application icon in the Windows format is made by the maintainer
  # from the flower pictures (tools/render-art) and kept beside them.
  set(ICON_FILE ${PROJECT_SOURCE_DIR}/resources/art/flower.ico)
  configure_file(resources/windows/chengxin-bencao.rc.in ${PROJECT_BINARY_DIR}/chengxin-bencao.rc @ONLY)
  target_sources(chengxin-bencao PRIVATE ${PROJECT_BINARY_DIR}/chengxin-bencao.rc)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chengxin-bencao)
set(CPACK_PACKAGE_VENDOR "云帆网")
set(CPACK_PACKAGE_CONTACT "${CONTACT_EMAIL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "澄心本草: a reference of classical Chinese-medicine prescriptions")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-arphic-uming | fonts-noto-cjk")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
