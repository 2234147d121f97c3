# SPDX-License-Identifier: MIT
# How the runner is linked. Start-up is most of a short find call, and much of
# start-up is the dynamic linker resolving libstdc++'s symbols: the runner
# carries its own copy of the C++ runtime (bench/README.md has the figures).
# The image libraries stay shared, as Debian asks of every program, and only
# the runner's picture program links them; the window links everything shared,
# so only the runner's two programs call this.
include(CheckLinkerFlag)
# Relative relocations packed (DT_RELR, glibc 2.36): the dynamic linker reads a
# bitmap of a few hundred bytes instead of thousands of entries at every start.
check_linker_flag(CXX LINKER:-z,pack-relative-relocs ASTAR_LINKER_PACKS_RELOCATIONS)
function(astar_runner_link_options target)
  # --gc-sections drops the unused parts of the C++ runtime copied in, and
  # the relocations they carry.
  target_link_options(${target} PRIVATE LINKER:-O1,--as-needed,--hash-style=gnu,--gc-sections)
  if(ASTAR_LINKER_PACKS_RELOCATIONS)
    target_link_options(${target} PRIVATE LINKER:-z,pack-relative-relocs)
  endif()
  # The sanitizers replace operator new, which a static runtime would hide.
  if(NOT ASTAR_SANITIZE)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    # The runtime's exact number conversions ask libm for two functions only,
    # the rounding mode's getter and setter: taken from libm's archive, they
    # spare every start of the runner the loading of libm.
    target_link_options(${target} PRIVATE LINKER:-u,fegetround,-u,fesetround)
    target_link_libraries(${target} PRIVATE -l:libm.a)
  endif()
endfunction()
