// The sound's levels as the engine's level filter reports them: its frame
// metadata, a text a value, read into one entry a channel.
#pragma once

#include <QVariantList>
#include <QVariantMap>

namespace flash {

// Below this a level is silence; the filter says "-inf" for digital silence.
inline constexpr double kSilenceDb = -100;

// The filter's metadata ("lavfi.astats.1.Peak_level" = "-18.5", and
// "RMS_level", for channels 1, 2, ...) as a list in channel order of maps
// {peak, rms}, in dB of full scale, floored at kSilenceDb. A channel that
// lacks either level, or whose level is no number, is left out, with the
// channels after it.
QVariantList ChannelLevels(const QVariantMap& metadata);

} // namespace flash
