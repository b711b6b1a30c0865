// Pictures compared with ffmpeg's own decode of the same frame: ffmpeg
// decodes the file from its start to the picture time and scales the frame
// with the same filter, and the two are compared as PSNR.
#pragma once

#include "flv/media/Picture.h"

#include <cstdint>
#include <string>

namespace mediatest {

// ffmpeg's decode of the frame of file that is shown index-th (from 0),
// scaled to width x height; empty when ffmpeg fails. By number, not time:
// the containers' start times differ (MP4 edit lists, FLV's composition
// offsets), the order of the pictures does not.
flv::media::Picture FfmpegFrame(const std::string& file, int index, int width, int height);

// The peak signal-to-noise ratio of b against a in dB (99 when equal);
// -1 when the sizes differ.
double Psnr(const flv::media::Picture& a, const flv::media::Picture& b);

// A PNG file read back by ffmpeg; empty when it cannot be.
flv::media::Picture ReadPng(const std::string& path);

} // namespace mediatest
