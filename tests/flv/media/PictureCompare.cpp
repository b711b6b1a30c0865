#include "PictureCompare.h"

#include "support/FfmpegFixture.h"

#include <cmath>
#include <cstdio>

namespace mediatest {

namespace {

flv::media::Picture RawPicture(const std::string& raw, int width, int height)
{
    flv::media::Picture p;
    const std::string bytes = testsupport::ReadFileBytes(raw);
    if (width <= 0 || height <= 0 || bytes.size() != static_cast<std::size_t>(width) * height * 3)
        return p;
    p.width = width;
    p.height = height;
    p.rgb.assign(bytes.begin(), bytes.end());
    return p;
}

} // namespace

flv::media::Picture FfmpegFrame(const std::string& file, int index, int width, int height)
{
    testsupport::TempDir dir;
    const std::string raw = dir.File("frame.rgb");
    char select[96];
    std::snprintf(select, sizeof select, "select=eq(n\\,%d),scale=%d:%d:flags=bicubic+accurate_rnd",
                  index, width, height);
    testsupport::FfmpegResult r =
        testsupport::RunFfmpeg({"-i", file, "-an", "-vf", select, "-frames:v", "1", "-f",
                                "rawvideo", "-pix_fmt", "rgb24", raw});
    if (!r.ok())
        return {};
    return RawPicture(raw, width, height);
}

double Psnr(const flv::media::Picture& a, const flv::media::Picture& b)
{
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return -1;
    double squares = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
        double d = double(a.rgb[i]) - b.rgb[i];
        squares += d * d;
    }
    if (squares == 0)
        return 99;
    return 10 * std::log10(255.0 * 255.0 / (squares / a.rgb.size()));
}

flv::media::Picture ReadPng(const std::string& path)
{
    testsupport::TempDir dir;
    const std::string raw = dir.File("png.rgb");
    testsupport::ProcessResult size =
        testsupport::RunProcess({"ffprobe", "-v", "error", "-select_streams", "v:0",
                                 "-show_entries", "stream=width,height", "-of", "csv=p=0", path});
    int width = 0, height = 0;
    if (size.exitCode != 0 || std::sscanf(size.out.c_str(), "%d,%d", &width, &height) != 2)
        return {};
    if (!testsupport::RunFfmpeg({"-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", raw}).ok())
        return {};
    return RawPicture(raw, width, height);
}

} // namespace mediatest
