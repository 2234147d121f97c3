// SPDX-License-Identifier: MIT
// The commands program: every call of astar-grid-cli but find's plain forms,
// which the runner's own program hands over to it, with the command line's
// parser. render is handed on to the picture program, which alone links
// libpng, giflib and zlib: every other call starts without loading them.
#include "Output.h"
#include "ProgramBeside.h"
#include "RenderOptions.h"
#include "RunnerMain.h"

int main(int Argc, char** Argv) {
    return RunnerMain(Argc, Argv, [Argv](const TRenderOptions&, TOutput& Out) -> int {
        Out.Flush();
        StartInstead(ProgramBeside(ASTAR_PICTURE_PROGRAM), Argv, "the picture program");
    });
}
