#include "flv/facts/FlvInfoFields.h"

#include "flv/facts/FlvInfoTexts.h"

namespace flv {

namespace {

constexpr FlvInfoField kFields[] = {
    {"flv_name", "FLV name:", [](const FlvInfo& i) { return i.path; }},
    {"duration", "Duration:", [](const FlvInfo& i) { return FormatDuration(i.durationMs); }},
    {"filesize", "FLV size:", [](const FlvInfo& i) { return FormatFileSize(i.fileSize); }},
    {"video_codec", "Encoder:", [](const FlvInfo& i) { return i.videoCodec; }},
    {"video_dimension", "Dimension:",
     [](const FlvInfo& i) { return std::to_string(i.width) + " x " + std::to_string(i.height); }},
    {"video_framerate",
     "Frame rate:", [](const FlvInfo& i) { return FormatFrameRate(i.frameRate100); }},
    {"video_bitrate", "Bit rate:", [](const FlvInfo& i) { return FormatKilobits(i.videoBitRate); }},
    {"video_totalframes",
     "Total frames:", [](const FlvInfo& i) { return std::to_string(i.totalFrames); }},
    {"audio_codec", "Encoder:", [](const FlvInfo& i) { return i.audioCodec; }},
    {"audio_samplerate",
     "Sample rate:", [](const FlvInfo& i) { return std::to_string(i.sampleRate); }},
    {"audio_channels", "Channels:", [](const FlvInfo& i) { return FormatChannels(i.channels); }},
    {"audio_bitrate", "Bit rate:", [](const FlvInfo& i) { return FormatKilobits(i.audioBitRate); }},
    {"MetaInfo", "", [](const FlvInfo& i) { return i.metaInfo; }},
};

} // namespace

std::span<const FlvInfoField> InfoFields()
{
    return kFields;
}

const FlvInfoField* FindInfoField(std::string_view variable)
{
    for (const FlvInfoField& field : kFields) {
        if (field.variable == variable)
            return &field;
    }
    return nullptr;
}

} // namespace flv
