#include "PlayerWindow.h"

#include "host/MovieAnswer.h"
#include "host/MovieRequest.h"
#include "res/ResourceIds.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace playertest {

int MovieVolume(PlayerDialog& dialog)
{
    return ReadValueAnswer(dialog.flash().CallFunction(BuildTextRequest(res::kReqVolumeText, "=")));
}

std::unique_ptr<PlayerDialog> ShowPlayer(const std::string& initialFile)
{
    auto dialog = std::make_unique<PlayerDialog>();
    dialog->SetFilePath(initialFile);
    dialog->move(100, 100);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return nullptr;
    return dialog;
}

bool OpenAndWaitForPicture(PlayerDialog& dialog, const std::string& file)
{
    if (dialog.OpenFile(file) != 1)
        return false;
    return WaitFor([&] {
        return ReadLeadingInt(dialog.flash().GetVariable("PlayingState")) >= 1 &&
               dialog.flvInfo().width > 0 && dialog.FileConditionKnown();
    });
}

namespace {

void Collect(QMenu* menu, MenuSnapshot& out)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const std::string text = action->text().section('\t', 0, 0).toStdString();
        out.enabled[text] = action->isEnabled();
        out.checked[text] = action->isChecked();
        out.shortcut[text] = action->text().section('\t', 1).toStdString();
        out.toolTip[text] = action->toolTip().toStdString();
        if (action->menu())
            Collect(action->menu(), out);
    }
}

} // namespace

MenuSnapshot RightClick(PlayerDialog& dialog, const std::string& choose)
{
    MenuSnapshot snapshot;
    bool seen = false;
    QTimer::singleShot(100, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen = true;
        Collect(menu, snapshot);
        QAction* pick = nullptr;
        for (QAction* action : menu->actions())
            if (!choose.empty() && action->text().section('\t', 0, 0).toStdString() == choose)
                pick = action;
        if (pick) {
            menu->setActiveAction(pick);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    QTest::mouseClick(dialog.flash().widget(), Qt::RightButton, {}, QPoint(165, 150));
    WaitFor([&] { return seen; }, 2000);
    return snapshot;
}

} // namespace playertest
