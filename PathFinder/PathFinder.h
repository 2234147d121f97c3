// SPDX-License-Identifier: MIT
// The grid model and the A* search over it. Plain C++, no GUI: the window, the
// map file and the command-line runner all work on these types. The one header
// other folders include.
#pragma once

#include "Grid.h"
#include "Search.h"
