# The cross build's part of the end-to-end tests: the launcher that the
# native wine tests start quillet.exe from (wine_e2e_test.cpp), and a check of
# the version resource under wine.
add_executable(launcher_win launcher_win.cpp)

add_executable(version_resource_test version_resource_win.cpp)
string(REPLACE ";" "\\;" VERSION_TEST_NOTICE "${QUILLET_NOTICE}")
target_compile_definitions(version_resource_test PRIVATE
  "QUILLET_NOTICE=\"${VERSION_TEST_NOTICE}\"")
target_link_libraries(version_resource_test PRIVATE version GTest::gtest)
add_test(NAME version_resource COMMAND version_resource_test $<TARGET_FILE:quillet>)

# quillet.exe in a pseudo console on a window station nobody sees, as the
# OpenSSH server runs it, and as a detached process.
add_executable(pseudo_console_test pseudo_console_win.cpp)
# The MinGW-w64 headers declare the pseudo console for Windows 10 1809 on.
target_compile_definitions(pseudo_console_test PRIVATE _WIN32_WINNT=0x0A00 NTDDI_VERSION=0x0A000006)
target_link_libraries(pseudo_console_test PRIVATE GTest::gtest)
add_test(NAME pseudo_console COMMAND pseudo_console_test $<TARGET_FILE:quillet>)
# A hang of the pseudo console ends the test instead of the run.
set_tests_properties(pseudo_console PROPERTIES TIMEOUT 300)
