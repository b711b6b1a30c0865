// Where a file's metadata and its tags disagree: each declared value beside
// the measured one, with the tolerance that writers' rounding needs. Numbers
// of 0 or less declared for a rate mean "not known" to the writers that put
// them there, and are not held against the file.
//
// Tolerances: duration and lasttimestamp 1 s or 2 %, filesize 1 KiB or 1 %,
// framerate 2 % (measured from the spacing of the pictures), data rates 25 %
// (writers declare their target, the file holds what the encoder made),
// audiosamplerate 1 %; width, height, codec ids, stereo and hasKeyframes
// exactly; keyframes must name key frames only.
#pragma once

#include "flv/facts/FlvFacts.h"

#include <string>
#include <vector>

namespace flv {

struct Disagreement
{
    std::string key;   // the metadata's name: "duration", "width", "keyframes"
    std::string holds; // what the file holds, in the key's own units: "holds 15.185"
    std::string line;  // for people: "Duration: says 00:30.000, holds 00:15.185 (the file is cut)"
};

// Every disagreement, in the order of kDeclaredKeys, keyframes last.
std::vector<Disagreement> FindDisagreements(const FlvFacts& facts);

// The lines the Information window shows above the metadata; none when the
// metadata agrees with the file or there is none.
std::vector<std::string> DisagreementLines(const FlvFacts& facts);

// How many positions of a declared keyframe index miss a key frame, and how
// many lie past the end of the file (a cut one): "2 of 3 positions are not
// key frames; 1 of 3 positions are past the end of the file".
std::string IndexMissText(const IndexCheckResult& index);

// The file holds less than its metadata says it should: it was cut short.
bool LooksCut(const FlvFacts& facts);

} // namespace flv
