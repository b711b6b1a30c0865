#include "windows/about/AboutDialog.h"

#include "host/ResString.h"
#include "res/MovieContract.h"
#include "res/ResourceIds.h"
#include "res/WindowTemplates.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

AboutDialog::AboutDialog(QWidget* parent, const res::VersionBlock& versionBlock)
    : MovieHostDialog(res::kAboutTemplate.id, parent), m_versionBlock(versionBlock)
{
}

bool AboutDialog::OnInitDialog()
{
    if (m_flash.IsBound())
        connect(m_flash.control(), &flash::Control::FSCommand, this,
                &MovieHostDialog::OnCloseCommand);
    // Without its movie the window opens empty, and can be closed as ever.
    const bool loaded = LoadMovie(res::kMovieAbout);
    ReadVersionInfo();
    if (!loaded)
        return true;
    m_flash.SetVariable(contract::var::kProductName, FormatString("%s", m_productName.c_str()));

    // "1, 1, 0, 0" gives 1 and 1; reading stops at the first thing that does
    // not fit, so "1.1.0.0" gives 1 and 0.
    int major = 0;
    int minor = 0;
    std::sscanf(m_productVersion.c_str(), "%d,%d", &major, &minor);
    m_flash.SetVariable(contract::var::kProductVersion,
                        FormatString("V %d.%d (Build: %s)", major, minor, m_privateBuild.c_str()));
    return true;
}

void AboutDialog::ReadVersionInfo()
{
    if (!m_versionBlock.Query("\\"))
        return;
    std::optional<std::string_view> translation =
        m_versionBlock.Query("\\VarFileInfo\\Translation");
    if (!translation || translation->size() < 4)
        return;
    std::uint32_t first = 0;
    for (int i = 3; i >= 0; --i)
        first = (first << 8) | static_cast<unsigned char>((*translation)[std::size_t(i)]);
    // The string table is keyed language first, code page second.
    std::uint32_t key = (first << 16) | (first >> 16);

    struct Field
    {
        const char* name;
        std::string* member;
    };
    for (const Field& field :
         {Field{"ProductName", &m_productName}, Field{"ProductVersion", &m_productVersion},
          Field{"PrivateBuild", &m_privateBuild}}) {
        char path[96];
        std::snprintf(path, sizeof path, "\\StringFileInfo\\%08x\\%s", static_cast<unsigned>(key),
                      field.name);
        if (std::optional<std::string_view> value = m_versionBlock.Query(path))
            *field.member = std::string(value->substr(0, value->find('\0')));
    }
}
