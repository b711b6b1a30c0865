// What the player knows of the open file beyond its record, from one check
// pass when it opens: whether a repaired copy would mend anything, what its
// audio is, and where its metadata disagrees with its tags.
#pragma once

#include "flv/facts/FlvInfo.h"
#include "flv/media/VideoKeyFrames.h"
#include "windows/player/Chapters.h"

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

struct FileCondition
{
    // Damaged, or without a keyframe index to seek by.
    bool repairable = false;
    bool hasAudio = false;
    unsigned soundFormat = 0; // of the first audio tag
    std::vector<std::string> disagreements;
    // Its cue points, as chapters.
    std::vector<Chapter> chapters;
};

// The one walk of a file when it opens: its record (when the walk read it
// to its end), its condition and where its key frames lie. Stopped early,
// nothing is known.
struct OpenWalk
{
    bool done = false;
    flv::FlvInfo record;
    FileCondition condition;
    // Only of a file without damage, whose tags stand where the walk found
    // them; none otherwise.
    std::optional<std::vector<flv::media::KeyFrameTag>> keyFrames;
};

OpenWalk WalkAtOpen(const std::string& path, std::stop_token stop = {});
