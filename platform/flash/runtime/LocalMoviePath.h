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

} // namespace flash
