#!/bin/sh
# SPDX-License-Identifier: MIT
# The strip the package build uses, as Debian's own package tools strip a
# program: its symbols and debugging information, and the compiler's .comment
# and .note sections, which nothing reads at run time.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
