// The frameless window that every movie lives in: it loads its movie from a
// temporary file it owns, lets the movie decide where it is dragged or
// resized, and tells the movie when it becomes active.
//
// A derived window overrides OnInitDialog, which runs once, just before the
// window is first shown, with the control already bound; it calls LoadMovie
// with its movie id.
#pragma once

#include "host/CShockwaveflash1.h"
#include "host/MovieFiles.h"
#include "res/MovieContract.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <string>

// Wayland lets no window place itself, or stay above the others: moves and
// resizes go to the compositor, which also sizes the window as it sees fit.
bool SystemPlacesWindows();

class MovieHostDialog : public QDialog
{
    Q_OBJECT
public:
    MovieHostDialog(int templateId, QWidget* parent = nullptr);
    ~MovieHostDialog() override;

    // Writes the embedded movie to a new temporary file, plays it and takes
    // its declared size. False when the movie is missing or cannot be written
    // (the latter after the file-error box).
    bool LoadMovie(int movieId);

    // The movie-command handler of the About and Information windows.
    void OnCloseCommand(const std::string& command, const std::string& args);

    void setVisible(bool visible) override;

    CShockwaveflash1& flash() { return m_flash; }
    const std::string& tempMoviePath() const { return m_tempMoviePath; }
    int dragMode() const { return m_dragMode; }

protected:
    // A failing control call in here is reported and the window opens all
    // the same, empty if need be: an empty window can still be closed.
    virtual bool OnInitDialog() { return true; }
    // Whether LoadMovie handed the control its movie.
    bool HasMovie() const { return m_hasMovie; }

    // point is in the window's coordinates, screenPoint the same on the screen.
    virtual void OnLButtonDown(const QPoint& point, const QPoint& screenPoint);
    virtual void OnMouseMove(const QPoint& point, const QPoint& screenPoint);
    virtual void OnLButtonUp(const QPoint& point, const QPoint& screenPoint);
    // Right presses and drops on the movie reach these; by default nothing.
    virtual void OnRButtonDown(const QPoint& point) { (void)point; }
    virtual void OnNcActivate(bool active);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

    int m_minWidth = 0;
    int m_minHeight = 0;
    CShockwaveflash1 m_flash;
    std::string m_tempMoviePath;
    int m_dragMode = contract::kDragNone; // ptInRect's answer to the press
    QPoint m_dragStartPoint;
    QRect m_dragStartRect;

private:
    bool m_initialized = false;
    bool m_hasMovie = false;
    // Held open, and locked, while the window lives: the lock tells a later
    // start that the file is in use and not left behind by a dead process.
    host::UniqueFd m_tempMovieFile;
};
