// SPDX-License-Identifier: MIT
// render's options, apart from what writes the picture: the runner builds
// them for its help and its usage messages without linking any picture
// library, and the picture program (PictureMain.cpp) runs them.
#pragma once

#include "Command.h"

#include <functional>
#include <optional>
#include <string>

struct TRenderOptions {
    std::string Map, Picture;
    std::optional<std::string> Start, Finish;
    bool Find = false, Animate = false;
    std::optional<std::string> Every, Delay, Size, Rules, Algorithm, Scale, Compare;
};

using TRenderRun = std::function<int(const TRenderOptions&, TOutput&)>;

// Adds render and its options; Run is called with them once they are parsed.
TCommand AddRenderCommand(CLI::App& Root, TRenderRun Run);

// Draws and writes the picture (RenderCommand.cpp, in the picture program
// alone). Throws as TCommand::Run does.
int RunRenderCommand(const TRenderOptions& O, TOutput& Out);
