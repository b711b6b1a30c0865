// IsFlashPlayerUsable against stand-in runtimes, the real one and none.
#include "app/FlashPlayerCheck.h"

#include <QDir>
#include <QPluginLoader>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class ControlPath
{
public:
    explicit ControlPath(const std::string& folder) : m_saved(qgetenv("UZERAZ_CONTROL_PATH"))
    {
        qputenv("UZERAZ_CONTROL_PATH", QByteArray::fromStdString(folder));
    }
    ~ControlPath() { qputenv("UZERAZ_CONTROL_PATH", m_saved); }

private:
    QByteArray m_saved;
};

int LiveControls(const std::string& folder)
{
    const QStringList files = QDir(QString::fromStdString(folder)).entryList(QDir::Files);
    for (const QString& file : files) {
        QPluginLoader loader(QString::fromStdString(folder) + QLatin1Char('/') + file);
        if (QObject* factory = loader.instance())
            return factory->property("liveControls").toInt();
    }
    return -1;
}

TEST(FlashPlayerCheckTest, AnswersByMajorVersion)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"version_7ffff", false},
        {"version_80000", true},
        {"version_90003", true},
        {"version_fails", false},
    };
    for (const auto& [name, usable] : cases) {
        const std::string folder = std::string(TEST_PLUGIN_ROOT) + "/" + name;
        ControlPath path(folder);
        EXPECT_EQ(IsFlashPlayerUsable(), usable) << name;
        // Nothing of the check outlives it.
        EXPECT_EQ(LiveControls(folder), 0) << name;
    }
}

TEST(FlashPlayerCheckTest, RealRuntimeIsUsable)
{
    ControlPath path(RUNTIME_PLUGIN_DIR);
    EXPECT_TRUE(IsFlashPlayerUsable());
}

TEST(FlashPlayerCheckTest, MissingOrEmptyFolderIsNotUsable)
{
    for (const std::string& folder :
         {std::string(TEST_PLUGIN_ROOT) + "/does-not-exist", std::string(TEST_PLUGIN_ROOT)}) {
        ControlPath path(folder);
        EXPECT_FALSE(IsFlashPlayerUsable()) << folder;
    }
}

} // namespace
