# Installs a build into an empty prefix, checks that the expected files are
# there, and runs the installed program.
#   -DBUILD_DIR -DPREFIX -DEXPECTED=<paths under the prefix> -DPROGRAM=<path
#   under the prefix> -DVERSION=<full version> [-DRUNNER=<emulator>]
#   [-DASKPASS=<path under the prefix of quillet-askpass>]
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed: ${failed}")
endif()

foreach(path IN LISTS EXPECTED)
  if(NOT EXISTS ${PREFIX}/${path})
    message(SEND_ERROR "not installed: ${path}")
  endif()
endforeach()

# --version-only reads nothing and needs no terminal: the build-information
# line on standard error, nothing on standard output, exit code 0.
execute_process(COMMAND ${RUNNER} ${PREFIX}/${PROGRAM} --version-only
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "0")
  message(SEND_ERROR "installed ${PROGRAM} --version-only: exit code ${code}\n${err}")
endif()
if(NOT out STREQUAL "")
  message(SEND_ERROR "installed ${PROGRAM} --version-only wrote to standard output: ${out}")
endif()
string(REPLACE "." "\\." version_pattern "${VERSION}")
if(NOT err MATCHES "v${version_pattern} ")
  message(SEND_ERROR "installed ${PROGRAM} --version-only: no full version in: ${err}")
endif()

# The askpass script runs the quillet installed beside it, not one on PATH:
# without a controlling terminal (setsid) that one ends with its diagnostic
# and exit code 217.
if(ASKPASS)
  execute_process(COMMAND env PATH=/usr/bin:/bin setsid -w ${PREFIX}/${ASKPASS} "Password: "
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "217" OR NOT out STREQUAL ""
     OR NOT err MATCHES "^quillet: open console output device /dev/tty: ")
    message(SEND_ERROR "installed ${ASKPASS} without a terminal: exit code ${code}, "
      "standard output \"${out}\", standard error:\n${err}")
  endif()
endif()
