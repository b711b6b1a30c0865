// Test files made by ffmpeg once per test run, and an independent reading of
// their metadata (flvmeta) to compare the movie's reports with.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace playertest {

// "320x240": Sorenson video and MP3, 3 s; "indexed": the same with a
// key-frame index object in its onMetaData; "640x360": H.264 and AAC, 10 s; "long": 320x240, 20 s;
// "59.7s": a tiny picture for 59.7 s; "321x241": Sorenson, 1 s;
// "nometa": Sorenson and MP3, 2 s, no onMetaData at all; "sar": H.264 in
// 720x576 samples of 16:15, 2 s; "30s": 160x120 Sorenson at 10 fps, 30 s;
// sound alone, MP3, 3 s: "audio" a tone, "silence" none, "left" a tone on
// the left and silence on the right.
const std::string& Media(const std::string& name);

// The file's onMetaData properties with a scalar value, in file order, as
// name and value text.
std::vector<std::pair<std::string, std::string>> ScalarMetadata(const std::string& path);
// Names of the properties whose value is an object or an array.
std::vector<std::string> CompoundMetadata(const std::string& path);

} // namespace playertest
