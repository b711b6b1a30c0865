// The About window: the product's version and build, read from the program's
// version block and shown by the About movie.
#pragma once

#include "host/MovieHostDialog.h"
#include "res/VersionBlock.h"

#include <string>

class AboutDialog : public MovieHostDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr,
                         const res::VersionBlock& versionBlock = res::ProgramVersionBlock());

    // Fills the three texts from the version block's first translation; a
    // missing entry leaves its text empty.
    void ReadVersionInfo();

    const std::string& productVersion() const { return m_productVersion; }
    const std::string& privateBuild() const { return m_privateBuild; }
    const std::string& productName() const { return m_productName; }

protected:
    bool OnInitDialog() override;

private:
    std::string m_productVersion;
    std::string m_privateBuild;
    std::string m_productName;
    const res::VersionBlock& m_versionBlock;
};
