#include "AudioLevels.h"

#include <algorithm>
#include <cmath>

namespace flash {
namespace {

// A level in dB, or nothing when the text is no number; -inf is silence.
bool ReadLevel(const QVariant& value, double& db)
{
    const QString text = value.toString().trimmed();
    if (text == QLatin1String("-inf")) {
        db = kSilenceDb;
        return true;
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || std::isnan(number) || std::isinf(number))
        return false;
    db = std::max(number, kSilenceDb);
    return true;
}

} // namespace

QVariantList ChannelLevels(const QVariantMap& metadata)
{
    QVariantList channels;
    for (int channel = 1;; ++channel) {
        const QString prefix = QStringLiteral("lavfi.astats.%1.").arg(channel);
        const auto peak = metadata.constFind(prefix + QLatin1String("Peak_level"));
        const auto rms = metadata.constFind(prefix + QLatin1String("RMS_level"));
        double peakDb = 0;
        double rmsDb = 0;
        if (peak == metadata.constEnd() || rms == metadata.constEnd() ||
            !ReadLevel(*peak, peakDb) || !ReadLevel(*rms, rmsDb))
            return channels;
        channels.append(
            QVariantMap{{QStringLiteral("peak"), peakDb}, {QStringLiteral("rms"), rmsDb}});
    }
}

} // namespace flash
