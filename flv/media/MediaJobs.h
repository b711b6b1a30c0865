// The jobs that need FFmpeg's libraries, for the player's "Extract
// Audio..." and "Save Copy As MP4/MKV..." and for the uzeraz-flv-media
// program: each runs to the end on the calling thread, reports progress
// through control, stops early when control's flag is set, and leaves a
// complete output or none.
#pragma once

#include "flv/jobs/FlvJob.h"

#include <string>
#include <vector>

namespace flv::media {

// Every row of extract-audio: the FLV core's containers (MP3, ADTS, WAV,
// Ogg Speex) and those written here (MP4 audio, decoded audio as WAV or
// FLAC). outPath empty: the input's name with the default extension.
// Copies take the times of the mended timeline, the ones `fix` would write
// (breaks closed, joined files one after the other); asIs keeps the file's own.
JobResult ExtractAudio(const std::string& inPath, const std::string& outPath,
                       const JobControl& control = {}, bool asIs = false);

// The audio and video of inPath copied into outPath, whose extension (.mp4
// or .mkv) names the container. Audio that no container takes is decoded
// to FLAC and Screen video 2 to Screen video, losslessly; result.notes say so.
JobResult Remux(const std::string& inPath, const std::string& outPath,
                const JobControl& control = {}, bool asIs = false);

// The containers that inPath's streams fit, as extensions ("mp4", "mkv"),
// for a Save dialog's types; the first is the better one.
JobResult RemuxExtensions(const std::string& inPath, std::vector<std::string>& extensions);

} // namespace flv::media
