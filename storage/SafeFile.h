// SPDX-License-Identifier: MIT
// The one way this program writes a whole file (maps, statistics, the autosave,
// pictures), so that a save never loses what was there:
// - a target that is not a regular file (a device, a FIFO, a folder) is never
//   touched: error 5, naming the file;
// - an existing file the user may not write gives 5 "File access denied" and
//   stays byte for byte;
// - otherwise the bytes go to an unnamed temporary file in the target's folder,
//   synced and then put in place by a rename, keeping the old file's mode, owner
//   and group; a process killed meanwhile leaves no file behind;
// - where the folder refuses a temporary file, or the owner could not be kept,
//   an existing writable file is written in place instead.
// A symbolic link is written through to the file it names.
#pragma once

#include <string>
#include <string_view>

// Throws EInOutError; on a failure before the new content is in place the
// target is as it was.
void WriteFileSafely(const std::string& Path, std::string_view Bytes);

// Where a file system has no unnamed files, the temporary gets a short name of
// its own; Named starts there, so that this way can be run on any file system.
enum class TTempFileKind { Unnamed, Named };
void WriteFileSafely(const std::string& Path, std::string_view Bytes, TTempFileKind First);
