// The Information window: shows the open file's FlvInfo record in the
// Information movie. The record is borrowed from the opener for the run.
#pragma once

#include "host/MovieHostDialog.h"

#include <memory>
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
    ~InfoDialog() override;

    // Set by the opener before the run; not owned, outlives the window.
    const flv::FlvInfo* m_info = nullptr;
    // Where the file's metadata and its tags disagree, one line each; shown
    // above the metadata text, nothing when empty.
    std::vector<std::string> m_disagreements;

protected:
    bool OnInitDialog() override;

private:
    // The Picture page's plot: one walk of the file off the window's
    // thread; its texts reach the movie when it ends, the window answering
    // meanwhile. Closing the window stops the walk and does not wait for
    // it: a step of the walk that cannot stop (a million metadata keys
    // read) would hold the player's window until it ended.
    void StartPlot(const std::string& path);
    struct PlotWalk;
    std::shared_ptr<PlotWalk> m_plotWalk;
};
