#include "FlvTags.h"

#include "flv/container/FlvTagWalker.h"
#include "flv/io/FlvMemorySource.h"
#include "support/FfmpegFixture.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstring>

using testsupport::FlvWriter;

namespace mediatest {

std::vector<FlvTag> ReadFlvTags(const std::string& path)
{
    std::string bytes = testsupport::ReadFileBytes(path);
    flv::FlvMemorySource source(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    flv::FlvTagWalker walker(source);
    std::vector<FlvTag> tags;
    if (!walker.Begin().accepted())
        return tags;
    flv::TagHeader header;
    while (walker.Next(header)) {
        FlvTag tag;
        tag.type = header.tagType;
        tag.timestamp = header.timestamp;
        tag.body.resize(header.dataSize);
        tag.body.resize(walker.ReadBody(tag.body.data(), tag.body.size()));
        tags.push_back(std::move(tag));
    }
    return tags;
}

void AppendTags(FlvWriter& w, const std::vector<FlvTag>& tags, std::int64_t shiftMs)
{
    for (const FlvTag& t : tags)
        w.Tag(t.type, static_cast<std::uint32_t>(std::max<std::int64_t>(0, t.timestamp + shiftMs)),
              t.body);
}

namespace {

void Put24(std::vector<std::uint8_t>& b, std::int64_t v)
{
    b.push_back(static_cast<std::uint8_t>(v >> 16));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
}

struct Timed
{
    std::int64_t dts = 0;
    FlvTag tag;
};

} // namespace

bool FlvFromMp4(const std::string& mp4, const std::string& flv, VideoHeaderStyle style)
{
    AVFormatContext* in = nullptr;
    if (avformat_open_input(&in, mp4.c_str(), nullptr, nullptr) < 0)
        return false;
    bool ok = avformat_find_stream_info(in, nullptr) >= 0;
    std::vector<FlvTag> headers; // sequence headers, before every frame
    std::vector<Timed> tags;
    int video = -1, audio = -1;
    const char* fourCc = nullptr;
    for (unsigned i = 0; ok && i < in->nb_streams; ++i) {
        AVCodecParameters* p = in->streams[i]->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
            video = static_cast<int>(i);
            fourCc = p->codec_id == AV_CODEC_ID_HEVC  ? "hvc1"
                     : p->codec_id == AV_CODEC_ID_AV1 ? "av01"
                                                      : nullptr;
            FlvTag t{9, 0, {}};
            if (style == VideoHeaderStyle::Enhanced) {
                t.body.push_back(0x80 | 0x10 | 0); // key frame, SequenceStart
                t.body.insert(t.body.end(), fourCc, fourCc + 4);
            } else {
                t.body = {0x1C, 0, 0, 0, 0}; // key frame, HEVC, sequence header
            }
            t.body.insert(t.body.end(), p->extradata, p->extradata + p->extradata_size);
            headers.push_back(t);
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO && p->codec_id == AV_CODEC_ID_AAC) {
            audio = static_cast<int>(i);
            FlvTag t{8, 0, {0xAF, 0}};
            t.body.insert(t.body.end(), p->extradata, p->extradata + p->extradata_size);
            headers.push_back(t);
        }
    }
    ok = ok && video >= 0 && fourCc;
    AVPacket* pkt = av_packet_alloc();
    while (ok && av_read_frame(in, pkt) >= 0) {
        AVStream* st = in->streams[pkt->stream_index];
        std::int64_t dts = av_rescale_q(pkt->dts, st->time_base, AVRational{1, 1000});
        std::int64_t pts = av_rescale_q(pkt->pts, st->time_base, AVRational{1, 1000});
        bool key = pkt->flags & AV_PKT_FLAG_KEY;
        FlvTag t;
        if (pkt->stream_index == video) {
            t.type = 9;
            if (style == VideoHeaderStyle::Enhanced) {
                bool hevc = std::strcmp(fourCc, "hvc1") == 0;
                t.body.push_back(
                    static_cast<std::uint8_t>(0x80 | ((key ? 1 : 2) << 4) | (hevc ? 1 : 3)));
                t.body.insert(t.body.end(), fourCc, fourCc + 4);
                if (hevc)
                    Put24(t.body, pts - dts);
            } else {
                t.body.push_back(key ? 0x1C : 0x2C);
                t.body.push_back(1);
                Put24(t.body, pts - dts);
            }
        } else if (pkt->stream_index == audio) {
            t.type = 8;
            t.body = {0xAF, 1};
        } else {
            av_packet_unref(pkt);
            continue;
        }
        t.body.insert(t.body.end(), pkt->data, pkt->data + pkt->size);
        tags.push_back({dts, t});
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    avformat_close_input(&in);
    if (!ok)
        return false;
    std::stable_sort(tags.begin(), tags.end(),
                     [](const Timed& a, const Timed& b) { return a.dts < b.dts; });
    // MP4 starts B-frame streams below zero; FLV's times start at zero.
    std::int64_t shift = 0;
    for (const Timed& t : tags)
        shift = std::min(shift, t.dts);
    FlvWriter w;
    for (const FlvTag& t : headers)
        w.Tag(t.type, 0, t.body);
    for (const Timed& t : tags)
        w.Tag(t.tag.type, static_cast<std::uint32_t>(t.dts - shift), t.tag.body);
    return w.WriteFile(flv);
}

} // namespace mediatest
