// SPDX-License-Identifier: MIT
// The runner's whole command line and its messages, shared by two of its
// executables: the commands program, which links no picture library and hands
// render to the picture program, and the picture program, which writes the
// picture itself.
#pragma once

#include "RenderOptions.h"

// What main() returns. Render runs the render command once it is parsed.
int RunnerMain(int Argc, char** Argv, const TRenderRun& Render);
