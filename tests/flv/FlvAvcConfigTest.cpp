// The configuration record of an exact cut, on records laid out in code:
// read and written back, the ids its parameter sets use, and the NAL units
// of an encoder's output as a sample carries them.
#include "FactsFixtures.h"

#include "flv/bitstream/FlvAvcConfig.h"

#include <gtest/gtest.h>

namespace {

using factsfixtures::Bits;
using Bytes = std::vector<std::uint8_t>;

// An SPS (High, level 3.1) or a PPS with the id given, the bits after it
// standing in for the rest.
Bytes Sps(unsigned id)
{
    Bytes b{0x67, 100, 0, 31};
    const Bytes rest = Bits().Ue(id).Put(0x5A, 8).bytes();
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

Bytes Pps(unsigned id, unsigned spsId)
{
    Bytes b{0x68};
    const Bytes rest = Bits().Ue(id).Ue(spsId).Put(1, 1).bytes();
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

Bytes Record(const std::vector<Bytes>& sps, const std::vector<Bytes>& pps, const Bytes& rest = {})
{
    flv::AvcConfig c;
    c.profile = 100;
    c.level = 31;
    c.lengthSize = 4;
    c.sps = sps;
    c.pps = pps;
    c.rest = rest;
    return flv::AvcConfigBytes(c);
}

TEST(AvcConfig, ReadsWhatItWritesAndRefusesWhatIsCutShort)
{
    const Bytes high = Record({Sps(0)}, {Pps(0, 0)}, {0xFD, 0xF8, 0xF8, 0});
    // As an encoder writes it: version, profile, compatibility, level, the
    // length size and the two lists.
    EXPECT_EQ(Bytes(high.begin(), high.begin() + 6), (Bytes{1, 100, 0, 31, 0xFF, 0xE1}));
    std::optional<flv::AvcConfig> c = flv::ParseAvcConfig(high.data(), high.size());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->sps, (std::vector<Bytes>{Sps(0)}));
    EXPECT_EQ(c->pps, (std::vector<Bytes>{Pps(0, 0)}));
    EXPECT_EQ(c->rest, (Bytes{0xFD, 0xF8, 0xF8, 0}));
    EXPECT_EQ(flv::AvcConfigBytes(*c), high);

    struct Case
    {
        const char* what;
        Bytes record;
    } bad[] = {
        {"too short", {1, 100, 0, 31, 0xFF, 0xE1}},
        {"another version", {2, 100, 0, 31, 0xFF, 0xE0, 0}},
        {"an SPS past the end", {1, 100, 0, 31, 0xFF, 0xE1, 0, 9, 0x67, 100}},
        {"no PPS count", Bytes(high.begin(), high.begin() + 6 + 2 + Sps(0).size())},
        {"a PPS past the end", Bytes(high.begin(), high.end() - 6)},
        {"an empty SPS", {1, 100, 0, 31, 0xFF, 0xE1, 0, 0, 0}},
    };
    for (const Case& b : bad)
        EXPECT_FALSE(flv::ParseAvcConfig(b.record.data(), b.record.size())) << b.what;
}

TEST(AvcConfig, TheFreeIdIsOneNoParameterSetUses)
{
    struct Case
    {
        std::vector<Bytes> sps, pps;
        std::optional<unsigned> free;
    } cases[] = {
        {{Sps(0)}, {Pps(0, 0)}, 1},
        {{Sps(1)}, {Pps(0, 1)}, 2},
        {{Sps(0)}, {Pps(0, 0), Pps(1, 0), Pps(3, 0)}, 2},
        {{Sps(2), Sps(0)}, {Pps(1, 0)}, 3},
        {{Sps(5)}, {Pps(5, 5)}, 0},
    };
    for (const Case& c : cases) {
        const Bytes record = Record(c.sps, c.pps);
        std::optional<flv::AvcConfig> config = flv::ParseAvcConfig(record.data(), record.size());
        ASSERT_TRUE(config);
        EXPECT_EQ(flv::FreeParameterSetId(*config), c.free);
    }
    EXPECT_EQ(flv::SpsId(Sps(17)), 17u);
    EXPECT_EQ(flv::PpsId(Pps(9, 0)), 9u);
    EXPECT_FALSE(flv::SpsId(Pps(0, 0))); // a PPS is no SPS
    EXPECT_FALSE(flv::SpsId(Bytes{0x67, 100, 0}));
    // Every id taken: none is free.
    std::vector<Bytes> all;
    for (unsigned id = 0; id < 32; ++id)
        all.push_back(Sps(id));
    flv::AvcConfig full;
    full.sps = all;
    EXPECT_FALSE(flv::FreeParameterSetId(full));
}

TEST(AvcConfig, EncoderOutputBecomesASampleWithoutItsParameterSets)
{
    const Bytes sps = Sps(1), pps = Pps(1, 1);
    const Bytes sei{0x06, 0x05, 0x01, 0xAA}, slice{0x65, 0x88, 0x80, 0x00, 0x10};
    Bytes annexB{0, 0, 0, 1, 0x09, 0xF0}; // an access unit delimiter
    for (const Bytes* u : {&sps, &pps, &sei, &slice}) {
        const Bytes start = u == &sei ? Bytes{0, 0, 1} : Bytes{0, 0, 0, 1};
        annexB.insert(annexB.end(), start.begin(), start.end());
        annexB.insert(annexB.end(), u->begin(), u->end());
    }
    annexB.insert(annexB.end(), {0, 0}); // trailing zeros belong to no unit
    const std::vector<flv::NalUnit> units = flv::SplitNalUnits(annexB.data(), annexB.size());
    ASSERT_EQ(units.size(), 5u);
    EXPECT_EQ(units[1], sps);
    EXPECT_EQ(units[4], slice); // the zeros after its last byte dropped, its own kept

    Bytes four{0, 0, 0, 4, 0x06, 0x05, 0x01, 0xAA, 0, 0, 0, 5, 0x65, 0x88, 0x80, 0x00, 0x10};
    EXPECT_EQ(flv::SampleOf(units, 4), four);
    EXPECT_EQ(flv::SampleOf(units, 2),
              (Bytes{0, 4, 0x06, 0x05, 0x01, 0xAA, 0, 5, 0x65, 0x88, 0x80, 0x00, 0x10}));
    // Units after 4-byte lengths read as they are.
    EXPECT_EQ(flv::SplitNalUnits(four.data(), four.size()),
              (std::vector<flv::NalUnit>{sei, slice}));
    // A unit longer than a 1-byte length holds.
    EXPECT_TRUE(flv::SampleOf({flv::NalUnit(300, 0x41)}, 1).empty());
}

} // namespace
