#include "RuntimePlugin.h"

#include "MovieControl.h"

namespace flash {

Control* RuntimePlugin::createControl(QWidget* parent)
{
    return new MovieControl(parent);
}

} // namespace flash
