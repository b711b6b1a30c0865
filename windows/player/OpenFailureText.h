// What the user is told when the scanner turns a file away.
#pragma once

#include "flv/container/FlvFormat.h"

#include <cstdint>
#include <string>

// "\"/videos/a.flv\" cannot be opened: there is no such file." and the like,
// for the scan's result and the size it found (0 for an empty file).
std::string OpenFailureText(const std::string& path, const flv::ScanResult& result,
                            std::int64_t fileSize);
