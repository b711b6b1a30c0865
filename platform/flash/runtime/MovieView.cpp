#include "MovieView.h"

namespace flash {

MovieView::~MovieView()
{
    emit aboutToBeDestroyed();
}

} // namespace flash
