# SPDX-License-Identifier: MIT
# How the runner is linked. Start-up is most of a short find call, and much of
# start-up is the dynamic linker resolving libstdc++'s symbols: the runner
# carries its own copy of the C++ runtime (bench/README.md has the figures).
# The image libraries stay shared, as Debian asks of every program, and the
# window links everything shared, so only the runner calls this.
function(astar_runner_link_options target)
  target_link_options(${target} PRIVATE LINKER:-O1,--as-needed,--hash-style=gnu)
  # The sanitizers replace operator new, which a static runtime would hide.
  if(NOT ASTAR_SANITIZE)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
