# The Windows build's part of the benchmark under wine: the launcher that
# times each run inside wine, the C reference of a hidden read and the null
# program. The native quillet_wine_bench drives them; build them with
#   cmake --build <windows build> --target bench_wine_programs
add_executable(quillet_bench_launch_win launch_win.c)
target_link_libraries(quillet_bench_launch_win PRIVATE psapi)

add_executable(quillet_ref_getpass_win ref_getpass_win.c)

add_executable(quillet_null_program null_program.c)

# The two measured against quillet.exe leave out what they never call, as it
# does.
foreach(target quillet_ref_getpass_win quillet_null_program)
  target_link_options(${target} PRIVATE -Wl,--gc-sections)
endforeach()

add_custom_target(bench_wine_programs DEPENDS quillet quillet_bench_launch_win
  quillet_ref_getpass_win quillet_null_program)
