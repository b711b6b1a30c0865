// Why an extraction failed, in the words the command-line tool prints and
// the player's message repeats.
#pragma once

#include "FlvAudioExtractor.h"

#include <string>

namespace flv {

// "cannot create output: Permission denied", "write failed: No space left
// on device", ...; "done" for a complete extraction.
std::string ExtractResultText(const ExtractResult& r);

} // namespace flv
