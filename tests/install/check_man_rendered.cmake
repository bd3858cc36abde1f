# Renders the manual page and checks that every text the page quotes
# (.Dq, .Sq, .Ql, .Qq) shows whole, between its quotes. mdoc takes a word of
# such a text that is also a macro name ("No", "Ar", "Li", ...) for that macro
# and drops or changes it, and lint does not report it: a diagnostic quoted
# as "No such device ..." renders as "such device ...".
#   -DMANDOC=<mandoc> -DMAN_PAGE=<docs/quillet.1>
execute_process(COMMAND ${MANDOC} -T ascii ${MAN_PAGE}
  RESULT_VARIABLE failed OUTPUT_VARIABLE page ERROR_VARIABLE errors)
if(failed)
  message(FATAL_ERROR "mandoc -T ascii ${MAN_PAGE} failed: ${errors}")
endif()
# Plain text: no overstrike (bold, underline), and the filled lines joined,
# as the quoted texts may be broken across them.
string(ASCII 8 backspace)
string(REGEX REPLACE ".${backspace}" "" page "${page}")
string(REGEX REPLACE "[ \t\n]+" " " page "${page}")

# Each quoting macro, its argument up to the end of the line or a closing
# delimiter (a lone punctuation mark), and the quotes it renders with.
file(STRINGS ${MAN_PAGE} lines)
set(checked 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "(^\\.| )(Dq|Qq|Sq|Ql) (.+)$")
    continue()
  endif()
  set(macro ${CMAKE_MATCH_2})
  set(text "${CMAKE_MATCH_3}")
  string(REGEX REPLACE "( [][.,:;)(?!|])+$" "" text "${text}")
  # The one macro that quoted texts call on purpose (flag dashes), and the
  # escapes the page uses, as they render.
  string(REGEX REPLACE "(^| )Fl( |$)" "\\1-" text "${text}")
  string(REPLACE "\\&" "" text "${text}")
  string(REPLACE "\\-" "-" text "${text}")
  string(REPLACE "\\(aq" "'" text "${text}")
  string(REPLACE "\\e" "\\" text "${text}")
  if(macro STREQUAL "Sq" OR macro STREQUAL "Ql")
    set(quoted "`${text}'")
  else()
    set(quoted "\"${text}\"")
  endif()
  string(FIND "${page}" "${quoted}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "the rendered page lacks ${quoted}, from: ${line}")
  endif()
  math(EXPR checked "${checked} + 1")
endforeach()
if(checked EQUAL 0)
  message(SEND_ERROR "no quoted text found in ${MAN_PAGE}")
endif()
