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
inline constexpr const char* kDemuxerFormat = "demuxer-lavf-format";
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

// Commands.
inline constexpr const char* kLoadFile = "loadfile";
inline constexpr const char* kSeek = "seek";
inline constexpr const char* kSeekAbsolute = "absolute";
inline constexpr const char* kStop = "stop";

// Software rendering: 4 bytes a pixel, B G R A in memory.
inline constexpr const char* kSoftwareFormat = "bgra";

} // namespace flash::mpvname
