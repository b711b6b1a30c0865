// The drawing half of MpvPlayer: its render context, and frames drawn into
// memory or into OpenGL textures, or skipped when nobody shows them.
#include "MpvPlayer.h"

#include "FrameImage.h"
#include "GlFrameTarget.h"
#include "MpvNames.h"

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

#include <QLoggingCategory>

namespace flash {

Q_LOGGING_CATEGORY(lcPlayback, "uzeraz.runtime.playback", QtWarningMsg)

namespace {

void* GetProcAddress(void* context, const char* name)
{
    return reinterpret_cast<void*>(static_cast<QOpenGLContext*>(context)->getProcAddress(name));
}

} // namespace

bool MpvPlayer::createRenderContext(QOpenGLContext* sceneGraphContext)
{
    m_gl = GlFrameTarget::Create(sceneGraphContext);
    if (m_gl) {
        GlFrameTarget::Current current(*m_gl);
        mpv_opengl_init_params init{&GetProcAddress, m_gl->context()};
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &init},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (current.ok() && mpv_render_context_create(&m_render, m_mpv, params) >= 0) {
            qCDebug(lcPlayback) << "rendering with OpenGL";
            return true;
        }
        m_render = nullptr;
        m_gl.reset();
    }
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_render, m_mpv, params) < 0) {
        m_render = nullptr;
        return false;
    }
    qCDebug(lcPlayback) << "rendering in software";
    return true;
}

void MpvPlayer::processUpdate()
{
    m_updatePosted = false;
    if (!m_render)
        return;
    if (!(mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME))
        return;
    m_frameTaken = false;
    emit frameReady();
    if (!m_frameTaken)
        skipFrame();
}

void MpvPlayer::skipFrame()
{
    // Nobody shows this frame: let the engine move on without drawing it.
    int skip = 1;
    int block = 0;
    if (m_gl) {
        GlFrameTarget::Current current(*m_gl);
        QOpenGLFramebufferObject* target = m_gl->framebuffer(QSize(16, 16));
        mpv_opengl_fbo fbo{static_cast<int>(target->handle()), 16, 16, 0};
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
            {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (current.ok())
            mpv_render_context_render(m_render, params);
        return;
    }
    if (m_skipTarget.isNull())
        m_skipTarget = NewFrameImage(QSize(16, 16));
    int size[2] = {m_skipTarget.width(), m_skipTarget.height()};
    size_t stride = static_cast<size_t>(m_skipTarget.bytesPerLine());
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>(mpvname::kSoftwareFormat)},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, m_skipTarget.bits()},
        {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_render, params);
}

unsigned MpvPlayer::renderTexture(QSize size)
{
    if (!m_render || !m_gl || size.isEmpty())
        return 0;
    m_frameTaken = true;
    GlFrameTarget::Current current(*m_gl);
    if (!current.ok())
        return 0;
    QOpenGLFramebufferObject* target = m_gl->framebuffer(size);
    mpv_opengl_fbo fbo{static_cast<int>(target->handle()), size.width(), size.height(), 0};
    // The texture's first row is the picture's top, as for uploaded images.
    int flip = 0;
    int block = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flip},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_render(m_render, params) < 0)
        return 0;
    m_gl->finish();
    return target->texture();
}

bool MpvPlayer::render(QImage& target)
{
    if (!m_render || m_gl || target.isNull())
        return false;
    m_frameTaken = true;
    int block = 0;
    int size[2] = {target.width(), target.height()};
    size_t stride = static_cast<size_t>(target.bytesPerLine());
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>(mpvname::kSoftwareFormat)},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, target.bits()},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    return mpv_render_context_render(m_render, params) >= 0;
}

} // namespace flash
