#include "zelk/graphics/doruvori/DoruvoriSurface.h"

#include <GLES2/gl2.h>

#include "platform/GlSurface.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/batcher/OpenGL.h"

namespace Zelk {

DoruvoriSurface* DoruvoriSurface::Create(Platform::Window* window, bool color32)
{
    Platform::GlSurface* gl = Platform::GlSurface::Create(window, color32);
    if (!gl) return nullptr;
    return new DoruvoriSurface(gl);
}

DoruvoriSurface::DoruvoriSurface(Platform::GlSurface* gl) : m_gl(gl)
{
    m_flags = 0;
    m_alpha = 255;
    TakeSize();
    OpenGL::Init();
    glEnable(GL_SCISSOR_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

DoruvoriSurface::~DoruvoriSurface()
{
    // GL objects go while their context is still current.
    m_gl->MakeCurrent();
    OpenGL::Shutdown();
    delete m_gl;
}

void DoruvoriSurface::TakeSize()
{
    m_width = m_gl->GetWidth();
    m_height = m_gl->GetHeight();
    m_clipRect = Rect{0, 0, m_width, m_height};
}

bool DoruvoriSurface::Begin()
{
    // Another display surface may have been made current since the last frame.
    m_gl->MakeCurrent();
    glViewport(0, 0, m_width, m_height);
    glScissor(0, 0, m_width, m_height);
    return true;
}

void DoruvoriSurface::End()
{
    if (g_batcher) g_batcher->Flush();
    m_gl->SwapBuffers();
}

bool DoruvoriSurface::Rebuild()
{
    if (!m_gl->Rebuild()) return false;
    TakeSize();
    return true;
}

} // namespace Zelk
