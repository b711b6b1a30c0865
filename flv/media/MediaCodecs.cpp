#include "MediaCodecs.h"

#include <cstring>

namespace flv::media {

const char* MuxerName(Container container)
{
    switch (container) {
    case Container::Mp4:
        return "mp4";
    case Container::M4a:
        return "ipod";
    case Container::Matroska:
        return "matroska";
    case Container::Wav:
        return "wav";
    case Container::Flac:
        return "flac";
    }
    return "";
}

AVCodecID AudioCodecOf(std::uint8_t audioHeader)
{
    switch (audioHeader >> 4) {
    case 0:
    case 3:
        return (audioHeader & 2) ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_PCM_U8;
    case 1:
        return AV_CODEC_ID_ADPCM_SWF;
    case 2:
    case 14:
        return AV_CODEC_ID_MP3;
    case 4:
    case 5:
    case 6:
        return AV_CODEC_ID_NELLYMOSER;
    case 7:
        return AV_CODEC_ID_PCM_ALAW;
    case 8:
        return AV_CODEC_ID_PCM_MULAW;
    case 10:
        return AV_CODEC_ID_AAC;
    case 11:
        return AV_CODEC_ID_SPEEX;
    default:
        return AV_CODEC_ID_NONE;
    }
}

AVCodecID VideoCodecOf(const VideoCodecKey& key)
{
    if (key.enhanced()) {
        if (std::memcmp(key.fourCc, "avc1", 4) == 0)
            return AV_CODEC_ID_H264;
        if (std::memcmp(key.fourCc, "hvc1", 4) == 0)
            return AV_CODEC_ID_HEVC;
        if (std::memcmp(key.fourCc, "av01", 4) == 0)
            return AV_CODEC_ID_AV1;
        if (std::memcmp(key.fourCc, "vp09", 4) == 0)
            return AV_CODEC_ID_VP9;
        return AV_CODEC_ID_NONE;
    }
    switch (key.codecId) {
    case 2:
        return AV_CODEC_ID_FLV1;
    case 3:
        return AV_CODEC_ID_FLASHSV;
    case 4:
        return AV_CODEC_ID_VP6F;
    case 5:
        return AV_CODEC_ID_VP6A;
    case 6:
        return AV_CODEC_ID_FLASHSV2;
    case 7:
        return AV_CODEC_ID_H264;
    case 12:
        return AV_CODEC_ID_HEVC;
    default:
        return AV_CODEC_ID_NONE;
    }
}

bool CarriesAudio(Container container, AVCodecID codec)
{
    switch (container) {
    case Container::Mp4:
    case Container::M4a:
        return codec == AV_CODEC_ID_AAC ||
               (container == Container::Mp4 && codec == AV_CODEC_ID_MP3);
    case Container::Matroska:
        return codec == AV_CODEC_ID_AAC || codec == AV_CODEC_ID_MP3 ||
               codec == AV_CODEC_ID_PCM_U8 || codec == AV_CODEC_ID_PCM_S16LE ||
               codec == AV_CODEC_ID_PCM_ALAW || codec == AV_CODEC_ID_PCM_MULAW ||
               codec == AV_CODEC_ID_SPEEX || codec == AV_CODEC_ID_FLAC;
    case Container::Wav:
        return codec == AV_CODEC_ID_PCM_S16LE;
    case Container::Flac:
        return codec == AV_CODEC_ID_FLAC;
    }
    return false;
}

bool CarriesVideo(Container container, AVCodecID codec)
{
    switch (container) {
    case Container::Mp4:
        return codec == AV_CODEC_ID_H264 || codec == AV_CODEC_ID_HEVC || codec == AV_CODEC_ID_AV1;
    case Container::Matroska:
        return codec == AV_CODEC_ID_H264 || codec == AV_CODEC_ID_HEVC || codec == AV_CODEC_ID_AV1 ||
               codec == AV_CODEC_ID_VP9 || codec == AV_CODEC_ID_FLV1 ||
               codec == AV_CODEC_ID_FLASHSV || codec == AV_CODEC_ID_VP6F ||
               codec == AV_CODEC_ID_VP6A;
    default:
        return false;
    }
}

AVCodecID LosslessReplacement(AVCodecID codec)
{
    switch (codec) {
    case AV_CODEC_ID_ADPCM_SWF:
    case AV_CODEC_ID_NELLYMOSER:
        return AV_CODEC_ID_FLAC;
    case AV_CODEC_ID_FLASHSV2:
        return AV_CODEC_ID_FLASHSV;
    default:
        return AV_CODEC_ID_NONE;
    }
}

} // namespace flv::media
