// Registers the Uzeraz.Movie QML module (once per process).
#pragma once

namespace flash {

void RegisterMovieModule();

} // namespace flash
