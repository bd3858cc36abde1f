# Checks the Windows zip: one top folder holding exactly the expected files,
# the program a Windows executable, and each text its source with every line
# ended by CR LF.
#   -DPACKAGES=<directory with the one .zip> -DWORK=<scratch directory>
#   -DFILES=<names in the folder> -DTEXTS=<the texts among them>
#   -DSOURCES=<the source of each text, in the same order>
file(GLOB zip ${PACKAGES}/*.zip)
list(LENGTH zip count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one zip in ${PACKAGES}, found: ${zip}")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot unpack ${zip}")
endif()

# The layout: one folder at the top, named after the zip, and in it the
# expected files and nothing else.
get_filename_component(folder ${zip} NAME_WLE)
file(GLOB top RELATIVE ${WORK} ${WORK}/*)
if(NOT top STREQUAL folder)
  message(FATAL_ERROR "${zip}: the top holds \"${top}\", not the one folder ${folder}")
endif()
file(GLOB_RECURSE found LIST_DIRECTORIES true RELATIVE ${WORK}/${folder} ${WORK}/${folder}/*)
list(SORT found)
set(expected ${FILES})
list(SORT expected)
if(NOT found STREQUAL expected)
  message(SEND_ERROR "${zip}: the folder holds\n  ${found}\nnot\n  ${expected}")
endif()

file(READ ${WORK}/${folder}/quillet.exe magic LIMIT 2 HEX)
if(NOT magic STREQUAL "4d5a")
  message(SEND_ERROR "${zip}: quillet.exe is not a Windows executable")
endif()

# file(READ) drops CR characters from text, so the texts are compared as
# hexadecimal, one byte a pair.
function(read_bytes path out)
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "(..)" "\\1 " hex "${hex}")
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()

foreach(text source IN ZIP_LISTS TEXTS SOURCES)
  set(path ${WORK}/${folder}/${text})
  if(NOT EXISTS ${path})
    continue()
  endif()
  read_bytes(${path} bytes)
  string(REPLACE "0d 0a " "" bare "${bytes}")
  if(bare MATCHES "(^| )0[ad] " OR NOT bytes MATCHES "0d 0a $")
    message(SEND_ERROR "${zip}: ${text} has a line that does not end with CR LF")
  endif()
  file(READ ${source} expected_text)
  string(REPLACE "\n" "\r\n" expected_text "${expected_text}")
  file(WRITE ${WORK}/expected.txt "${expected_text}")
  read_bytes(${WORK}/expected.txt expected_bytes)
  if(NOT bytes STREQUAL expected_bytes)
    message(SEND_ERROR "${zip}: ${text} is not ${source} with CR LF line ends")
  endif()
endforeach()
