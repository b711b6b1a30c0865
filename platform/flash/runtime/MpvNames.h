// Every libmpv option, property and command name the runtime uses, in one
// place, so the engine's vocabulary is not spread through the code.
#pragma once

namespace flash::mpvname {

// Options set before the engine starts.
inline constexpr const char* kVideoOutput = "vo";
inline constexpr const char* kVideoOutputLibmpv = "libmpv";
inline constexpr const char* kAudioOutput = "ao";
inline constexpr const char* kAudioFallbackToNull = "audio-fallback-to-null";
inline constexpr const char* kKeepOpen = "keep-open";
inline constexpr const char* kIdle = "idle";
inline constexpr const char* kKeepAspect = "keepaspect";
// Every file is read as FLV, however short (the probe wants more than a
// hundred bytes); a subtitle file is read with its own format, set for the
// time it is added.
inline constexpr const char* kDemuxerFormat = "demuxer-lavf-format";
inline constexpr const char* kDemuxerFormatFlv = "flv";
inline constexpr const char* kHardwareDecoding = "hwdec";
inline constexpr const char* kHardwareInterop = "gpu-hwdec-interop";
// The demuxer's own options; ignoring a file's key-frame index makes seeks
// land where asked: with the index that ffmpeg writes, the demuxer starts two
// key frames late (a seek to 0 shows 0.96 s).
inline constexpr const char* kDemuxerOptions = "demuxer-lavf-o";
inline constexpr const char* kDemuxerIgnoreIndex = "fflags=+ignidx";

// Options that cut the engine off from user configuration, scripts, the
// network helpers and files beside the video.
inline constexpr const char* kIsolation[][2] = {
    {"config", "no"},
    {"load-scripts", "no"},
    {"ytdl", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"osc", "no"},
    {"terminal", "no"},
    {"osd-level", "0"},
    // Subtitle files beside the film are found by the stream, which reads
    // each with its own demuxer (the engine's own search would read them as
    // FLV).
    {"sub-auto", "no"},
    {"audio-file-auto", "no"},
    {"cover-art-auto", "no"},
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
};

// What playback of local FLV files costs. Each decoder thread keeps its own
// frames: the default (one a core, up to 16) held some 45 MiB more than four
// at 720p, and four decode 1080p H.264 faster than real time. Pictures drawn
// in memory go through libswscale's fast converters: the whole process took
// some 40 % less CPU time at 720p than with the default (zimg, exact chroma).
inline constexpr const char* kPlaybackCost[][2] = {
    {"vd-lavc-threads", "4"},
    {"sws-allow-zimg", "no"},
    {"sws-fast", "yes"},
    {"sws-scaler", "bicubic"},
};

// Properties.
inline constexpr const char* kPause = "pause";
inline constexpr const char* kVolume = "volume";
inline constexpr const char* kTimePos = "time-pos";
inline constexpr const char* kDuration = "duration";
inline constexpr const char* kEofReached = "eof-reached";
inline constexpr const char* kVideoWidth = "video-params/w";
inline constexpr const char* kVideoHeight = "video-params/h";
// The size the picture is shown at: the decoded size with the sample aspect
// applied (a 720x576 picture with 16:15 samples is 768x576).
inline constexpr const char* kDisplayWidth = "video-params/dw";
inline constexpr const char* kDisplayHeight = "video-params/dh";
inline constexpr const char* kSpeed = "speed";
// Played faster or slower, voices keep their pitch (the engine stretches
// the sound in time rather than resampling it).
inline constexpr const char* kPitchCorrection = "audio-pitch-correction";
// Every track of the file and the subtitle files added to it, as a list of
// maps (type, id, selected, codec, title, lang, external-filename, ...).
inline constexpr const char* kTrackList = "track-list";
inline constexpr const char* kSubtitleTrack = "sid";
inline constexpr const char* kSubtitleVisibility = "sub-visibility";
inline constexpr const char* kSubtitleDelay = "sub-delay";
// The A-B loop's ends in seconds, or "no".
inline constexpr const char* kLoopStart = "ab-loop-a";
inline constexpr const char* kLoopEnd = "ab-loop-b";
inline constexpr const char* kNo = "no";

// The audio filters, and the one that measures the sound's levels: for each
// frame of sound, each channel's peak and RMS level in its metadata, read
// through the labelled filter's metadata property.
inline constexpr const char* kAudioFilters = "af";
inline constexpr const char* kLevelFilter =
    "@levels:lavfi=[astats=metadata=1:reset=1:measure_overall=none:"
    "measure_perchannel=Peak_level+RMS_level]";
inline constexpr const char* kLevelMetadata = "af-metadata/levels";

// Commands.
inline constexpr const char* kLoadFile = "loadfile";
inline constexpr const char* kSeek = "seek";
// Exact: decoded on from the key frame before, so the picture shown is the
// one at the time asked for, not the key frame's.
inline constexpr const char* kSeekAbsolute = "absolute+exact";
inline constexpr const char* kStop = "stop";
inline constexpr const char* kFrameStep = "frame-step";
inline constexpr const char* kFrameBackStep = "frame-back-step";
// Adds a subtitle file and shows it.
inline constexpr const char* kSubtitleAdd = "sub-add";
inline constexpr const char* kSubtitleAddSelect = "select";
inline constexpr const char* kSubtitleAddAuto = "auto";
// The decoded picture at its own size, without anything drawn over it.
inline constexpr const char* kScreenshotToFile = "screenshot-to-file";
inline constexpr const char* kScreenshotVideo = "video";

// Software rendering: 4 bytes a pixel, B G R A in memory.
inline constexpr const char* kSoftwareFormat = "bgra";

} // namespace flash::mpvname
