#include "windows/player/PlayerDialog.h"

#include "host/AppMessage.h"
#include "host/MovieAnswer.h"
#include "host/MovieRequest.h"
#include "res/CommandIds.h"
#include "res/Menus.h"
#include "res/MovieContract.h"
#include "res/ProgramIcon.h"
#include "res/ResourceIds.h"
#include "res/WindowTemplates.h"
#include "windows/player/PlayerProfile.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

PlayerDialog::PlayerDialog(QWidget* parent)
    : MovieHostDialog(res::kPlayerTemplate.id, parent),
      m_previews([this](std::int64_t keyMs, const std::string& path) {
          m_movie.Send(BuildNumberTextRequest(res::kReqShowPreview, int(keyMs), path));
      })
{
    m_hIcon = res::ProgramIcon();
    m_minWidth = 330;
    m_minHeight = 306;
    // A hint to the window manager too, so its own resizing stops there.
    setMinimumSize(m_minWidth, m_minHeight);
    // The program's main window, not a dialog of some other: window managers
    // list it in task bars and switchers only as a normal window.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
    // A second instance finds the window by this title; it never changes.
    setWindowTitle(QString::fromUtf8(contract::kPlayerWindowTitle));
    setAcceptDrops(true);
    CreateShortcuts();
    connect(&m_portalChooser, &desktop::PortalFileChooser::chosen, this, &PlayerDialog::OpenChosen);
    // A portal without a file chooser behind it: the toolkit's dialog.
    connect(&m_portalChooser, &desktop::PortalFileChooser::failed, this,
            &PlayerDialog::OpenWithOwnDialog);
}

PlayerDialog::~PlayerDialog() = default;

bool PlayerDialog::OnInitDialog()
{
    MovieHostDialog::OnInitDialog();
    setWindowIcon(m_hIcon);
    // Bound before the movie loads: its first frame may already send commands.
    if (m_flash.IsBound())
        connect(m_flash.control(), &flash::Control::FSCommand, this, &PlayerDialog::OnFSCommand);
    // Files dropped anywhere on the window are the window's: with the movie
    // not taking drops, the toolkit hands them to the window itself.
    if (QWidget* movie = m_flash.widget())
        movie->setAcceptDrops(false);
    // This runs while the window is being shown, not inside an event, so a
    // failing control call is reported here; the window opens regardless.
    m_positions.Load();
    m_files.LoadRecent();
    m_playFolder = LoadPlayFolder();
    try {
        LoadMovie(res::kMoviePlayer);
        CentreOnScreen();
        SendSavedVolume();
        if (m_files.list().active())
            OpenList(std::vector<std::string>(m_files.list().paths()));
        else if (!m_files.path().empty())
            OpenFile(std::string(m_files.path()));
    } catch (const flash::ControlError& error) {
        CentreOnScreen();
        ShowControlError(this, error.what());
    }
    return true;
}

void PlayerDialog::CentreOnScreen()
{
    // Centred at the movie's size. Left to the dialog, the centring would
    // allow for a frame and caption this window does not have.
    if (parentWidget() || testAttribute(Qt::WA_Moved))
        return;
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void PlayerDialog::SendSavedVolume()
{
    bool numeric = false;
    int volume = 0;
    if (std::unique_ptr<QSettings> profile = OpenProfile())
        volume = profile->value(kProfileVolume).toInt(&numeric);
    if (!numeric)
        volume = kDefaultVolume;
    m_movie.Send(BuildNumberRequest(res::kReqVolumeNumber, volume));
}

void PlayerDialog::CreateShortcuts()
{
    // Window-wide, so they work while the movie has the keyboard focus.
    for (const res::Accelerator& accel : res::FindAcceleratorTable(res::kAccelPlayer)) {
        QList<QKeySequence> keys{
            QKeySequence(QKeyCombination(accel.modifiers, static_cast<Qt::Key>(accel.key)))};
        // Enter means either Enter key; a typed character also comes from the keypad.
        if (accel.key == Qt::Key_Return)
            keys.append(QKeySequence(QKeyCombination(accel.modifiers, Qt::Key_Enter)));
        if (accel.character)
            keys.append(QKeySequence(QKeyCombination(accel.modifiers | Qt::KeypadModifier,
                                                     static_cast<Qt::Key>(accel.key))));
        auto* shortcut = new QShortcut(this);
        shortcut->setKeys(keys);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(true);
        const unsigned command = accel.command;
        connect(shortcut, &QShortcut::activated, this, [this, command] { OnCommand(command); });
    }
}

void PlayerDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc is a command of ours (close, or leave full screen); the dialog's
    // own Esc handling would end the run without saving the volume.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    MovieHostDialog::keyPressEvent(event);
}

void PlayerDialog::resizeEvent(QResizeEvent* event)
{
    MovieHostDialog::resizeEvent(event);
    OnSize(event->size().width(), event->size().height());
}

void PlayerDialog::OnSize(int width, int height)
{
    // The movie's stage is always the whole client area.
    if (QWidget* movie = m_flash.widget())
        movie->setGeometry(0, 0, width, height);
}

void PlayerDialog::closeEvent(QCloseEvent* event)
{
    OnClose();
    MovieHostDialog::closeEvent(event);
}

void PlayerDialog::OnClose()
{
    // Nothing stops a close: a movie that cannot tell its volume leaves the
    // saved one as it was. A window without a movie told the user so when
    // it opened; one whose movie fails now says so once, as it goes.
    int volume = 0;
    try {
        m_positions.Remember();
        volume = ReadValueAnswer(
            m_movie.Send(BuildTextRequest(res::kReqVolumeText, contract::kVolumeQuery)));
    } catch (const flash::ControlError& error) {
        if (HasMovie())
            ShowControlError(this, error.what());
        return;
    }
    if (std::unique_ptr<QSettings> profile = OpenProfile()) {
        profile->setValue(kProfileVolume, volume);
        profile->sync();
    }
}

void PlayerDialog::PostClose()
{
    // Queued, as the system's close message is: the close runs once the
    // current handler has returned.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}
