// SPDX-License-Identifier: MIT
// astar-grid-cli. render is handed to the picture program, which alone links
// libpng, giflib and zlib: every other call starts without loading them.
#include "Output.h"
#include "PictureProgram.h"
#include "RenderOptions.h"
#include "RunnerMain.h"

int main(int Argc, char** Argv) {
    return RunnerMain(Argc, Argv, [Argv](const TRenderOptions&, TOutput& Out) -> int {
        Out.Flush();
        StartInstead(PictureProgramPath(ASTAR_PICTURE_PROGRAM), Argv);
    });
}
