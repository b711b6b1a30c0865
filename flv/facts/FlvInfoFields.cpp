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
    {"MetaInfo", "", [](const FlvInfo& i) { return i.metaInfo; }, InfoPage::ExtendInfo},
    // The second page's facts; an empty text is a fact the file does not
    // tell, and the movie leaves its row out.
    {"video_profile", "Profile:", [](const FlvInfo& i) { return i.videoProfile; },
     InfoPage::ExtendInfo},
    {"video_level", "Level:", [](const FlvInfo& i) { return i.videoLevel; }, InfoPage::ExtendInfo},
    {"video_chroma", "Chroma:", [](const FlvInfo& i) { return i.chromaFormat; },
     InfoPage::ExtendInfo},
    {"video_bitdepth", "Bit depth:", [](const FlvInfo& i) { return FormatBitDepth(i.bitDepth); },
     InfoPage::ExtendInfo},
    {"video_aspect", "Aspect:", [](const FlvInfo& i) { return i.displayAspect; },
     InfoPage::ExtendInfo},
    {"video_keyframes", "Key frames:",
     [](const FlvInfo& i) { return i.videoStartMs ? std::to_string(i.keyFrames) : ""; },
     InfoPage::ExtendInfo},
    {"video_keyinterval", "Key interval:",
     [](const FlvInfo& i) { return i.keyFrames > 0 ? FormatSeconds(i.keyFrameIntervalMs) : ""; },
     InfoPage::ExtendInfo},
    {"video_start", "Starts at:",
     [](const FlvInfo& i) { return i.videoStartMs ? FormatDuration(*i.videoStartMs) : ""; },
     InfoPage::ExtendInfo},
    {"video_bytes", "Bytes:",
     [](const FlvInfo& i) { return i.videoCodec.empty() ? "" : FormatFileSize(i.videoBytes); },
     InfoPage::ExtendInfo},
    {"audio_profile", "Profile:", [](const FlvInfo& i) { return i.audioProfile; },
     InfoPage::ExtendInfo},
    {"audio_ratemode", "Bit rate mode:", [](const FlvInfo& i) { return i.audioBitRateMode; },
     InfoPage::ExtendInfo},
    {"audio_start", "Starts at:",
     [](const FlvInfo& i) { return i.audioStartMs ? FormatDuration(*i.audioStartMs) : ""; },
     InfoPage::ExtendInfo},
    {"audio_bytes", "Bytes:",
     [](const FlvInfo& i) { return i.audioCodec.empty() ? "" : FormatFileSize(i.audioBytes); },
     InfoPage::ExtendInfo},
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
