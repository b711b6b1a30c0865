#include "app/CloseOnSignal.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

CloseOnSignal::CloseOnSignal(QWidget& player) : m_player(player)
{
    // A flow may open another box after the one closed under it: keep at it
    // until the player's own run has ended (and this object with it).
    m_again.setInterval(50);
    connect(&m_again, &QTimer::timeout, this, &CloseOnSignal::Step);
    connect(&m_signals, &desktop::TerminationSignals::received, this, [this](int signalNumber) {
        if (m_signal == 0)
            m_signal = signalNumber;
        Step();
        m_again.start();
    });
}

void CloseOnSignal::Step()
{
    // The player's run ends only after the runs nested in it (menus, boxes,
    // file dialogs, the About and Information windows): those go first, as
    // if cancelled, and the player closes once none is left. A box of its
    // start-up comes before the player is shown: it is shown, and closed,
    // at a later step.
    bool nested = false;
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        nested = true;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog && window != &m_player && window->isVisible()) {
            dialog->reject();
            nested = true;
        }
    }
    if (!nested && m_player.isVisible())
        m_player.close();
}
