// The one flow of every copy out of the open file: the Save dialog (the
// proposed name, the types that fit, the question before replacing), the
// folder check, the job on a thread of its own with a busy pointer, its
// progress after half a second with Cancel, and one message of the result.
// The window answers input all the while; a Cancel leaves no file.
#pragma once

#include "flv/jobs/FlvJob.h"
#include "windows/player/SaveDialog.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QProgressDialog;
class QWidget;

// The copy, run off the window's thread: it writes output, reports its
// progress and stops through control.
using CopyJob =
    std::function<flv::JobResult(const std::string& output, const flv::JobControl& control)>;

struct CopyRequest
{
    std::string filePath;   // what is copied from, as the messages name it
    const char* dialogName; // the Save dialog's object name
    std::string defaultPath;
    std::vector<SaveType> types; // the first proposed
    CopyJob job;
    // String-table texts: the progress ("... %s..."), the success (the file,
    // the output, and the notes where a third %s stands, else a line each
    // after it) and the failure (the file and the reason, or the reason on
    // a line of its own where the text leaves no place for it).
    unsigned progressText;
    unsigned succeededText;
    unsigned failedText;
    // How long the copy runs before its progress is shown: a short file's
    // copy is over before a dialog would be read.
    int progressDelayMs = 500;
};

// One copy under way; it deletes itself once its message has been read.
class CopyRun : public QObject
{
    Q_OBJECT
public:
    CopyRun(QWidget* owner, CopyRequest request, std::string outputPath);
    // A copy still running when its owner goes is cancelled and waited for.
    ~CopyRun() override;

signals:
    void Finished();

private:
    void Poll();
    void ShowProgress();
    void Finish();
    // Cancelled after its output was put in place: still no copy, unless it
    // replaced a file (taking it away would leave neither).
    bool TakeBackCancelledOutput();

    QWidget* m_owner;
    CopyRequest m_request;
    std::string m_outputPath;
    bool m_replacing = false;
    bool m_done = false;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_finished{false};
    std::atomic<std::uint64_t> m_doneBytes{0};
    std::atomic<std::uint64_t> m_totalBytes{0};
    flv::JobResult m_result; // read only once m_finished is set
    std::unique_ptr<QProgressDialog> m_progress;
    std::thread m_worker;
};

// Asks where to save and starts the copy: the run, or nullptr when nothing
// was started (the dialog cancelled, the folder refused).
CopyRun* RunCopyFlow(QWidget* owner, CopyRequest request);

// The message of a finished copy, as the request's texts make it.
void ShowCopyMessage(QWidget* owner, const CopyRequest& request, const flv::JobResult& result);
