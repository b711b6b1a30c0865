// The Information window: shows the open file's FlvInfo record in the
// Information movie. The record is borrowed from the opener for the run.
#pragma once

#include "host/MovieHostDialog.h"

#include <string>
#include <vector>

namespace flv {
struct FlvInfo;
}

class InfoDialog : public MovieHostDialog
{
    Q_OBJECT
public:
    explicit InfoDialog(QWidget* parent = nullptr);

    // Set by the opener before the run; not owned, outlives the window.
    const flv::FlvInfo* m_info = nullptr;
    // Where the file's metadata and its tags disagree, one line each; shown
    // above the metadata text, nothing when empty.
    std::vector<std::string> m_disagreements;

protected:
    bool OnInitDialog() override;
};
