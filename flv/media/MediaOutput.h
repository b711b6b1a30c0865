// A container written by one of libavformat's muxers into a job's output
// file: the file's creation, its temporary name and its rename into place
// stay FlvOutputFile's; the muxer writes and seeks its descriptor.
#pragma once

#include "flv/container/FlvCuePoints.h"
#include "flv/jobs/FlvJob.h"

#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace flv {
class FlvOutputFile;
}

namespace flv::media {

class MediaOutput
{
public:
    MediaOutput() = default;
    ~MediaOutput();
    MediaOutput(const MediaOutput&) = delete;
    MediaOutput& operator=(const MediaOutput&) = delete;

    // muxer: "mp4", "ipod" (.m4a), "matroska", "wav", "flac"; name: the
    // output's path, which some muxers look at.
    JobResult Open(const char* muxer, const std::string& name, FlvOutputFile& file);
    // A stream with the given parameters; packets given to Write are in
    // timeBase until WriteHeader, which may pick the stream's own.
    AVStream* AddStream(const AVCodecParameters* parameters);
    // Chapters at the cue points, each up to the next, the last up to endMs;
    // before WriteHeader.
    void AddChapters(const std::vector<CuePoint>& given, std::int64_t endMs);
    JobResult WriteHeader();
    // Writes pkt (timestamps in from) to its stream_index at once; pkt
    // stays the caller's, its timestamps changed to the stream's time base.
    // Packets come in the order the FLV file holds them, which interleaves
    // the streams by time already.
    JobResult Write(AVPacket* pkt, AVRational from);
    // Writes the trailer and reads the file back; the file is complete once
    // it is committed.
    JobResult Finish();

private:
    static int WriteCallback(void* opaque, std::uint8_t* data, int size);
    static std::int64_t SeekCallback(void* opaque, std::int64_t offset, int whence);
    JobResult Failure(const std::string& what, int error) const;
    JobResult ReadBack() const;

    AVFormatContext* m_context = nullptr;
    FlvOutputFile* m_file = nullptr;
    bool m_writeFailed = false;
};

} // namespace flv::media
