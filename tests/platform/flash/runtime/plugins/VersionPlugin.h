// A stand-in runtime for the start-up check: it answers a fixed version, or
// fails the call, and counts its live controls.
#pragma once

#include "control.h"

#include <QObject>

class VersionPlugin : public QObject, public flash::ControlFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID UzerazControlFactory_iid FILE
                      "../../../../../platform/flash/runtime/runtime.json")
    Q_INTERFACES(flash::ControlFactory)
    Q_PROPERTY(int liveControls READ liveControls)
public:
    flash::Control* createControl(QWidget* parent) override;
    int liveControls() const;
};
