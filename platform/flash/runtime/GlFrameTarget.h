// Where libmpv draws when the scene graph is OpenGL: a context of our own that
// shares textures with the scene graph's, so the engine never disturbs the
// scene graph's GL state, and a framebuffer whose texture the Video shows.
#pragma once

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSize>

#include <memory>

namespace flash {

class GlFrameTarget
{
public:
    // Null when no context sharing with share can be made.
    static std::unique_ptr<GlFrameTarget> Create(QOpenGLContext* share);
    ~GlFrameTarget();

    QOpenGLContext* context() { return &m_context; }

    // Makes our context current for the lifetime of the guard and puts back
    // whatever was current before.
    class Current
    {
    public:
        explicit Current(GlFrameTarget& target);
        ~Current();
        bool ok() const { return m_ok; }

    private:
        QOpenGLContext* m_previous;
        QSurface* m_previousSurface;
        bool m_ok;
    };

    // A framebuffer of that size (kept while the size stays); our context
    // must be current.
    QOpenGLFramebufferObject* framebuffer(QSize size);
    // Waits until what was drawn is complete, so the other context may show it.
    void finish();

private:
    GlFrameTarget() = default;

    QOpenGLContext m_context;
    QOffscreenSurface m_surface;
    std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;
};

} // namespace flash
