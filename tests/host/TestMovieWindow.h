// A bare movie window for the host's own tests.
#pragma once

#include "support/qt/QtTestSupport.h"

// A window on the About template playing the given movie; it counts the right
// presses that reach it.
class TestMovieWindow : public MovieHostDialog
{
public:
    explicit TestMovieWindow(int movieId, QSize minimum = {})
        : MovieHostDialog(103), m_movieId(movieId)
    {
        m_minWidth = minimum.width();
        m_minHeight = minimum.height();
    }
    bool loaded = false;
    int rightPresses = 0;

protected:
    bool OnInitDialog() override
    {
        if (m_flash.IsBound())
            connect(m_flash.control(), &flash::Control::FSCommand, this,
                    &MovieHostDialog::OnCloseCommand);
        if (m_movieId)
            loaded = LoadMovie(m_movieId);
        return true;
    }
    void OnRButtonDown(const QPoint&) override { ++rightPresses; }

private:
    int m_movieId;
};
