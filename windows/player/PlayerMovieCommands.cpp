// What the player movie asks of its window.
#include "windows/player/PlayerDialog.h"

#include "host/MovieAnswer.h"
#include "host/MovieRequest.h"
#include "host/ResString.h"
#include "res/CommandIds.h"
#include "res/MovieContract.h"
#include "res/ResourceIds.h"

void PlayerDialog::OnFSCommand(const std::string& command, const std::string& args)
{
    if (command == contract::command::kCloseWindow) {
        PostClose();
    } else if (command == contract::command::kMiniWindow) {
        showMinimized();
    } else if (command == contract::command::kOpenFLV) {
        OnOpen();
    } else if (command == contract::command::kOnDimension) {
        m_files.SetVideoSize(ReadLeadingInt(m_movie.GetVariable(contract::var::kVideoWidth)),
                             ReadLeadingInt(m_movie.GetVariable(contract::var::kVideoHeight)));
        m_movie.Send(BuildRequest(res::kReqResetLayout));
    } else if (command == contract::command::kFullScreen) {
        // The movie's button is the command's other way in, with its needs.
        OnCommand(res::kCmdFullScreen);
    } else if (command == contract::command::kSetZoom) {
        ZoomResize(args);
    } else if (command == contract::command::kOnMetaInfo) {
        m_files.AppendMetaInfo(args);
    } else if (command == contract::command::kPlayFailed) {
        m_positions.Forget();
        // What cannot be played is no file to come back to.
        m_files.ForgetRecent(m_files.path());
        ShowTitle({});
        const std::string reason = args.empty() ? "it could not be played" : args;
        PostMessageBox(FormatString(LoadResString(res::kMsgPlayFailed).c_str(),
                                    m_files.path().c_str(), reason.c_str()));
        // A list goes on past it.
        if (m_files.list().active())
            OnPlayedToEnd();
    } else if (command == contract::command::kPreviewAt) {
        m_previews.Request(ReadLeadingInt(args));
    } else if (command == contract::command::kOnStatus && args == contract::kStatusPlayStop) {
        // Played to its end: next time it starts from the beginning.
        m_positions.Forget();
        OnPlayedToEnd();
    }
    emit MovieCommanded(command, args);
}
