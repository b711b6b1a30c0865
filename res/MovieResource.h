// The movies the program carries: resources of type "SWF", ids 105 (About),
// 106 (player) and 107 (Information).
#pragma once

#include <QByteArray>
#include <optional>

namespace res {

// The movie's bytes exactly as stored, or nothing when the program carries no
// movie of that id.
std::optional<QByteArray> FindSwfResource(int id);

} // namespace res
