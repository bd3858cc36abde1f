# The wine suite runs quillet.exe of a Windows build (by default the one of
# the "windows" preset) and skips when it or wine is missing, unless
# QUILLET_REQUIRE_WINDOWS_BUILD is on, as in CI, where the Windows build is
# made first and a missing one is a fault.
set(QUILLET_WINDOWS_BUILD_DIR ${CMAKE_SOURCE_DIR}/build/windows CACHE PATH
  "Windows build whose quillet.exe the wine end-to-end tests run")
find_program(QUILLET_WINE_PROGRAM NAMES wine64 wine)
target_compile_definitions(${E2E_TARGET} PRIVATE
  "QUILLET_WINDOWS_BUILD=\"${QUILLET_WINDOWS_BUILD_DIR}\""
  "QUILLET_WINE=\"${QUILLET_WINE_PROGRAM}\"")
# There a first test checks that the build and wine are there, and the
# suite's tests need it to pass: they are not run, which fails the run.
if(QUILLET_REQUIRE_WINDOWS_BUILD)
  add_test(NAME wine_e2e_needs_the_windows_build
    COMMAND test -f ${QUILLET_WINDOWS_BUILD_DIR}/quillet.exe
              -a -f ${QUILLET_WINDOWS_BUILD_DIR}/tests/e2e/launcher_win.exe
              -a -x "${QUILLET_WINE_PROGRAM}")
  set_tests_properties(wine_e2e_needs_the_windows_build PROPERTIES
    FIXTURES_SETUP windows_build LABELS e2e)
  set(E2E_PROPERTIES FIXTURES_REQUIRED windows_build)
endif()
