// SPDX-License-Identifier: MIT
#include "FileError.h"
#include "StatsFile.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Checks that an EInOutError gives two texts: what() and WindowErrorText agree on one, and
// RunnerErrorText gives another that names the file first. Each row of Wordings pairs an error
// with both texts, and the parameterized test runs once per row. The errors come from the
// constructor, from ErrorFromErrno or through AsStatisticsFileError, and are built before the
// first test starts.
struct TWording {
    const char* Name;
    EInOutError Error;
    // Holds the file name only where the row spells it out: code InvalidMapByte on "m" gives
    // "Invalid map file m: ...", while ENOENT on "a" gives a bare "File not found".
    const char* Window;
    // Starts with the path and ": " unless the path is empty. The rest may differ from Window: "r
    // changed while saving" becomes "r: changed while saving".
    const char* Runner;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TWording.
void PrintTo(const TWording& W, std::ostream* S) {
    *S << W.Name;
}

// The window's texts stay those of the map file's table; the runner's put the
// file first, once, even where its name occurs in the text.
const TWording Wordings[] = {
    {"NotFound", ErrorFromErrno(ENOENT, "a", TFileStage::Open), "File not found",
     "a: File not found"},
    {"Short", EInOutError(TFileCode::ReadBeyondEndOfFile, "e", TFileStage::Read),
     "Read beyond end of file", "e: Read beyond end of file"},
    {"Byte",
     EInOutError(TFileCode::InvalidMapByte, "m", TFileStage::Read, 0,
                 "byte 7 at offset 1 is not a mark code"),
     "Invalid map file m: byte 7 at offset 1 is not a mark code",
     "m: Invalid map file: byte 7 at offset 1 is not a mark code"},
    {"ByteOfNoFile",
     EInOutError(TFileCode::InvalidMapByte, "", TFileStage::Read, 0,
                 "byte 7 at offset 1 is not a mark code"),
     "Invalid map file: byte 7 at offset 1 is not a mark code",
     "Invalid map file: byte 7 at offset 1 is not a mark code"},
    {"Fifo", EInOutError(TFileCode::NotARegularFile, "p", TFileStage::Open, 0, "a pipe"),
     "File access denied: p is not a regular file",
     "p: File access denied: a pipe, not a regular file"},
    {"Folder", EInOutError(TFileCode::Folder, "d", TFileStage::Open, EISDIR), "File access denied",
     "d: File access denied: a folder, not a regular file"},
    {"OtherSystemError", ErrorFromErrno(EIO, "s", TFileStage::Read), "I/O error 5",
     "s: I/O error 5"},
    {"SizeLimit", ErrorFromErrno(EFBIG, "b", TFileStage::Write), "Disk full", "b: Disk full"},
    {"OutOfMemory", EInOutError(TFileCode::OutOfMemory, "big", TFileStage::Read), "Out of memory",
     "big: out of memory"},
    {"Raced", EInOutError(TFileCode::ChangedWhileSaving, "r", TFileStage::Write),
     "r changed while saving", "r: changed while saving"},
    {"StatsCreate", AsStatisticsFileError(ErrorFromErrno(EACCES, "Autosave.sts", TFileStage::Open)),
     "Cannot create file Autosave.sts", "Autosave.sts: Cannot create file"},
    {"StatsFifoKeepsItsText",
     AsStatisticsFileError(
         EInOutError(TFileCode::NotARegularFile, "x.sts", TFileStage::Open, 0, "a pipe")),
     "File access denied: x.sts is not a regular file",
     "x.sts: File access denied: a pipe, not a regular file"},
    {"StatsWriteKeepsItsText",
     AsStatisticsFileError(ErrorFromErrno(ENOSPC, "x.sts", TFileStage::Write)), "Disk full",
     "x.sts: Disk full"},
};

class FileErrorWording : public ::testing::TestWithParam<TWording> {};

TEST_P(FileErrorWording, ForTheWindowAndTheRunner) {
    const TWording& W = GetParam();
    // Both sides are C strings; EXPECT_EQ would compare their addresses.
    EXPECT_STREQ(W.Error.what(), W.Window);
    EXPECT_EQ(WindowErrorText(W.Error), W.Window);
    EXPECT_EQ(RunnerErrorText(W.Error), W.Runner);
}

// Name becomes the test's suffix, so it must be unique among the rows and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Codes, FileErrorWording, ::testing::ValuesIn(Wordings),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
