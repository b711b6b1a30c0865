// The plugin the loader finds by its class id; it makes movie controls.
#pragma once

#include "control.h"

#include <QObject>

namespace flash {

class RuntimePlugin : public QObject, public ControlFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID UzerazControlFactory_iid FILE "runtime.json")
    Q_INTERFACES(flash::ControlFactory)
public:
    Control* createControl(QWidget* parent) override;
};

} // namespace flash
