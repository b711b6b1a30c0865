// One copy of an FLV file's streams into MP4 or Matroska: the first walk
// (RemuxPlan) sets the streams up, the second copies every packet, decoding
// on the way only what no container takes.
#pragma once

#include "AudioCopier.h"
#include "AudioTranscoder.h"
#include "MediaOutput.h"
#include "PayloadBuffer.h"
#include "RemuxPlan.h"
#include "VideoTranscoder.h"

#include "flv/jobs/FlvJob.h"

#include <memory>
#include <string>
#include <vector>

namespace flv {
class FlvFileReader;
}

namespace flv::media {

class RemuxJob
{
public:
    // asIs: the file's own times instead of the mended timeline's.
    RemuxJob(const JobControl& control, bool asIs) : m_control(control), m_asIs(asIs) {}
    JobResult Run(const std::string& inPath, const std::string& outPath);

private:
    JobResult SetUpStreams();
    JobResult Copy(FlvFileReader& file);
    AVPacket* Payload(FlvMediaReader& reader, const MediaPacket& packet, bool copied);
    JobResult Audio(FlvMediaReader& reader, const MediaPacket& packet);
    JobResult Video(FlvMediaReader& reader, const MediaPacket& packet);
    JobResult WriteAudio(AVPacket* pkt, AVRational timeBase);
    // Decoding times in milliseconds kept strictly increasing (MP4 refuses
    // two frames at one millisecond), each frame a frame at the rate of the
    // pictures so far.
    JobResult WriteVideo(AVPacket* pkt);

    const JobControl& m_control;
    bool m_asIs = false;
    RemuxPlan m_plan;
    MediaOutput m_output;
    AVStream* m_audio = nullptr;
    AVStream* m_video = nullptr;
    std::unique_ptr<AudioCopier> m_audioCopier;
    std::unique_ptr<AudioTranscoder> m_audioTranscoder;
    std::unique_ptr<VideoTranscoder> m_videoTranscoder;
    PayloadBuffer m_payload;
    std::int64_t m_firstVideoDts = AV_NOPTS_VALUE;
    std::int64_t m_lastVideoDts = AV_NOPTS_VALUE;
    std::int64_t m_videoFrames = 0;
    std::vector<std::string> m_notes;
};

} // namespace flv::media
