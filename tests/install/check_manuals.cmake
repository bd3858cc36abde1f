# The manual page and the Windows manual are two texts; this keeps them in
# step: both must name the same options and the same numeric exit codes.
#   -DMAN_PAGE=<docs/quillet.1> -DWINDOWS_MANUAL=<docs/quillet-windows.txt>

# The man page: options are the "Fl" words of its ".It" lines, exit codes
# the ".It <number>" lines of its EXIT STATUS section.
file(STRINGS ${MAN_PAGE} man_items REGEX "^\\.It ")
file(READ ${MAN_PAGE} man_text)
string(REGEX REPLACE ".*\n\\.Sh EXIT STATUS\n" "" man_exit "${man_text}")
string(REGEX REPLACE "\n\\.Sh .*" "" man_exit "${man_exit}")
set(man_options)
foreach(item IN LISTS man_items)
  string(REPLACE "\\-" "-" item "${item}")
  string(REGEX MATCHALL "Fl [^ ,]+" words "${item}")
  foreach(word IN LISTS words)
    string(REGEX REPLACE "^Fl -" "--" word "${word}")
    string(REGEX REPLACE "^Fl " "-" word "${word}")
    list(APPEND man_options "${word}")
  endforeach()
endforeach()
string(REGEX MATCHALL "\n\\.It [0-9]+" man_codes "${man_exit}")
string(REGEX REPLACE "\n\\.It " "" man_codes "${man_codes}")

# The Windows manual: options are the "-" words of the item lines (two
# spaces, then "-") of its OPTIONS section, exit codes the numbers that open
# the item lines of its EXIT CODES section.
file(READ ${WINDOWS_MANUAL} win_text)
foreach(section OPTIONS EXIT_CODES)
  string(REPLACE "_" " " heading ${section})
  string(REGEX REPLACE ".*\n${heading}\n" "\n" body "${win_text}")
  string(REGEX REPLACE "\n[A-Z][A-Z ]+\n.*" "" body "${body}")
  set(win_${section} "${body}")
endforeach()
string(REGEX MATCHALL "\n  -[^\n]+" win_items "${win_OPTIONS}")
set(win_options)
foreach(item IN LISTS win_items)
  string(REGEX MATCHALL "-[^ ,\n]+" words "${item}")
  list(APPEND win_options ${words})
endforeach()
string(REGEX MATCHALL "\n  [0-9]+ " win_codes "${win_EXIT_CODES}")
string(REGEX REPLACE "[\n ]" "" win_codes "${win_codes}")

foreach(kind options codes)
  list(SORT man_${kind})
  list(SORT win_${kind})
  if(NOT man_${kind} STREQUAL win_${kind})
    message(SEND_ERROR "the manuals differ in their ${kind}:\n"
      "  quillet.1:           ${man_${kind}}\n  quillet-windows.txt: ${win_${kind}}")
  endif()
endforeach()
if(NOT man_options OR NOT man_codes)
  message(SEND_ERROR "no options or exit codes found in ${MAN_PAGE}")
endif()
