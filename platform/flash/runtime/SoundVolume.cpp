#include "SoundVolume.h"

#include "MovieContext.h"

#include <algorithm>

namespace flash {

double SoundVolume::volume() const
{
    return m_context ? m_context->volume() : m_pending;
}

void SoundVolume::setVolume(double volume)
{
    if (m_context) {
        m_context->setVolume(volume);
        return;
    }
    volume = std::clamp(volume, 0.0, 100.0);
    if (volume != m_pending) {
        m_pending = volume;
        emit volumeChanged();
    }
}

void SoundVolume::classBegin()
{
    // The volume belongs to the movie, so every Sound of it shares one value.
    m_context = MovieContext::of(this);
    if (m_context)
        connect(m_context, &MovieContext::volumeChanged, this, &SoundVolume::volumeChanged);
}

} // namespace flash
