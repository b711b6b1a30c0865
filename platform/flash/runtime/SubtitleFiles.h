// Which subtitle files go with a film: mpv's fuzzy rule, on names alone, and
// the demuxer each kind is read with.
#pragma once

#include <QString>
#include <QStringList>

namespace flash {

// The lavf demuxer that reads a subtitle file of this name ("srt", "ass",
// "webvtt"), or empty for a kind that is not read.
QString SubtitleFormatOf(const QString& fileName);

// Of the names in the film's folder, the subtitle files whose names (without
// their extension) hold the film's name (without its own), letter case aside:
// the same name first, then names that start with it (clip.en.srt), then the
// rest, each group in name order.
QStringList SubtitleFilesFor(const QString& filmName, const QStringList& namesInFolder);

// The same for a film on disk: the full paths of the files beside it.
QStringList SubtitleFilesBeside(const QString& filmPath);

} // namespace flash
