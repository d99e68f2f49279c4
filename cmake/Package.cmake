# Installation layout and the Debian package (cpack -G DEB, see ./package).

include(GNUInstallDirs)

set(programs lansui lansui-admin lansui-xls)
install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped program keeps the compiler's version notes (.comment, .note);
# Debian's packages drop them too.
foreach(program ${programs})
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lansui.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/src/app/icons/lansui-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME lansui.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/src/app/manual/manual.html
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The manual listed in the desktop's documentation browsers (doc-base).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lansui.doc-base
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base RENAME lansui.lansui-manual)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/samples/
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples FILES_MATCHING PATTERN "*.xlsx")

# What Debian asks of a package beside its programs: the copyright and the
# changelog in the documentation folder, a manual page for every program (in
# English and in Chinese).  Pages and changelog are compressed as Debian does
# it: gzip -9n, no name or time in the header, so the same text gives the same
# bytes.  They are made when CMake configures, so that no build target (and no
# ./run) waits for them.
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
function(lansui_gzip source target)
  get_filename_component(target_dir ${target} DIRECTORY)
  file(MAKE_DIRECTORY ${target_dir})
  execute_process(COMMAND gzip -9n -c ${source} OUTPUT_FILE ${target}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${source}: ${failed}")
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

install(FILES ${packaging_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
lansui_gzip(${packaging_dir}/changelog ${packaging_out}/changelog.gz)
install(FILES ${packaging_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
foreach(language "" zh_CN)
  foreach(program ${programs})
    # The pages name the version in their header.
    configure_file(${packaging_dir}/man/${language}/${program}.1
                   ${packaging_out}/man/${language}/${program}.1 @ONLY)
    lansui_gzip(${packaging_out}/man/${language}/${program}.1
                ${packaging_out}/man/${language}/${program}.1.gz)
    install(FILES ${packaging_out}/man/${language}/${program}.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}/man1)
  endforeach()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lansui)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# A placeholder under .invalid until the project has a role address of its
# own; the same address signs packaging/changelog and heads packaging/copyright.
set(CPACK_PACKAGE_CONTACT "lansui maintainers <maintainers@lansui.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "岚穗物品管理软件 - stores management for an organisation")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A desktop program with which an organisation runs its stores: items,"
  "warehouses, suppliers, departments and persons, nine kinds of stock"
  "documents, stock with alerts, a movement ledger, lists, statistics, reports,"
  "printed forms and labels, spreadsheet import and export."
  ""
  "Data is kept in one encrypted database per user, or for several desks in a"
  "PostgreSQL database on the network.  The program is in simplified Chinese."
  "lansui-admin backs up, restores and checks the database from the command"
  "line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries the binaries link: Qt's Chinese texts, the window
# system plugins, and the fonts the screens and printed forms are drawn with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-translations-l10n, qt6-qpa-plugins, fonts-wqy-microhei, fonts-liberation, fonts-dejavu-core")
# Exported sheets, the manual and web addresses are handed to the desktop's
# own programs through xdg-open; without it the program still runs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY lansui)
set(CPACK_SET_DESTDIR OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
