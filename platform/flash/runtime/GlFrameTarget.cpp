#include "GlFrameTarget.h"

#include <QOpenGLFunctions>

namespace flash {

std::unique_ptr<GlFrameTarget> GlFrameTarget::Create(QOpenGLContext* share)
{
    if (!share)
        return nullptr;
    std::unique_ptr<GlFrameTarget> target(new GlFrameTarget);
    target->m_context.setFormat(share->format());
    target->m_context.setShareContext(share);
    if (!target->m_context.create() || !target->m_context.shareContext())
        return nullptr;
    target->m_surface.setFormat(target->m_context.format());
    target->m_surface.create();
    if (!target->m_surface.isValid())
        return nullptr;
    return target;
}

GlFrameTarget::~GlFrameTarget()
{
    if (m_framebuffer) {
        Current current(*this);
        m_framebuffer.reset();
    }
}

GlFrameTarget::Current::Current(GlFrameTarget& target)
    : m_previous(QOpenGLContext::currentContext()),
      m_previousSurface(m_previous ? m_previous->surface() : nullptr),
      m_ok(target.m_context.makeCurrent(&target.m_surface))
{
}

GlFrameTarget::Current::~Current()
{
    if (m_previous && m_previousSurface)
        m_previous->makeCurrent(m_previousSurface);
    else if (QOpenGLContext* current = QOpenGLContext::currentContext())
        current->doneCurrent();
}

QOpenGLFramebufferObject* GlFrameTarget::framebuffer(QSize size)
{
    if (!m_framebuffer || m_framebuffer->size() != size)
        m_framebuffer = std::make_unique<QOpenGLFramebufferObject>(size);
    return m_framebuffer.get();
}

void GlFrameTarget::finish()
{
    m_context.functions()->glFinish();
}

} // namespace flash
