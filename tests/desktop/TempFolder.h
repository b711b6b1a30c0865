// A fresh 0700 folder under the temp dir, removed with everything in it.
#pragma once

#include <QDir>

#include <cstdlib>
#include <string>

class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = QDir::tempPath().toStdString() + "/uzeraz-test-XXXXXX";
        if (char* made = mkdtemp(pattern.data()))
            m_path = made;
    }
    ~TempFolder()
    {
        if (!m_path.empty())
            QDir(QString::fromStdString(m_path)).removeRecursively();
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
