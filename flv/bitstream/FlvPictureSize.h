// The size of a video's pictures as its own bitstream gives it, and what its
// sequence header says of how they are coded.
#pragma once

#include <string>

namespace flv {

struct PictureSize
{
    int width = 0; // luma samples, after the stream's own cropping
    int height = 0;
    // Shape of one sample; 1:1 unless the stream says otherwise.
    int sarWidth = 1;
    int sarHeight = 1;
    // From an H.264 or HEVC sequence parameter set; null, 0 or -1 when no
    // SPS told. The profile's name as decoders give it ("High", "Main 10"),
    // the level in tenths (31 for 3.1; H.264's level 1b is level1b),
    // chroma_format_idc (0 monochrome, 1 4:2:0, 2 4:2:2, 3 4:4:4) and the
    // luma bit depth.
    const char* profile = nullptr;
    int level10 = 0;
    bool level1b = false;
    int chromaFormat = -1;
    int bitDepth = 0;

    bool known() const { return width > 0 && height > 0; }
    bool square() const { return sarWidth == sarHeight; }
    // What a player shows: the width stretched by the sample aspect ratio.
    int DisplayWidth() const;
    int DisplayHeight() const { return height; }
    // The shape of the picture shown, in lowest terms ("16:9", "4:3",
    // "427:240"); empty when the size is not known.
    std::string DisplayAspect() const;
    // "3.1", "4", "1b"; empty when no level is known.
    std::string LevelText() const;
    // "4:2:0" and the like; empty when not known.
    const char* ChromaText() const;
};

} // namespace flv
