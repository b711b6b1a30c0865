// Finds the movie runtime plugin and creates controls from it.
#pragma once

#include "control.h"

#include <QString>
#include <memory>

namespace flash {

// Folders searched, in order: $UZERAZ_CONTROL_PATH when set and not empty,
// else <program folder>/../lib/uzeraz/plugins (the same in the build tree and
// in an install).
QString ControlPluginFolder();

// A new control, or null when no plugin in the folder names kControlClassId
// or it cannot be loaded.
std::unique_ptr<Control> CreateControl(QWidget* parent = nullptr);

} // namespace flash
