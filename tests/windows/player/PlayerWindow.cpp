#include "PlayerWindow.h"

#include "host/MovieAnswer.h"
#include "host/MovieRequest.h"
#include "res/ResourceIds.h"

#include <QTest>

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

} // namespace playertest
