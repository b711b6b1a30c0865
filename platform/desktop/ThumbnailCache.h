// The desktop's shared thumbnail cache, as the freedesktop thumbnail
// specification lays it out: $XDG_CACHE_HOME/thumbnails (~/.cache/thumbnails
// without it), the pictures up to 128 pixels in normal/, each a PNG named by
// the MD5 of its file's URI that names that URI and the file's modification
// time in its text (Thumb::URI, Thumb::MTime). A picture whose time is not
// the file's is stale. File managers and this player share what is there.
#pragma once

#include <QByteArray>
#include <QString>

namespace desktop {

struct ThumbnailKey
{
    QString uri;      // file:///..., each part escaped
    qint64 mtime = 0; // the file's modification time, whole seconds
};

// The key of a local file; false when it cannot be read.
bool ThumbnailKeyOf(const QString& path, ThumbnailKey& key);
// Where the cache keeps the normal-size picture of uri.
QString NormalThumbnailPath(const QString& uri);
// Whether the picture at path is of the file as key has it now.
bool ThumbnailCurrent(const QString& path, const ThumbnailKey& key);
// png with the key's two text chunks (tEXt) after its header; empty when
// png is not a PNG.
QByteArray WithThumbnailText(const QByteArray& png, const ThumbnailKey& key);
// Puts png (already with its text) in the cache under the key's name: the
// folders made private (0700), the picture written whole, private (0600),
// under a name of its own in the same folder, then renamed over the name, so
// that no reader ever sees half of it. path: where it now is.
bool StoreThumbnail(const QByteArray& png, const ThumbnailKey& key, QString& path);

} // namespace desktop
