// SPDX-License-Identifier: MIT
// Standard input, output and error as a program started with one of them
// closed needs them: otherwise the first file it opens takes the free number,
// and what is printed (or a second close) lands on that file.
#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is not open. Call it
// first in main, before anything opens a file. Returns false when one stays
// closed (no /dev/null to open); the program may then go on as it is.
bool OpenMissingStandardDescriptors();
