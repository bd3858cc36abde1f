# The Windows build: what quillet.exe needs beyond the portable sources.

# MessageBeep lives in user32.
target_link_libraries(quillet_platform PUBLIC user32)

# The version resource. A double quote inside a resource string is written
# twice.
enable_language(RC)
string(REPLACE "\"" "\"\"" QUILLET_RC_DESCRIPTION "${QUILLET_DESCRIPTION}")
string(REPLACE "\"" "\"\"" QUILLET_RC_NOTICE "${QUILLET_NOTICE}")
configure_file(${PROJECT_SOURCE_DIR}/platform/windows/quillet.rc.in
  ${CMAKE_CURRENT_BINARY_DIR}/quillet.rc @ONLY)
target_sources(quillet PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/quillet.rc)

# The install tree, and so the zip: one folder holding quillet.exe, the
# Windows manual as quillet.txt, README.txt and LICENSE.txt, so that the
# folder can be put on PATH as it is; the texts with CR LF line ends, which
# Notepad of every Windows version shows as lines. Windows has no man: its
# manual is a text of its own, written for cmd, batch files and PowerShell.
install(TARGETS quillet RUNTIME DESTINATION .)
set(QUILLET_WINDOWS_TEXTS)
foreach(text docs/quillet-windows.txt=quillet.txt README.md=README.txt LICENSE=LICENSE.txt)
  string(REPLACE "=" ";" text ${text})
  list(GET text 0 source)
  list(GET text 1 target)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${target}
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/${source}
            -DOUT=${PROJECT_BINARY_DIR}/${target} -P ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
    COMMENT "Writing ${target} with CR LF line ends")
  list(APPEND QUILLET_WINDOWS_TEXTS ${PROJECT_BINARY_DIR}/${target})
endforeach()
add_custom_target(quillet_windows_texts ALL DEPENDS ${QUILLET_WINDOWS_TEXTS})
install(FILES ${QUILLET_WINDOWS_TEXTS} DESTINATION .)
