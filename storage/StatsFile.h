// SPDX-License-Identifier: MIT
// The statistics file: the log's text in Windows-1251 with CR LF line breaks,
// no header and no byte-order mark.
#pragma once

#include "FileError.h"

#include <string>
#include <string_view>

// Lines of Text are separated by "\n" (as an editor holds them); each becomes CR LF.
// A character Windows-1251 has no byte for becomes '?'.
std::string EncodeStatsText(std::u16string_view Text);

// Writes the encoded text atomically. Throws EInOutError.
void SaveStatsFile(const std::string& Path, std::u16string_view Text);

// The window reports a statistics file that cannot be made as one that cannot
// be created, with its name (CannotCreateFile); a refusal that names the file
// and says why (a device, a FIFO) and a failure while writing keep their own.
EInOutError AsStatisticsFileError(const EInOutError& E);
