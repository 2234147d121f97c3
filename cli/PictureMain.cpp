// SPDX-License-Identifier: MIT
// The picture program: the runner with render's drawing and encoding, the one
// executable that links libpng, giflib and zlib. The commands program starts it,
// in place of itself, for render (ProgramBeside.h).
#include "RenderOptions.h"
#include "RunnerMain.h"

int main(int Argc, char** Argv) {
    return RunnerMain(Argc, Argv, RunRenderCommand);
}
