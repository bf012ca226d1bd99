# Installing like a Linux game: the binary in bin/, its content (committed and made at build time)
# in share/orcpass/, where the game looks first (engine/core/resources.cpp), a desktop entry and
# the icons drawn by tools/icon. CPack makes a .deb of the same tree:
#   cmake --install build/release --prefix /usr/local      cpack -G DEB --config build/release/CPackConfig.cmake
include(GNUInstallDirs)

install(TARGETS orcpass RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orcpass)
install(DIRECTORY ${ORC_GEN_CONTENT_DIR}/SOUND DESTINATION ${CMAKE_INSTALL_DATADIR}/orcpass)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/linux/orcpass.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS ORC_ICON_SIZES)
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/orcpass.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# Only the game is installed, not the libraries' own install rules of anything added later.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME orcpass)

set(CPACK_PACKAGE_NAME orcpass)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "orcpass developers <orcpass@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D football passing game against orcs")
set(CPACK_PACKAGE_INSTALL_DIRECTORY orcpass)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the binary links come from dpkg-shlibdeps; the rest it loads or reads at
# run time: SDL2 when a window or sound first opens, SDL_mixer when sound does, OpenGL (SDL loads
# the driver; the renderer takes its functions from it), the fonts it draws with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0 (>= 2.0.14), libsdl2-mixer-2.0-0 (>= 2.6.0), libgl1, fonts-dejavu-core, fonts-nanum")
include(CPack)
