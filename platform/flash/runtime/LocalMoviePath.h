// What a movie may play: local files only.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace flash {

// The absolute local path that a movie's play() argument names: a plain path
// or a file: URL. Nothing for any other scheme, since movies have no network.
std::optional<QString> LocalMoviePath(const QString& argument);

// Whether the first bytes of a file are the FLV signature.
bool LooksLikeFlv(QByteArrayView head);

// The size of the file at path when it is a regular file that starts like an
// FLV file; nothing otherwise. Never waits: a pipe or device is no file here.
std::optional<qint64> FlvFileSize(const QString& path);

} // namespace flash
