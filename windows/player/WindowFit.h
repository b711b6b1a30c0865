// Where a zoomed player window goes: the size the movie asked for, around
// the old centre, made to fit the screen's available area.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The rectangle for a window of `requested` size centred on `centre`. A
// window larger than `available` is scaled down to the largest size that
// fits, the picture inside keeping its shape (`chrome` is what the window
// adds around the picture: side margins, caption and play-tools bars); it is
// then raised to `minimum` and moved so that all of it lies within
// `available` (its top-left corner when even the minimum is too large).
QRect FitZoomRect(QSize requested, QSize chrome, QSize minimum, QPoint centre, QRect available);
