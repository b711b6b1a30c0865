#include "flv/check/CheckWalk.h"

#include "flv/bitstream/FlvCodecs.h"
#include "flv/container/FlvMetaData.h"
#include "flv/facts/FlvDisagreements.h"

#include <algorithm>
#include <cstdio>

namespace flv {

namespace {

constexpr std::size_t kHeaderProbe = 5;
constexpr std::size_t kLargestConfig = 64 * 1024; // a decoder configuration is small

std::string Seconds(std::uint64_t ms)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llu.%03llu s", static_cast<unsigned long long>(ms / 1000),
                  static_cast<unsigned long long>(ms % 1000));
    return buf;
}

std::string Bytes(std::uint64_t n)
{
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

// AAC's header bits are fixed by the format and ignored by decoders: only
// its SoundFormat tells a change.
std::uint64_t AudioFormat(const std::uint8_t* body, std::size_t size)
{
    std::uint64_t key = AudioFormatKey(body, size);
    if (size >= 1 && (body[0] >> 4) == kSoundFormatAac)
        key = 0x100u | (kSoundFormatAac << 4);
    return key;
}

std::string DescribeAudio(const std::uint8_t* body, std::size_t size)
{
    if (size < 1)
        return "nothing";
    const unsigned format = body[0] >> 4;
    if (format == 9 && size >= 5)
        return std::string(reinterpret_cast<const char*>(body + 1), 4);
    std::string text = AudioCodecName(format);
    if (format == kSoundFormatAac)
        return text;
    return text + " " + std::to_string(SampleRateOf(body[0])) + " Hz " +
           ((body[0] & 2) ? "16-bit " : "8-bit ") + ((body[0] & 1) ? "stereo" : "mono");
}

std::string DescribeFlags(bool audio, bool video)
{
    if (audio && video)
        return "audio and video";
    if (audio)
        return "audio only";
    if (video)
        return "video only";
    return "neither audio nor video";
}

} // namespace

ScanResult CheckWalk::Begin()
{
    m_facts = FlvFacts{};
    ScanResult result = m_chain.Begin();
    m_facts.record.fileSize = static_cast<std::int64_t>(m_source.Size());
    return result;
}

void CheckWalk::ReportGap(const ChainItem& item)
{
    if (item.cutHeader) {
        m_findings.Add(item.offset, FindingKind::Cut,
                       "the file ends inside a tag header, " + Bytes(item.missing) + " missing");
        m_facts.missingBytes = item.missing;
    } else if (item.unknownTag) {
        m_findings.Add(item.offset, FindingKind::TagType,
                       "tag type " + std::to_string(item.header.tagType) +
                           " is not audio, video or script data (" + Bytes(item.length) + ")");
    } else if (item.secondFile) {
        // Files joined by `cat`: the next one's times start again.
        m_findings.Add(item.offset, FindingKind::Unreadable,
                       "another file's FLV header (" + Bytes(item.length) +
                           "): files joined end to end, whose times start again");
        m_timeline.Join();
        m_audio.hasRaw = m_video.hasRaw = false;
        ++m_joinHeaders;
        m_joinedVideo = true;
    } else {
        m_findings.Add(item.offset, FindingKind::Unreadable,
                       Bytes(item.length) + " that are no tag" +
                           (item.offset + item.length == m_chain.size() ? ", up to the end" : ""));
    }
}

template <typename Describe>
void CheckWalk::CheckFormat(Track& track, std::uint64_t format, CheckedTag& tag, Describe describe)
{
    if (!track.hasFormat) {
        track.hasFormat = true;
        track.format = track.lastFormat = format;
        track.lastText = describe();
        return;
    }
    if (format == track.lastFormat) {
        tag.keep = format == track.format;
        m_droppedForFormat += !tag.keep;
        return;
    }
    std::string now = describe();
    m_findings.Add(tag.offset, FindingKind::CodecChange,
                   std::string(track.name) + " changes " + (format == track.format ? "back " : "") +
                       "from " + track.lastText + " to " + now);
    tag.keep = format == track.format;
    m_droppedForFormat += !tag.keep;
    track.lastFormat = format;
    track.lastText = std::move(now);
}

std::uint32_t CheckWalk::Retime(Track* track, const CheckedTag& tag)
{
    const std::uint32_t raw = tag.header.timestamp;
    const FlvTimeline::Track line = !track              ? FlvTimeline::Track::Other
                                    : track == &m_audio ? FlvTimeline::Track::Audio
                                                        : FlvTimeline::Track::Video;
    const FlvTimeline::Placed placed = m_timeline.Place(line, raw, m_chain.position());
    if (!track)
        return placed.ms;
    Track& t = *track;
    // Findings name the file's own times; a break the timeline mends is an
    // error, a jump it keeps (a pause, a slide show) only surprising.
    const bool mended =
        placed.move == FlvTimeline::Move::Back || placed.move == FlvTimeline::Move::Jump;
    if (t.hasRaw && raw < t.lastRaw)
        m_findings.AddMade(tag.offset, FindingKind::Timestamp, [&] {
            return std::string(t.name) + " timestamp goes back from " + Seconds(t.lastRaw) +
                   " to " + Seconds(raw);
        });
    else if (t.hasRaw && raw - t.lastRaw > kLargestStep)
        m_findings.AddMade(tag.offset, FindingKind::Timestamp,
                           mended ? FindingLevel::Error : FindingLevel::Warning, [&] {
                               return std::string(t.name) + " timestamp jumps " +
                                      Seconds(raw - t.lastRaw) + ", from " + Seconds(t.lastRaw) +
                                      " to " + Seconds(raw) +
                                      (mended ? ", while the other track goes on" : "");
                           });
    if (placed.move == FlvTimeline::Move::Apart)
        m_findings.Add(tag.offset, FindingKind::Timestamp,
                       std::string(t.name) + " starts at " + Seconds(raw) +
                           ", past 24.8 days, where players' times turn negative");
    t.hasRaw = true;
    t.lastRaw = raw;
    return placed.ms;
}

bool CheckWalk::JoinedVideo(const VideoTagHeader& video, CheckedTag& tag, const ChainItem& item)
{
    const bool configured =
        video.enhanced || video.codecId == kCodecAvc || video.codecId == kCodecHevc;
    if (!configured || video.picture)
        return false;
    // An end of sequence where another file follows would stop the
    // decoder half-way.
    if (!video.sequenceStart && video.packetType == 2 && m_chain.FileHeaderAt(m_chain.position())) {
        tag.keep = false;
        ++m_endsDropped;
        return false;
    }
    if (!video.sequenceStart)
        return false;
    std::vector<std::uint8_t> config(std::min<std::uint64_t>(item.header.dataSize, kLargestConfig));
    config.resize(m_chain.ReadBody(0, config.data(), config.size()));
    if (m_joinedVideo && m_hasConfig) {
        // A joined file's own set-up stays only where it differs.
        if (config == m_config) {
            tag.keep = false;
            ++m_configsDropped;
        } else {
            ++m_configsKept;
        }
    }
    m_joinedVideo = false;
    m_hasConfig = true;
    m_config = std::move(config);
    return true;
}

void CheckWalk::ReadMetaData(const std::uint8_t* body, std::size_t size, std::uint64_t offset)
{
    m_facts.hasMetaData = true;
    m_facts.metaDataOffset = offset;
    m_facts.metaDataParsed = ParseOnMetaData(body, size, m_facts.declared, m_keepProperties);
    AddDeclaredCuePoints(m_facts);
    if (m_facts.declared.keyframes.wellFormed)
        m_index.Begin(m_facts.declared.keyframes, m_source, offset);
}

bool CheckWalk::Next(CheckedTag& tag)
{
    ChainItem item;
    while (m_chain.Next(item)) {
        if (item.kind == ChainItem::Kind::Gap) {
            ReportGap(item);
            continue;
        }
        const TagHeader& h = item.header;
        tag = CheckedTag{};
        tag.offset = item.offset;
        tag.header = h;
        tag.keep = true;
        const std::uint64_t end = item.offset + kTagHeaderSize + h.dataSize;
        if (!item.complete) {
            m_findings.Add(item.offset, FindingKind::Cut,
                           "the file ends inside this tag, " + Bytes(item.missing) + " missing");
            m_facts.missingBytes = item.missing;
            tag.keep = false;
        } else if (item.previousTagSizeCut) {
            m_findings.Add(end, FindingKind::Cut,
                           "the file ends inside the last PreviousTagSize, " + Bytes(item.missing) +
                               " missing");
            m_facts.missingBytes = item.missing;
        } else if (item.previousTagSize != kTagHeaderSize + h.dataSize) {
            m_findings.AddMade(end, FindingKind::PreviousTagSize, [&] {
                return "PreviousTagSize is " + std::to_string(item.previousTagSize) +
                       ", the tag before it takes " + std::to_string(kTagHeaderSize + h.dataSize);
            });
        }
        if (h.streamId != 0)
            m_findings.AddMade(item.offset, FindingKind::StreamId, [&] {
                return "StreamID is " + std::to_string(h.streamId) + ", not 0";
            });
        if (h.tagType & 0x20) {
            m_findings.Add(item.offset, FindingKind::Encrypted,
                           "the filter bit is set: the body is encrypted and cannot be read");
            tag.keep = false;
        }
        const unsigned type = h.tagType & 0x1F;

        // As much of the body as the checks need, and never more than the
        // file holds.
        TagHeader plain = h;
        plain.tagType = static_cast<std::uint8_t>(type);
        std::size_t wanted = type == kTagScript ? h.dataSize : m_measure.BodyWanted(plain);
        if (type != kTagScript && wanted < kHeaderProbe)
            wanted = kHeaderProbe;
        const std::uint64_t there = m_chain.size() - (item.offset + kTagHeaderSize);
        if (wanted > h.dataSize)
            wanted = h.dataSize;
        if (wanted > there)
            wanted = static_cast<std::size_t>(there);
        if (m_body.size() < wanted)
            m_body.resize(wanted);
        std::size_t got = wanted;
        const std::uint8_t* body = wanted ? m_chain.PeekBody(wanted, m_body.data()) : nullptr;
        if (!body) {
            got = 0;
            body = m_body.data();
        }

        Track* track = nullptr;
        if (type == kTagScript && tag.keep) {
            if (!ParseScriptData(body, got)) {
                m_findings.Add(item.offset, FindingKind::Script, "script data does not parse");
                tag.keep = false;
            } else if (ScriptDataName(body, got) == "onMetaData") {
                tag.metaData = true;
                tag.keep = false;
                if (!m_facts.hasMetaData)
                    ReadMetaData(body, got, item.offset);
            } else {
                AddCuePointTag(m_facts, body, got, h.timestamp);
            }
        } else if (type == kTagAudio && h.dataSize > 0) {
            track = &m_audio;
            if (tag.keep)
                CheckFormat(m_audio, AudioFormat(body, got), tag,
                            [&] { return DescribeAudio(body, got); });
        } else if (type == kTagVideo && h.dataSize > 0) {
            track = &m_video;
            VideoTagHeader video;
            ParseVideoTagHeader(body, got, video);
            tag.keyFrame = item.complete && video.key();
            if (tag.keyFrame)
                m_index.KeyFrame(item.offset);
            if (tag.keep)
                CheckFormat(m_video, std::uint64_t{video.codecKey()} + 1, tag,
                            [&] { return std::string(VideoCodecName(video.codecKey())); });
            if (tag.keep && JoinedVideo(video, tag, item) && got > 0) {
                // Reading the whole set-up moved the source: the probe again.
                body = m_chain.PeekBody(got, m_body.data());
                if (!body) {
                    got = 0;
                    body = m_body.data();
                }
            }
        } else if (type == kTagAudio) {
            track = &m_audio;
        } else if (type == kTagVideo) {
            track = &m_video;
        }
        if (tag.keep) {
            const std::uint64_t looks = m_timeline.lookAheads();
            tag.timestamp = Retime(track, tag);
            if (m_timeline.lookAheads() != looks && got > 0) {
                // The look ahead moved the source: the probe again.
                body = m_chain.PeekBody(got, m_body.data());
                if (!body) {
                    got = 0;
                    body = m_body.data();
                }
            }
            if (track)
                ++track->kept;
            plain.timestamp = tag.timestamp;
            m_measure.Add(plain, body, got);
        }
        return true;
    }
    return false;
}

void CheckWalk::Finish()
{
    const FileHeader& header = m_chain.fileHeader();
    const bool audioFlag = header.typeFlags & 0x04, videoFlag = header.typeFlags & 0x01;
    const bool audio = m_audio.kept > 0, video = m_video.kept > 0;
    if (audioFlag != audio || videoFlag != video)
        m_findings.Add(4, FindingKind::HeaderFlags,
                       "the header's flags say " + DescribeFlags(audioFlag, videoFlag) +
                           ", the file holds " + DescribeFlags(audio, video));
    if (header.dataOffset != kFileHeaderSize)
        m_findings.Add(5, FindingKind::DataOffset,
                       "DataOffset is " + std::to_string(header.dataOffset) + ", not 9");
    if (m_chain.previousTagSize0() != 0)
        m_findings.Add(m_chain.bodyStart(), FindingKind::PreviousTagSize, FindingLevel::Warning,
                       "PreviousTagSize0 is " + std::to_string(m_chain.previousTagSize0()) +
                           ", not 0");

    m_measure.Finish(m_facts.record);
    // A file cut while it was read is reported as the file it now is.
    m_facts.record.fileSize = static_cast<std::int64_t>(m_source.Size());
    m_facts.measured = m_measure.facts();
    m_index.Finish(m_source.Size());
    m_facts.index = m_index.result();

    const std::uint64_t where = m_facts.hasMetaData ? m_facts.metaDataOffset : m_chain.bodyStart();
    if (!m_facts.hasMetaData)
        m_findings.Add(where, FindingKind::MetaData,
                       "no onMetaData: players cannot tell the duration before the end");
    const KeyframeIndex& declared = m_facts.declared.keyframes;
    if (declared.present && !declared.wellFormed)
        m_findings.Add(where, FindingKind::KeyframeIndex,
                       "the keyframe index cannot be read (filepositions and times are not "
                       "two arrays of numbers of one length)");
    else if (declared.present && m_facts.index.elsewhere() + m_facts.index.pastEnd > 0)
        m_findings.Add(where, FindingKind::KeyframeIndex,
                       "keyframe index: " + IndexMissText(m_facts.index));
    else if (!declared.present && m_facts.measured.keyFrames > 0)
        m_findings.Add(where, FindingKind::KeyframeIndex, FindingLevel::Note,
                       "no keyframe index: players can seek only by reading the file");
    // A chapter past the end cannot be reached: its mark is stale or the
    // recording was cut.
    const double endSeconds = m_facts.measured.endMs / 1000.0;
    for (const CuePoint& p : m_facts.cuePoints.points())
        if (p.time > endSeconds)
            m_findings.Add(where, FindingKind::CuePoint,
                           "cue point \"" + p.name + "\" at " + CueTimeText(p.time) +
                               " is past the end (" + CueTimeText(endSeconds) + ")");
    for (const Disagreement& d : FindDisagreements(m_facts)) {
        if (d.line.empty())
            continue;
        if (d.key == "duration" || d.key == "filesize" || d.key == "width" || d.key == "height" ||
            d.key == "framerate")
            m_findings.Add(where, FindingKind::Declared, d.line);
    }
}

} // namespace flv
