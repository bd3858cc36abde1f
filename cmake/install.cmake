# Install layout: the program, its manual and its documents. The same tree is
# what the packages of cmake/package.cmake carry.
include(GNUInstallDirs)

# Windows lays the program and its texts out in one folder of its own
# (cmake/windows.cmake).
if(NOT WIN32)
  install(TARGETS quillet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

  # The manual page and the changelog go compressed, as Debian has them
  # (gzip -n: no name or time in the header, so that two builds agree).
  find_program(QUILLET_GZIP gzip REQUIRED)
  set(QUILLET_GZIPPED_DOCS)
  foreach(doc quillet.1 changelog)
    set(gzipped ${PROJECT_BINARY_DIR}/${doc}.gz)
    add_custom_command(OUTPUT ${gzipped}
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/${doc} ${PROJECT_BINARY_DIR}/${doc}
      COMMAND ${QUILLET_GZIP} -9nf ${PROJECT_BINARY_DIR}/${doc}
      DEPENDS ${PROJECT_SOURCE_DIR}/docs/${doc}
      COMMENT "Compressing ${doc}")
    list(APPEND QUILLET_GZIPPED_DOCS ${gzipped})
  endforeach()
  add_custom_target(quillet_gzipped_docs ALL DEPENDS ${QUILLET_GZIPPED_DOCS})
  install(FILES ${PROJECT_BINARY_DIR}/quillet.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # quillet-askpass, the askpass program for ssh, sudo and git, runs the
  # quillet beside it, so it goes beside the program in the install tree and
  # in the build tree (copied at build time: a configure would stamp a new
  # build time into the program). Its manual is quillet's, which names it.
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/tools/quillet-askpass DESTINATION ${CMAKE_INSTALL_BINDIR})
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/quillet-askpass
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/tools/quillet-askpass
            ${PROJECT_BINARY_DIR}/quillet-askpass
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/quillet-askpass
    COMMENT "Copying quillet-askpass beside the program")
  add_custom_target(quillet_askpass ALL DEPENDS ${PROJECT_BINARY_DIR}/quillet-askpass)
  file(CREATE_LINK quillet.1.gz ${PROJECT_BINARY_DIR}/quillet-askpass.1.gz SYMBOLIC)
  install(FILES ${PROJECT_BINARY_DIR}/quillet-askpass.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

  # The changelog's latest entry is this version.
  file(STRINGS ${PROJECT_SOURCE_DIR}/docs/changelog QUILLET_CHANGELOG_TOP LIMIT_COUNT 1)
  if(NOT QUILLET_CHANGELOG_TOP MATCHES "^quillet \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "docs/changelog: the latest entry is not version ${PROJECT_VERSION}")
  endif()

  # Debian's machine-readable copyright file, made of LICENSE: its copyright
  # line, and its text from "Permission" on, each line indented and an empty
  # line written as " .".
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE QUILLET_LICENSE)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" QUILLET_COPYRIGHT "${QUILLET_LICENSE}")
  set(QUILLET_COPYRIGHT "${CMAKE_MATCH_1}")
  string(FIND "${QUILLET_LICENSE}" "Permission" QUILLET_LICENSE_START)
  string(SUBSTRING "${QUILLET_LICENSE}" ${QUILLET_LICENSE_START} -1 QUILLET_LICENSE_TEXT)
  string(STRIP "${QUILLET_LICENSE_TEXT}" QUILLET_LICENSE_TEXT)
  string(REPLACE "\n\n" "\n.\n" QUILLET_LICENSE_TEXT "${QUILLET_LICENSE_TEXT}")
  string(REPLACE "\n" "\n " QUILLET_LICENSE_TEXT " ${QUILLET_LICENSE_TEXT}")
  configure_file(${PROJECT_SOURCE_DIR}/docs/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

  # The program is linked statically on purpose (CMakeLists.txt: loading the
  # shared C++ runtime costs more than a whole hidden read).
  if(QUILLET_STATIC)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/lintian-overrides
      DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quillet)
  endif()
endif()
