// Why a scan or an extraction failed, in the words the command-line tool
// prints and the player's messages repeat.
#pragma once

#include "FlvAudioExtractor.h"
#include "FlvFormat.h"

#include <string>

namespace flv {

// "cannot open: No such file or directory", "shorter than 10 bytes",
// "not FLV", "version 2"; "accepted" for an accepted file.
std::string ScanResultText(const ScanResult& r);

// "cannot create output: Permission denied", "write failed: No space left
// on device", ...; "done" for a complete extraction.
std::string ExtractResultText(const ExtractResult& r);

} // namespace flv
