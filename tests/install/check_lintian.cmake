# Runs lintian on the .deb in PACKAGES; any error or warning fails.
#   -DLINTIAN=<lintian> -DPACKAGES=<directory>
file(GLOB package ${PACKAGES}/*.deb)
if(NOT package)
  message(FATAL_ERROR "no .deb in ${PACKAGES}")
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-level ">=warning" ${package}
  RESULT_VARIABLE failed OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(failed)
  message(FATAL_ERROR "lintian ${package}:\n${report}")
endif()
