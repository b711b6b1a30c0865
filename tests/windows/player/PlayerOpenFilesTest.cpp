// How files reach the player window: the scanner's gate, second instances, drops.
#include "PlayerWindow.h"

#include "res/CommandIds.h"
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using playertest::ShowPlayer;

namespace {

class PlayerOpenFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::FlvWriter().Audio(0, 0x2F, {1, 2, 3}).WriteFile(m_flv);
        testsupport::FlvWriter().Audio(0, 0x2F, {4, 5}).WriteFile(m_otherFlv);
        std::ofstream(m_text) << "not a video\n";
        m_dialog = ShowPlayer();
        ASSERT_TRUE(m_dialog);
    }

    std::string Record(const std::string& path) { return path + '\0'; }

    testsupport::TempDir m_dir;
    std::string m_flv = m_dir.File("a & b.flv");
    std::string m_otherFlv = m_dir.File("other.flv");
    std::string m_text = m_dir.File("notes.txt");
    std::unique_ptr<PlayerDialog> m_dialog;
};

TEST_F(PlayerOpenFiles, ScannerGatesEveryOpen)
{
    EXPECT_EQ(m_dialog->OpenFile(m_flv), 1);
    EXPECT_EQ(m_dialog->filePath(), m_flv);
    // The movie got the path unchanged; "&" went through escaped. It plays
    // on the header's word: the walk of its tags answers later, through the
    // window's queue.
    EXPECT_EQ(m_dialog->flash().GetVariable("videoName"), "Tavrin ZAZ Uzeraz - a & b.flv");
    EXPECT_FALSE(m_dialog->FileConditionKnown());

    // A rejected file changes nothing of the open one: its record stays,
    // once the walk has made it.
    ASSERT_TRUE(WaitFor([&] { return m_dialog->FileConditionKnown(); }));
    const std::int64_t size = m_dialog->flvInfo().fileSize;
    ASSERT_GT(size, 0);
    for (const std::string& rejected : {m_text, m_dir.File("missing.flv"), m_dir.path()}) {
        EXPECT_EQ(m_dialog->OpenFile(rejected), 0) << rejected;
        EXPECT_EQ(m_dialog->filePath(), m_flv);
        EXPECT_EQ(m_dialog->flvInfo().path, m_flv);
        EXPECT_EQ(m_dialog->flvInfo().fileSize, size);
        EXPECT_EQ(m_dialog->flvInfo().audioHeader, 0x2F);
    }
}

TEST_F(PlayerOpenFiles, CopyDataIsCheckedBeforeItIsOpened)
{
    const quintptr self = quintptr(m_dialog->winId());
    struct Case
    {
        quintptr dwData;
        std::string data;
        bool opened;
    };
    const Case cases[] = {
        {self + 1, Record(m_flv), false},
        {0, Record(m_flv), false},
        {self, m_flv, false},          // no NUL
        {self, std::string(), false},  // no bytes
        {self, Record(m_text), false}, // the scanner's no
        {self, Record(m_flv), true},
        {self, m_otherFlv + '\0' + "tail" + '\0', true}, // a list whose first plays
    };
    std::string expected;
    for (const Case& c : cases) {
        m_dialog->OnCopyData(c.dwData, c.data);
        if (c.opened)
            expected = std::string(c.data.c_str());
        EXPECT_EQ(m_dialog->filePath(), expected) << c.data;
    }
}

TEST_F(PlayerOpenFiles, ASecondStartsFilesBecomeTheList)
{
    const quintptr self = quintptr(m_dialog->winId());
    m_dialog->OnCopyData(self, m_text + '\0' + m_flv + '\0' + m_otherFlv + '\0');
    // The first the scanner takes plays; all of them are the list.
    EXPECT_EQ(m_dialog->filePath(), m_flv);
    EXPECT_EQ(m_dialog->playlist().paths(), (std::vector<std::string>{m_text, m_flv, m_otherFlv}));
    EXPECT_EQ(m_dialog->playlist().current(), std::optional<std::size_t>(1));
    // One file from outside the list ends it.
    const std::string third = m_dir.File("third.flv");
    testsupport::FlvWriter().Audio(0, 0x2F, {6}).WriteFile(third);
    m_dialog->OnCopyData(self, Record(third));
    EXPECT_EQ(m_dialog->filePath(), third);
    EXPECT_FALSE(m_dialog->playlist().active());
    // Another list replaces it.
    m_dialog->OnCopyData(self, m_otherFlv + '\0' + m_flv + '\0');
    EXPECT_EQ(m_dialog->playlist().paths(), (std::vector<std::string>{m_otherFlv, m_flv}));
    EXPECT_EQ(m_dialog->playlist().current(), std::optional<std::size_t>(0));
}

TEST_F(PlayerOpenFiles, DropOpensTheFirstAcceptedFile)
{
    auto url = [](const std::string& path) {
        return QUrl::fromLocalFile(QString::fromStdString(path));
    };
    m_dialog->OnDropFiles({url(m_text), url(m_flv), url(m_otherFlv)});
    EXPECT_EQ(m_dialog->filePath(), m_flv);
    m_dialog->OnDropFiles({url(m_otherFlv), url(m_flv)});
    EXPECT_EQ(m_dialog->filePath(), m_otherFlv);
    // Nothing accepted: the file and its record stay.
    m_dialog->OnDropFiles({QUrl(QStringLiteral("https://example.org/x.flv")), url(m_text)});
    EXPECT_EQ(m_dialog->filePath(), m_otherFlv);
    EXPECT_EQ(m_dialog->flvInfo().path, m_otherFlv);
}

TEST_F(PlayerOpenFiles, FilesDroppedOnTheMovieReachTheWindow)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(m_text)),
                  QUrl::fromLocalFile(QString::fromStdString(m_flv))});
    // The toolkit gives a drag to the innermost widget under the pointer
    // that takes drops: over the movie, that must be the window.
    QWidget* movie = m_dialog->flash().widget();
    const QPoint at(100, 100);
    QWidget* target = m_dialog->childAt(at);
    ASSERT_EQ(target, movie);
    while (target && !target->acceptDrops() && !target->isWindow())
        target = target->parentWidget();
    ASSERT_EQ(target, m_dialog.get());
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_EQ(m_dialog->filePath(), m_flv);
}

TEST_F(PlayerOpenFiles, LongNamesAreNotCut)
{
    std::string folder = m_dir.path();
    while (folder.size() < 300)
        folder += "/" + std::string(60, 'd');
    ASSERT_EQ(testsupport::RunProcess({"mkdir", "-p", folder}).exitCode, 0);
    const std::string path = folder + "/clip.flv";
    testsupport::FlvWriter().Audio(0, 0x2F, {1}).WriteFile(path);
    m_dialog->OnDropFiles({QUrl::fromLocalFile(QString::fromStdString(path))});
    EXPECT_EQ(m_dialog->filePath(), path);
}

QFileDialog* OpenFileDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Calls act with the file dialog once it shows (or null after two seconds).
void WhenFileDialogShows(std::function<void(QFileDialog*)> act)
{
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act] {
        QFileDialog* dialog = OpenFileDialog();
        if (!dialog && ++*tries < 40)
            return;
        poll->stop();
        poll->deleteLater();
        act(dialog);
    });
    poll->start(50);
}

TEST_F(PlayerOpenFiles, OpenDialogOffersFlvFilesAndOpensTheChoice)
{
    QStringList filters;
    QString suffix;
    bool seen = false;
    WhenFileDialogShows([&](QFileDialog* dialog) {
        if (!dialog)
            return;
        seen = true;
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        EXPECT_EQ(dialog->parentWidget(), m_dialog.get());
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        // As a user types the name.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QString::fromStdString(m_otherFlv));
        static_cast<QDialog*>(dialog)->accept();
        // Should the name not be taken, end the run rather than hang the test.
        QTimer::singleShot(1000, dialog, [dialog] { dialog->reject(); });
    });
    m_dialog->OnCommand(res::kCmdOpen);
    EXPECT_TRUE(seen);
    EXPECT_EQ(filters, QStringList({"Flash Video Files (*.flv)", "All Files (*.*)"}));
    EXPECT_EQ(suffix, "flv");
    EXPECT_EQ(m_dialog->filePath(), m_otherFlv);

    // Cancelled: nothing changes. The dialog started where the open file is.
    QString folder;
    WhenFileDialogShows([&](QFileDialog* dialog) {
        if (!dialog)
            return;
        folder = dialog->directory().absolutePath();
        dialog->reject();
    });
    m_dialog->OnFSCommand("OpenFLV", "");
    EXPECT_EQ(m_dialog->filePath(), m_otherFlv);
    EXPECT_EQ(folder.toStdString(), m_dir.path());
}

TEST_F(PlayerOpenFiles, PipeIsRefusedAtOnceEveryWayItComes)
{
    const std::string pipe = m_dir.File("pipe.flv");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(m_dialog->OpenFile(m_flv), 1);
    // Each way says why, in a box of its own.
    DialogAnswers answers;
    // A read of the pipe would wait for a writer for ever: end the test first.
    alarm(20);
    EXPECT_EQ(m_dialog->OpenFile(pipe), 0);
    m_dialog->OnCopyData(quintptr(m_dialog->winId()), Record(pipe));
    m_dialog->OnDropFiles({QUrl::fromLocalFile(QString::fromStdString(pipe))});
    EXPECT_EQ(m_dialog->filePath(), m_flv);
    EXPECT_EQ(m_dialog->flvInfo().path, m_flv);
    // Named on the command line: the window opens, empty.
    auto initial = ShowPlayer(pipe);
    ASSERT_TRUE(initial);
    EXPECT_EQ(initial->flvInfo().path, "");
    ASSERT_TRUE(WaitFor([&] { return answers.messages.size() == 4; })) << answers.messages.size();
    for (const SeenMessage& message : answers.messages)
        EXPECT_EQ(message.text.toStdString(),
                  "\"" + pipe +
                      "\" cannot be opened: it is not a file that can be read from its start (a "
                      "pipe or a device).");
    alarm(0);
}

TEST(PlayerLifetime, MovieFileLivesAsLongAsTheWindow)
{
    std::string path;
    {
        auto dialog = ShowPlayer();
        ASSERT_TRUE(dialog);
        path = dialog->tempMoviePath();
        ASSERT_FALSE(path.empty());
        EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

} // namespace
