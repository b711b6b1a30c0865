// The size of a video's pictures as its own bitstream gives it.
#pragma once

namespace flv {

struct PictureSize
{
    int width = 0; // luma samples, after the stream's own cropping
    int height = 0;
    // Shape of one sample; 1:1 unless the stream says otherwise.
    int sarWidth = 1;
    int sarHeight = 1;

    bool known() const { return width > 0 && height > 0; }
    bool square() const { return sarWidth == sarHeight; }
    // What a player shows: the width stretched by the sample aspect ratio.
    int DisplayWidth() const;
    int DisplayHeight() const { return height; }
};

} // namespace flv
