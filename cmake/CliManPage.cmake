# SPDX-License-Identifier: MIT
# Writes astar-grid-cli's manual page: the sections written by hand in TEMPLATE,
# with %%COMMANDS%% replaced by the runner's own help, the whole of it and then
# each subcommand's, so the page names every command and option the runner
# has, as it says them.
#   cmake -DCLI=astar-grid-cli -DTEMPLATE=astar-grid-cli.1.in -DOUTPUT=astar-grid-cli.1 -P CliManPage.cmake
# The template has been through configure_file already (version and date).
cmake_minimum_required(VERSION 3.25)

function(help_of out)
  execute_process(COMMAND ${CLI} ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE status
                  ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CLI} ${ARGN} --help failed (${status}): ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Text shown as it is: no line may start a request, backslashes and minus
# signs are the characters themselves (a bare '-' may become a hyphen).
function(as_roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

help_of(top)
as_roff(roff "${top}")
set(commands ".SS astar\\-grid\\-cli \\-\\-help\n.EX\n${roff}\n.EE\n")

# A "Subcommands:" list names one per line, two spaces in; a description's
# further lines stand deeper, and the list ends at the first line that is not
# indented.
string(FIND "${top}" "Subcommands:" at)
if(NOT at EQUAL -1)
  string(SUBSTRING "${top}" ${at} -1 list)
  string(REPLACE ";" "," list "${list}") # a list's separator, not the help's
  string(REPLACE "\n" ";" lines "${list}")
  list(REMOVE_AT lines 0)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^ ")
      break()
    endif()
    if(line MATCHES "^  ([A-Za-z][A-Za-z0-9_-]*)")
      set(sub ${CMAKE_MATCH_1})
      help_of(text ${sub})
      as_roff(roff "${text}")
      string(REPLACE "-" "\\-" name "${sub}")
      string(APPEND commands ".SS astar\\-grid\\-cli ${name} \\-\\-help\n.EX\n${roff}\n.EE\n")
    endif()
  endforeach()
endif()

file(READ ${TEMPLATE} page)
string(REPLACE "%%COMMANDS%%" "${commands}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
