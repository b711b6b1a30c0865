// Damage done to a sound file built in code, one case a kind of fault: what
// the damage report must find, and what the repair must say it mended.
#pragma once

#include "FactsFixtures.h"

#include "flv/check/FlvFindings.h"

#include <functional>
#include <map>
#include <vector>

namespace damagecases {

using factsfixtures::Bytes;

struct Damage
{
    const char* name;
    // Damages the sound file; gives the offset the main finding is at.
    std::function<std::uint64_t(Bytes&, const std::vector<std::uint64_t>& tags)> damage;
    // The kinds found, with their counts: exactly these.
    std::map<flv::FindingKind, std::uint64_t> found;
    const char* detail; // of the first finding of the first kind, when given
    const char* mend;   // what the repair says it mended
    // What the repaired copy still holds, as the file's own: nothing unless given.
    std::map<flv::FindingKind, std::uint64_t> kept = {};
};

const std::vector<Damage>& DamageCases();

} // namespace damagecases
