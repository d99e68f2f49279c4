# Installation layout and the Debian package (cpack -G DEB, see ./package).

include(GNUInstallDirs)

install(TARGETS lansui lansui-admin lansui-xls RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lansui.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/src/app/icons/lansui-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME lansui.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/src/app/manual/manual.html
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lansui)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "lansui maintainers <lansui@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "岚穗物品管理软件 - stores management for an organisation")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop program with which an organisation runs its stores: items, warehouses, suppliers, departments and persons, nine kinds of stock documents, stock with alerts, a movement ledger, lists, statistics, reports, printed forms and labels. Data is kept in one encrypted database per user.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries the binaries link: Qt's Chinese texts, the window
# system plugins, and the fonts the screens and printed forms are drawn with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-translations-l10n, qt6-qpa-plugins, fonts-wqy-microhei, fonts-liberation, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY lansui)
set(CPACK_SET_DESTDIR OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
