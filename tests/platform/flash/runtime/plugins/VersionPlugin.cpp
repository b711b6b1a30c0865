#include "VersionPlugin.h"

#include <QWidget>

namespace {

int g_live = 0;

class VersionControl : public flash::Control
{
public:
    explicit VersionControl(QWidget* parent) : m_widget(new QWidget(parent)) { ++g_live; }
    ~VersionControl() override
    {
        delete m_widget;
        --g_live;
    }
    QWidget* widget() override { return m_widget; }
    void setMovie(const std::string&) override { throw flash::ControlError("no movies here"); }
    std::string GetVariable(const std::string&) override { return {}; }
    void SetVariable(const std::string&, const std::string&) override {}
    std::string CallFunction(const std::string&) override { return "<undefined/>"; }
    std::int32_t FlashVersion() override
    {
#ifdef TEST_VERSION_FAILS
        throw flash::ControlError("the version call fails");
#else
        return TEST_VERSION;
#endif
    }

private:
    QWidget* m_widget;
};

} // namespace

flash::Control* VersionPlugin::createControl(QWidget* parent)
{
    return new VersionControl(parent);
}

int VersionPlugin::liveControls() const
{
    return g_live;
}
