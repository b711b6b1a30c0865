#include "DamageCases.h"

using flv::FindingKind;
using testsupport::FlvWriter;

namespace damagecases {

namespace {

void PutU24(Bytes& b, std::uint64_t at, std::uint32_t v)
{
    b[at] = static_cast<std::uint8_t>(v >> 16);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    b[at + 2] = static_cast<std::uint8_t>(v);
}

} // namespace

const std::vector<Damage>& DamageCases()
{
    static const std::vector<Damage> cases = {
        {"HeaderFlags",
         [](Bytes& b, const auto&) {
             b[4] = 0x04;
             return 4;
         },
         {{FindingKind::HeaderFlags, 1}},
         "the header's flags say audio only, the file holds audio and video",
         "the header's audio and video flags set from the content"},
        {"DataOffset",
         [](Bytes& b, const auto&) {
             b[8] = 0;
             return 5;
         },
         {{FindingKind::DataOffset, 1}},
         "DataOffset is 0, not 9",
         "DataOffset set to 9"},
        {"PreviousTagSize",
         [](Bytes& b, const auto& tags) {
             b[tags[3] - 1] ^= 0x10;
             return tags[3] - 4;
         },
         {{FindingKind::PreviousTagSize, 1}},
         nullptr,
         "1 PreviousTagSize set right"},
        {"PreviousTagSize0",
         [](Bytes& b, const auto&) {
             b[12] = 11;
             return 9;
         },
         {{FindingKind::PreviousTagSize, 1}},
         "PreviousTagSize0 is 11, not 0",
         "1 PreviousTagSize set right"},
        {"CutInsideATag",
         [](Bytes& b, const auto& tags) {
             b.resize(b.size() - 30);
             return tags.back();
         },
         {{FindingKind::Cut, 1}},
         "the file ends inside this tag, 30 bytes missing",
         "the cut end of the file set right"},
        {"CutInsideAHeader",
         [](Bytes& b, const auto& tags) {
             b.resize(tags.back() + 5);
             return tags.back();
         },
         {{FindingKind::Cut, 1}},
         "the file ends inside a tag header, 6 bytes missing",
         "the cut end of the file set right"},
        {"CutInsideTheLastPreviousTagSize",
         [](Bytes& b, const auto&) {
             b.resize(b.size() - 3);
             return b.size() - 1;
         },
         {{FindingKind::Cut, 1}},
         "the file ends inside the last PreviousTagSize, 3 bytes missing",
         "the cut end of the file set right"},
        {"GarbageBetweenTags",
         [](Bytes& b, const auto& tags) {
             const Bytes garbage = FlvWriter::Pattern(300, 99);
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(tags[90]), garbage.begin(),
                      garbage.end());
             return tags[90];
         },
         {{FindingKind::Unreadable, 1}},
         "300 bytes that are no tag",
         "1 stretch of bytes that are no tag dropped"},
        {"ABrokenDataSizeCostsOneTag",
         [](Bytes& b, const auto& tags) {
             PutU24(b, tags[60] + 1, 0x7FFFFF);
             return tags[60];
         },
         {{FindingKind::Unreadable, 1}},
         nullptr,
         "1 stretch of bytes that are no tag dropped"},
        {"ZerosToTheEnd",
         [](Bytes& b, const auto&) {
             b.resize(b.size() + 4000, 0);
             return b.size() - 4000;
         },
         // The file grew past what its metadata says, too.
         {{FindingKind::Unreadable, 1}, {FindingKind::Declared, 1}},
         "4000 bytes that are no tag, up to the end",
         "1 stretch of bytes that are no tag dropped"},
        {"UnknownTagType",
         [](Bytes& b, const auto& tags) {
             b[tags[94]] = 7;
             return tags[94];
         },
         {{FindingKind::TagType, 1}},
         nullptr,
         "1 tag of an unknown type dropped"},
        {"Encrypted",
         [](Bytes& b, const auto& tags) {
             b[tags[96]] |= 0x20;
             return tags[96];
         },
         {{FindingKind::Encrypted, 1}},
         "the filter bit is set: the body is encrypted and cannot be read",
         "1 encrypted tag dropped"},
        {"StreamId",
         [](Bytes& b, const auto& tags) {
             b[tags[7] + 10] = 1;
             return tags[7];
         },
         {{FindingKind::StreamId, 1}},
         "StreamID is 1, not 0",
         "1 StreamID set to 0"},
        {"TimestampGoesBack",
         [](Bytes& b, const auto& tags) {
             PutU24(b, tags[40] + 4, 100); // the audio tag at 0.76 s says 0.1 s
             return tags[40];
         },
         {{FindingKind::Timestamp, 1}},
         "audio timestamp goes back from 0.720 s to 0.100 s",
         "1 break in the timeline closed"},
        {"TimestampJumps",
         [](Bytes& b, const auto& tags) {
             for (std::size_t k = 61; k < tags.size(); ++k) // from 1.2 s on, 20 s later
                 PutU24(b, tags[k] + 4,
                        (b[tags[k] + 4] << 16 | b[tags[k] + 5] << 8 | b[tags[k] + 6]) + 20000);
             return tags[61];
         },
         // One jump in each track, together: a pause of the whole recording,
         // which plays, so the copy keeps it (a warning in both). The file's
         // metadata states the time before the pause: its duration and rate lie.
         {{FindingKind::Timestamp, 2}, {FindingKind::Declared, 2}},
         "video timestamp jumps 20.040 s, from 1.160 s to 21.200 s",
         "2 jumps over 10 s kept: no other track goes on in between",
         {{FindingKind::Timestamp, 2}}},
        {"ATrackJumpsAlone",
         [](Bytes& b, const auto& tags) {
             for (std::size_t k = 61; k < tags.size(); ++k) // video from 1.2 s on, 20 s later
                 if (b[tags[k]] == 9)
                     PutU24(b, tags[k] + 4,
                            (b[tags[k] + 4] << 16 | b[tags[k] + 5] << 8 | b[tags[k] + 6]) + 20000);
             return tags[61];
         },
         // The audio goes on between: the video's jump is a break.
         {{FindingKind::Timestamp, 1}},
         "video timestamp jumps 20.040 s, from 1.160 s to 21.200 s, while the other track goes "
         "on",
         "1 break in the timeline closed"},
        {"CodecChange",
         [](Bytes& b, const auto& tags) {
             b[tags[98] + 11] = 0xAF;
             return tags[98];
         },
         {{FindingKind::CodecChange, 2}},
         "audio changes from MP3 44100 Hz 16-bit stereo to AAC",
         "1 tag of a second codec or format dropped"},
        {"ScriptThatDoesNotParse",
         [](Bytes& b, const auto& tags) {
             FlvWriter tail(FlvWriter::Empty{});
             tail.Tag(18, 1960, {0x02, 0, 10, 'o', 'n'});
             b.insert(b.end(), tail.bytes().begin(), tail.bytes().end());
             return tags.back() + 11 + 41 + 4;
         },
         {{FindingKind::Script, 1}},
         "script data does not parse",
         "1 script tag that does not parse dropped"},
    };
    return cases;
}

} // namespace damagecases
