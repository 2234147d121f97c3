// Writes a whole file so that the old one is never lost: the bytes go to a
// temporary file in the same folder, which is flushed, synced and then renamed
// over the target. On any failure the target is exactly as it was and the
// temporary is gone. A target that is a symbolic link is written through to the
// file it names; an existing file's permission bits are kept.
#pragma once

#include <string>
#include <string_view>

// Throws EInOutError.
void WriteFileAtomically(const std::string& Path, std::string_view Bytes);
