# SPDX-License-Identifier: MIT
# Every target of the program gets the same strict warnings. The search's
# arithmetic is exact by design, so floating-point contraction stays off and
# no fast-math flag may ever appear here.
function(astar_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -ffp-contract=off)
  if(ASTAR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The dynamic-type (vptr) check is left out: it probes memory through a pipe, so
# under the tests' "too many open files" fault it reports objects it merely
# could not inspect.
if(ASTAR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# Coverage for the fuzzers reaches into every library they call.
if(ASTAR_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
