#include "PngFile.h"

#include "AvError.h"

#include "flv/io/FlvOutputFile.h"
#include "flv/jobs/FlvJobOutput.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace flv::media {

JobResult EncodePng(const Picture& picture, std::vector<std::uint8_t>& png)
{
    png.clear();
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PNG);
    if (!codec)
        return JobFailure(JobStatus::MediaFailed, "no PNG encoder");
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    JobResult r;
    int e = 0;
    if (!encoder || !frame || !packet) {
        r = AvFailure("cannot encode PNG", AVERROR(ENOMEM));
    } else {
        encoder->width = picture.width;
        encoder->height = picture.height;
        encoder->pix_fmt = AV_PIX_FMT_RGB24;
        encoder->time_base = AVRational{1, 25};
        e = avcodec_open2(encoder, codec, nullptr);
        if (e >= 0) {
            frame->width = picture.width;
            frame->height = picture.height;
            frame->format = AV_PIX_FMT_RGB24;
            // The encoder reads the rows where they are.
            frame->data[0] = const_cast<std::uint8_t*>(picture.rgb.data());
            frame->linesize[0] = picture.width * 3;
            e = avcodec_send_frame(encoder, frame);
        }
        if (e >= 0)
            e = avcodec_receive_packet(encoder, packet);
        if (e >= 0)
            png.assign(packet->data, packet->data + packet->size);
        else
            r = AvFailure("cannot encode PNG", e);
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    return r;
}

JobResult WritePng(const Picture& picture, int inputFd, const std::string& outPath)
{
    std::vector<std::uint8_t> png;
    JobResult r = EncodePng(picture, png);
    if (!r.ok())
        return r;
    // An empty file already there is a place made for the picture: the
    // thumbnail services create one (mkstemp) and read it back through the
    // descriptor they keep, which a file put in its place by rename would
    // leave empty. Nothing in it can be lost, so it is written in place.
    int placeFd = -1;
    struct stat st;
    if (::lstat(outPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
        placeFd = ::open(outPath.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    FlvOutputFile out;
    r = OpenJobOutput(inputFd, outPath, placeFd, out);
    if (r.ok() && (!out.Write(png.data(), png.size()) || !out.Commit())) {
        int error = out.errorNumber();
        out.Abort();
        if (placeFd >= 0 && ::ftruncate(placeFd, 0) != 0)
            error = errno;
        r = WriteFailure(error);
    }
    if (placeFd >= 0 && ::close(placeFd) != 0 && r.ok())
        r = WriteFailure(errno);
    if (r.ok())
        r.outputPath = outPath;
    return r;
}

} // namespace flv::media
