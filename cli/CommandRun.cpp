// SPDX-License-Identifier: MIT
#include "CommandRun.h"

#include "Arguments.h"
#include "Command.h"
#include "FileError.h"
#include "Output.h"
#include "StandardDescriptors.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>

int RunCommand(const std::function<int(TOutput&)>& Command,
               const std::function<void(const std::string&)>& UsageOf, TOutput& Out) {
    try {
        return Command(Out);
    } catch (const EUsageError& E) {
        UsageOf(E.Text);
        return ExitError;
    } catch (const ECommandError& E) {
        std::fprintf(stderr, "astar-grid-cli: %s\n", E.Text.c_str());
        return ExitError;
    } catch (const EInOutError& E) {
        // The one place a file that cannot be read or written is worded.
        std::fprintf(stderr, "astar-grid-cli: %s\n", RunnerErrorText(E).c_str());
        return ExitError;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "astar-grid-cli: out of memory\n");
        return ExitError;
    }
}

int RunWithOutput(const std::function<int(TOutput&)>& Body) {
    OpenMissingStandardDescriptors();
    std::signal(SIGXFSZ, SIG_IGN); // a file-size limit is an error to report, not a crash
    TOutput Out;
    try {
        const int Status = Body(Out);
        Out.Close();
        return Status;
    } catch (const EOutputError& E) {
        // A reader that went away is no error to tell anyone about; the status
        // still says the output is incomplete.
        if (!E.ClosedPipe())
            std::fprintf(stderr, "astar-grid-cli: standard output: %s\n", std::strerror(E.Errno));
        return ExitError;
    }
}
