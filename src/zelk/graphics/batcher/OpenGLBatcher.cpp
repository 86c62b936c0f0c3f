/*
 * Collects 2D primitives in two client-side arrays and draws them with one indexed call when state
 * changes, room runs out or a caller flushes. Members mirror the GL state (textures, framebuffer,
 * blending, scissor box, program), and the setters compare against them to skip needless calls. A
 * real change flushes first, because the pending primitives belong to the old state. The program
 * follows from texturing, texture kind and colour key unless a custom one is in force. GL code
 * elsewhere that touches this state must put it back, or the mirror goes stale.
 */
#include "zelk/graphics/batcher/OpenGLBatcher.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "zelk/graphics/batcher/OpenGL.h"
#include "zelk/graphics/batcher/ShaderLibrary.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"

namespace Zelk {

// Static, so the scale outlives a batcher that OpenGL::Init replaces. SetScale writes both,
// keeping the second the reciprocal of the first.
float OpenGLBatcher::s_renderScale = 1.0f;
float OpenGLBatcher::s_invRenderScale = 1.0f;

namespace {

// Truncates rather than rounds, so 0.5 gives 127. The negated test sends NaN to 0 together with
// the negatives.
uint8_t ToByte(float c)
{
    float v = c * 255.0f;
    if (!(v > 0.0f)) return 0;
    if (v > 255.0f) return 255;
    return static_cast<uint8_t>(v);
}

struct ProgramSources {
    const NarrowString* vertex;
    const NarrowString* fragment;
    bool composite;
};

} // namespace

OpenGLBatcher::OpenGLBatcher()
    : m_vertexArray(new Vertex[MAX_VERTICES]), m_indexArray(new uint16_t[MAX_INDICES]),
      m_vertexCount(0), m_boundTexture(0), m_boundAlphaTexture(0), m_boundFramebuffer(0), m_blendMode(BLEND_NORMAL),
      m_blendingOn(false), m_compositeBound(false), m_colorKeyOn(false), m_alphaTextureBound(false),
      m_colorKey{ 0.0f, 0.0f, 0.0f }, m_clearColor{ 0, 0, 0, 0 }, m_scissorBox{ 0, 0, 0, 0 },
      m_targetHeight(0), m_targetWidth(0), m_texturing(false), m_lineMode(false),
      m_shadersAvailable(OpenGL::GetCaps().glsl), m_currentProgram(nullptr), m_overrideOn(false),
      m_programInUse(0), m_viewportWidth(0), m_viewportHeight(0), m_viewportScale(1.0f)
{
    m_vertexWrite = m_vertexArray;
    m_indexWrite = m_indexArray;

    if (m_shadersAvailable) {
        // Rows are stored by position and fetched by the PROGRAM_ constants, so their order must
        // match those constants.
        const ProgramSources sources[PROGRAM_COUNT] = {
            { &ShaderLibrary::ColorKeyVertex, &ShaderLibrary::ColorKeyFragment, false },
            { &ShaderLibrary::TexturingCommonVertex, &ShaderLibrary::TexturingFragment, false },
            { &ShaderLibrary::TexturingCommonVertex, &ShaderLibrary::CompositeTexturingFragment, true },
            { &ShaderLibrary::TexturingCommonVertex, &ShaderLibrary::AlphaTexturingFragment, false },
            { &ShaderLibrary::SolidVertex, &ShaderLibrary::SolidFragment, false },
            { &ShaderLibrary::DebugVertex, &ShaderLibrary::DebugFragment, false },
        };
        for (int i = 0; i < PROGRAM_COUNT; ++i) {
            m_programs[i] = new OpenGLShader(sources[i].composite);
            m_programs[i]->SetSources(*sources[i].vertex, *sources[i].fragment);
        }
        OpenGLShader* texturing = m_programs[PROGRAM_TEXTURING].Get();
        texturing->Use();
        m_currentProgram = texturing;
        // The GL name is remembered beside the object, so that a program rebuilt under a new name
        // is noticed later.
        m_programInUse = texturing->GetProgram();
    }

    const char* base = reinterpret_cast<const char*>(m_vertexArray);
    // With no buffer bound, the pointers below are plain memory addresses; with one bound, GL
    // would read them as offsets into it. They are set just this once, so m_vertexArray must keep
    // its address for the batcher's whole life.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base + offsetof(Vertex, x));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base + offsetof(Vertex, u));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), base + offsetof(Vertex, r));

    // m_texturing was initialised to false, so this call is not skipped as unchanged.
    SetTexturing(true);
}

// Pending primitives are dropped, not drawn. The GL context must still be current.
OpenGLBatcher::~OpenGLBatcher()
{
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    delete[] m_vertexArray;
    delete[] m_indexArray;
    for (SmartPtr<OpenGLShader>& program : m_programs) program = nullptr;
}

OpenGLShader* OpenGLBatcher::TexturedProgram() const
{
    if (m_alphaTextureBound) return m_programs[PROGRAM_ALPHA_TEXTURING].Get();
    if (m_compositeBound) return m_programs[PROGRAM_COMPOSITE].Get();
    return m_programs[PROGRAM_TEXTURING].Get();
}

// A colour key takes precedence over the program that the bound texture would choose.
OpenGLShader* OpenGLBatcher::StateProgram() const
{
    if (m_colorKeyOn) return m_programs[PROGRAM_COLOR_KEY].Get();
    return m_texturing ? TexturedProgram() : m_programs[PROGRAM_SOLID].Get();
}

// Does not flush; callers do so first, or pending primitives would be drawn with the new program.
void OpenGLBatcher::SelectProgram(OpenGLShader* program)
{
    if (!program) return;
    // The same object can carry a new GL name after a rebuild, so object and name must both match
    // before the switch is skipped.
    if (program == m_currentProgram && program->GetProgram() == m_programInUse && m_programInUse != 0)
        return;
    program->Use();
    // The "screen" uniform belongs to a program, so a newly selected one needs it sent. Width 0
    // means that no target is set yet; SetRenderTarget sends it then.
    if (m_targetWidth != 0) SetViewport(m_targetWidth, m_targetHeight, m_boundFramebuffer, program);
    m_currentProgram = program;
    m_programInUse = program->GetProgram();
}

void OpenGLBatcher::SetViewport(int width, int height, uint32_t fb, OpenGLShader* program)
{
    float s = s_renderScale;
    if (IsDisplayFramebuffer(fb)) {
        // Scales target coordinates to GL's clip range, which is 2 wide: a display of 800 pixels
        // at scale 2 gives 2 / 1600 = 0.00125, so 1600 logical units fill it. The y factor is
        // negative because GL counts window rows from the bottom; texture targets keep it positive
        // and ignore the scale.
        if (program) program->SetUniform3f("screen", 2.0f / (s * width), -2.0f / (s * height), -1.0f);
        // Returns only after the uniform is sent: the viewport belongs to the context, the uniform
        // to the program.
        if (width == m_viewportWidth && height == m_viewportHeight && s == m_viewportScale) return;
    } else {
        if (program) program->SetUniform3f("screen", 2.0f / width, 2.0f / height, 1.0f);
    }
    m_viewportWidth = width;
    m_viewportHeight = height;
    m_viewportScale = s;
    glViewport(0, 0, width, height);
}

void OpenGLBatcher::UpdateBlending(bool needed)
{
    if (needed == m_blendingOn) return;
    // The pending primitives were collected under the old blending state and must be drawn with
    // it.
    Flush();
    if (needed) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    m_blendingOn = needed;
}

// Uploads a surface's texture, or both halves of a composite, before it is first drawn. True when
// at least one upload took place.
bool OpenGLBatcher::UploadAhead(const Surface* surface)
{
    if (!surface || !dynamic_cast<OpenGLBatcher*>(g_batcher.Get())) return false;
    PixelData* data = surface->GetPixelData();
    if (!data) return false;
    PixelDataGL* parts[2] = {nullptr, nullptr};
    if (data->m_kind == PIXELDATA_GL) {
        parts[0] = static_cast<PixelDataGL*>(data);
    } else if (data->m_kind == PIXELDATA_COMPOSITE) {
        PixelDataComposite* composite = static_cast<PixelDataComposite*>(data);
        parts[0] = composite->GetColorPart();
        parts[1] = composite->GetAlphaPart();
    }
    // The upload changes the texture binding behind the mirror's back. Restoring it keeps
    // m_boundTexture true and lets the pending batch sample the right texture without a flush.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    bool uploaded = false;
    for (PixelDataGL* part : parts) {
        if (!part || part->IsUploaded()) continue;
        part->Upload(surface->m_flags);
        uploaded = true;
    }
    if (uploaded) glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return uploaded;
}

void OpenGLBatcher::SetTexture(PixelData* texture, uint32_t flags, uint8_t alpha)
{
    if (!texture) return;
    texture->MarkUsed();
    if (texture->m_kind == PIXELDATA_GL) {
        PixelDataGL* gl = static_cast<PixelDataGL*>(texture);
        // The upload test forces this branch even when the names compare equal.
        if (m_boundTexture != gl->GetTextureName() || !gl->IsUploaded()) {
            Flush();
            m_compositeBound = false;
            m_boundAlphaTexture = 0;
            // No bind follows the Upload branch, so this relies on Upload leaving the texture
            // bound.
            if (gl->IsUploaded()) glBindTexture(GL_TEXTURE_2D, gl->GetTextureName());
            else gl->Upload(flags);
            // Tracked even while the colour key holds its program, so that
            // switching the key off later picks the right one.
            m_alphaTextureBound = gl->m_format == A8;
            // While a colour key, solid drawing or a custom program is in force, the program
            // stays; StateProgram works out the right one later from the flags.
            if (!m_colorKeyOn && m_texturing && !m_overrideOn) SelectProgram(TexturedProgram());
            // Read after the upload, which may have given the texture its name.
            m_boundTexture = gl->GetTextureName();
        }
    } else if (texture->m_kind == PIXELDATA_COMPOSITE) {
        PixelDataComposite* composite = static_cast<PixelDataComposite*>(texture);
        PixelDataGL* color = composite->GetColorPart();
        PixelDataGL* alphaPart = composite->GetAlphaPart();
        // Both halves are needed; with one missing, the previous texture stays bound.
        if (!color || !alphaPart) return;
        if (m_boundTexture != color->GetTextureName() || !color->IsUploaded() || !alphaPart->IsUploaded()) {
            Flush();
            if (!color->IsUploaded()) color->Upload(flags);
            if (!alphaPart->IsUploaded()) alphaPart->Upload(flags);
            // Alpha goes to unit 0 and colour to unit 1. Unit 0 is made active again because the
            // other binds in this class do not choose a unit.
            glBindTexture(GL_TEXTURE_2D, alphaPart->GetTextureName());
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, color->GetTextureName());
            glActiveTexture(GL_TEXTURE0);
            SelectProgram(m_programs[PROGRAM_COMPOSITE].Get());
            m_alphaTextureBound = false;
            m_compositeBound = true;
            // The composite program displaces the colour key program, so a caller that wants the
            // key must enable it again.
            m_colorKeyOn = false;
            m_boundTexture = color->GetTextureName();
            m_boundAlphaTexture = alphaPart->GetTextureName();
        }
    } else {
        return;
    }
    // An opaque texture at alpha 255 in normal mode is drawn without blending; any one of the
    // three conditions turns it on.
    UpdateBlending(texture->HasAlpha() || alpha != 255 || m_blendMode == BLEND_ADDITIVE);
}

void OpenGLBatcher::SetAlpha(uint8_t alpha)
{
    UpdateBlending(alpha != 255 || m_blendMode == BLEND_ADDITIVE);
}

void OpenGLBatcher::SetBlendMode(int mode)
{
    if (mode == m_blendMode) return;
    Flush();
    if (mode == BLEND_NORMAL) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else if (mode == BLEND_ADDITIVE) {
        // Additive drawing needs blending even for opaque sources. After a return to normal mode
        // it stays on until SetTexture or SetAlpha decides afresh.
        if (!m_blendingOn) {
            glEnable(GL_BLEND);
            m_blendingOn = true;
        }
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    m_blendMode = mode;
}

void OpenGLBatcher::SetColorKey(bool enable, float r, float g, float b)
{
    if (m_overrideOn || !m_shadersAvailable) return;
    // The key colour matters only when enabling; switching off a key that is already off returns
    // here whatever colour is passed.
    if (enable == m_colorKeyOn
        && (!enable || (r == m_colorKey[0] && g == m_colorKey[1] && b == m_colorKey[2])))
        return;
    Flush();
    m_colorKeyOn = enable;
    if (enable) {
        OpenGLShader* keyProgram = m_programs[PROGRAM_COLOR_KEY].Get();
        SelectProgram(keyProgram);
        // Sent after the program is selected, since a GL uniform call acts on the program in use.
        keyProgram->SetUniform3f("key", r, g, b);
        m_compositeBound = false;
        m_colorKey[0] = r;
        m_colorKey[1] = g;
        m_colorKey[2] = b;
    } else if (m_texturing) {
        SelectProgram(TexturedProgram());
    }
}

void OpenGLBatcher::SetScissor(const Rect* rect)
{
    if (!rect) return;
    Rect box = *rect;
    if (IsDisplayFramebuffer(m_boundFramebuffer)) {
        // Display units are window pixels times the render scale; the scissor
        // wants window pixels, counted from the bottom row. An edge falls on
        // the first pixel whose centre lies inside, so scale 1 is exact.
        const double s = s_renderScale;
        // Clamped before the cast, because converting a double outside the int32 range is
        // undefined.
        auto pixels = [](double value) {
            return static_cast<int32_t>(std::min(std::max(value, -2147483648.0), 2147483647.0));
        };
        auto edge = [s](double units) { return std::ceil(units / s - 0.5); };
        // Widened to double before the addition, so a large x plus width cannot overflow. For
        // example, at scale 2 with target height 600, {10, 20, 101, 50} has edges 5 and 55 across,
        // 10 and 35 down, and becomes {5, 565, 50, 25}.
        const double left = edge(box.x), right = edge(static_cast<double>(box.x) + box.width);
        const double top = edge(box.y), bottom = edge(static_cast<double>(box.y) + box.height);
        box = Rect{ pixels(left), pixels(m_targetHeight - bottom), pixels(right - left), pixels(bottom - top) };
    }
    // Compared after conversion, in GL units: the same rectangle can need a new box once the scale
    // or the target has changed.
    if (box == m_scissorBox) return;
    Flush();
    glScissor(box.x, box.y, box.width, box.height);
    m_scissorBox = box;
}

void OpenGLBatcher::SetTexturing(bool textured)
{
    if (textured == m_texturing) return;
    Flush();
    m_texturing = textured;
    // The flag above is recorded even under a custom program, so that SetCustomShader(nullptr) can
    // pick the matching one.
    if (m_overrideOn || !m_shadersAvailable) return;
    // Textured drawing keeps a colour key that is on; solid drawing never samples.
    if (!textured) SelectProgram(m_programs[PROGRAM_SOLID].Get());
    else SelectProgram(StateProgram());
}

void OpenGLBatcher::SetLineMode(bool lines)
{
    if (lines == m_lineMode) return;
    // Flush reads m_lineMode, so it has to run before the mode changes.
    Flush();
    m_lineMode = lines;
}

void OpenGLBatcher::SetRenderTarget(PixelData* target, uint32_t flags)
{
    if (!target || target->m_kind != PIXELDATA_GL) return;
    PixelDataGL* t = static_cast<PixelDataGL*>(target);
    t->MarkUsed();
    // The size is compared too: a target can keep its framebuffer name and still change its
    // dimensions, which calls for a new viewport.
    if (m_boundFramebuffer == t->GetFramebufferName() && t->IsUploaded()
        && m_targetWidth == t->m_width && m_targetHeight == t->m_height) {
        m_renderTarget = target;
        return;
    }
    Flush();
    if (!t->IsUploaded()) {
        t->Upload(flags);
        glBindTexture(GL_TEXTURE_2D, m_boundTexture);
    }
    bool fbChanged = t->GetFramebufferName() != m_boundFramebuffer;
    if (fbChanged) {
        // A texture gets its framebuffer the first time it becomes a target and keeps the name for
        // later switches.
        if (t->GetFramebufferName() == PixelDataGL::invalid_fbo) {
            GLuint fbo = 0;
            glGenFramebuffers(1, &fbo);
            t->SetFramebufferName(fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   t->GetTextureName(), 0);
            m_boundFramebuffer = fbo;
            // A new target starts opaque black all over, whatever scissor box
            // the previous target left in force.
            glDisable(GL_SCISSOR_TEST);
            Clear(0.0f, 0.0f, 0.0f, 1.0f);
            glEnable(GL_SCISSOR_TEST);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, t->GetFramebufferName());
            m_boundFramebuffer = t->GetFramebufferName();
        }
    }
    if (fbChanged || m_targetWidth != t->m_width || m_targetHeight != t->m_height) {
        // A changed GL name means the program was rebuilt; it must be in use again before
        // SetViewport sends its uniform.
        if (m_currentProgram && m_currentProgram->GetProgram() != m_programInUse) {
            m_currentProgram->Use();
            m_programInUse = m_currentProgram->GetProgram();
        }
        SetViewport(t->m_width, t->m_height, m_boundFramebuffer, m_currentProgram);
    }
    // SetScissor flips display rectangles with this height, so the target has to be set before the
    // scissor.
    m_targetHeight = t->m_height;
    m_targetWidth = t->m_width;
    m_renderTarget = target;
}

// Only rewinds the write positions; the array contents stay and are overwritten by the next batch.
void OpenGLBatcher::Discard()
{
    m_vertexCount = 0;
    m_vertexWrite = m_vertexArray;
    m_indexWrite = m_indexArray;
}

void OpenGLBatcher::Flush()
{
    if (m_vertexCount == 0) return;
    // Can be 0 with vertices pending: a lone AddVertex produces no index pair, and there is
    // nothing to draw.
    GLsizei indices = static_cast<GLsizei>(m_indexWrite - m_indexArray);
    if (indices > 0)
        glDrawElements(m_lineMode ? GL_LINES : GL_TRIANGLES, indices, GL_UNSIGNED_SHORT, m_indexArray);
    Discard();
}

void OpenGLBatcher::Invalidate(PixelData* data)
{
    if (!data || data->m_kind != PIXELDATA_GL) return;
    PixelDataGL* gl = static_cast<PixelDataGL*>(data);
    // When data is the current target its pending drawing is worthless and is dropped. When it is
    // a bound texture the batch is drawn now, while the texture still exists.
    if (gl->GetFramebufferName() == m_boundFramebuffer) {
        Discard();
    } else if (gl->GetTextureName() != 0 &&
               (gl->GetTextureName() == m_boundTexture || gl->GetTextureName() == m_boundAlphaTexture)) {
        // Either half of a bound composite: the pending batch samples both.
        Flush();
        // Deleting a bound texture unbinds it.
        m_boundTexture = 0;
        m_boundAlphaTexture = 0;
    }
    // m_renderTarget is a raw pointer and would dangle once data is gone.
    if (m_renderTarget == data) m_renderTarget = nullptr;
}

void OpenGLBatcher::Clear(float r, float g, float b, float a)
{
    Discard();
    uint8_t bytes[4] = { ToByte(r), ToByte(g), ToByte(b), ToByte(a) };
    // Compared as bytes, so two colours that truncate to the same bytes keep the earlier
    // glClearColor: 0.5 and 0.501 both give 127.
    if (memcmp(bytes, m_clearColor, 4) != 0) {
        memcpy(m_clearColor, bytes, 4);
        glClearColor(r, g, b, a);
    }
    glClear(GL_COLOR_BUFFER_BIT);
}

// Filling the arrays exactly is allowed. For quads the index limit comes first: 2730 quads use
// 16380 indices but just 10920 vertices, and the next quad flushes. With at most 16384 vertices in
// a batch, 16-bit indices suffice.
void OpenGLBatcher::MakeRoom(int vertexCount, int indexCount)
{
    if (m_vertexCount + vertexCount > MAX_VERTICES || GetPendingIndexCount() + indexCount > MAX_INDICES)
        Flush();
}

// Builds a connected line, so it expects line mode: three vertices in an empty batch give the
// pairs (1, 0) and (2, 1). The first vertex of a batch has nothing to join and adds no indices.
void OpenGLBatcher::AddVertex(const Vertex* v)
{
    MakeRoom(1, 2);
    *m_vertexWrite++ = *v;
    if (m_vertexCount > 0) {
        *m_indexWrite++ = m_vertexCount;
        *m_indexWrite++ = static_cast<uint16_t>(m_vertexCount - 1);
    }
    ++m_vertexCount;
}

// Adds one index pair, which Flush draws as a line only while line mode is on.
void OpenGLBatcher::AddLine(const Vertex* a, const Vertex* b)
{
    MakeRoom(2, 2);
    // Read after MakeRoom, since a flush there sets the count back to 0.
    uint16_t n = m_vertexCount;
    m_vertexWrite[0] = *a;
    m_vertexWrite[1] = *b;
    m_vertexWrite += 2;
    m_indexWrite[0] = n;
    m_indexWrite[1] = static_cast<uint16_t>(n + 1);
    m_indexWrite += 2;
    m_vertexCount = static_cast<uint16_t>(n + 2);
}

void OpenGLBatcher::AddTriangle(const Vertex* a, const Vertex* b, const Vertex* c)
{
    // The three indices form one triangle only while line mode is off.
    MakeRoom(3, 3);
    uint16_t n = m_vertexCount;
    m_vertexWrite[0] = *a;
    m_vertexWrite[1] = *b;
    m_vertexWrite[2] = *c;
    m_vertexWrite += 3;
    m_indexWrite[0] = n;
    m_indexWrite[1] = static_cast<uint16_t>(n + 1);
    m_indexWrite[2] = static_cast<uint16_t>(n + 2);
    m_indexWrite += 3;
    m_vertexCount = static_cast<uint16_t>(n + 3);
}

void OpenGLBatcher::AddQuad(const Vertex* a, const Vertex* b, const Vertex* c, const Vertex* d)
{
    MakeRoom(4, 6);
    uint16_t n = m_vertexCount;
    m_vertexWrite[0] = *a;
    m_vertexWrite[1] = *b;
    m_vertexWrite[2] = *c;
    m_vertexWrite[3] = *d;
    m_vertexWrite += 4;
    // The two triangles share the a to c diagonal: with 8 vertices pending, the indices are 8, 9,
    // 10 and 8, 10, 11.
    m_indexWrite[0] = n;
    m_indexWrite[1] = static_cast<uint16_t>(n + 1);
    m_indexWrite[2] = static_cast<uint16_t>(n + 2);
    m_indexWrite[3] = n;
    m_indexWrite[4] = static_cast<uint16_t>(n + 2);
    m_indexWrite[5] = static_cast<uint16_t>(n + 3);
    m_indexWrite += 6;
    m_vertexCount = static_cast<uint16_t>(n + 4);
}

Batcher::Reservation OpenGLBatcher::Reserve(int vertexCount, int indexCount)
{
    Reservation none = { nullptr, nullptr, 0 };
    // Requests that could not fit even an empty batch are refused, so callers must check for null
    // pointers.
    if (vertexCount < 0 || indexCount < 0 || vertexCount > MAX_VERTICES || indexCount > MAX_INDICES)
        return none;
    // Stricter than MakeRoom: reaching a limit exactly flushes as well. A request of full size
    // still fits, because the batch is empty afterwards.
    if (GetPendingIndexCount() + indexCount >= MAX_INDICES || m_vertexCount + vertexCount >= MAX_VERTICES)
        Flush();
    Reservation r = { m_vertexWrite, m_indexWrite, m_vertexCount };
    // The room counts as used from here on, so the caller must fill every vertex and index it
    // asked for, or leftovers of an earlier batch are drawn. Indices must have baseIndex added:
    // vertex 2 of a reservation with base 40 is 42.
    m_vertexWrite += vertexCount;
    m_indexWrite += indexCount;
    m_vertexCount = static_cast<uint16_t>(m_vertexCount + vertexCount);
    return r;
}

bool OpenGLBatcher::SetScale(float scale)
{
    // Refuses zero, negatives, NaN and infinity, since the scale is used as a divisor.
    if (!(scale > 0.0f) || !std::isfinite(scale)) return false;
    s_renderScale = scale;
    s_invRenderScale = 1.0f / scale;
    // The "screen" factors contain the scale, so the current program needs them again at once.
    if (m_targetWidth != 0) SetViewport(m_targetWidth, m_targetHeight, m_boundFramebuffer, m_currentProgram);
    return true;
}

void OpenGLBatcher::SetCustomShader(OpenGLShader* program)
{
    if (program) {
        // Pending primitives are drawn with the program they were collected for before the
        // caller's program takes over.
        Flush();
        m_overrideOn = true;
        if (program != m_currentProgram || program->GetProgram() != m_programInUse || m_programInUse == 0) {
            program->Use();
            if (m_targetWidth != 0) SetViewport(m_targetWidth, m_targetHeight, m_boundFramebuffer, program);
            m_currentProgram = program;
            m_programInUse = program->GetProgram();
        }
        return;
    }
    // Without a custom program a null call costs nothing and leaves the batch intact, so drawing
    // code can make it before each operation.
    if (!m_overrideOn) return;
    Flush();
    m_overrideOn = false;
    // Chosen from the flags that the setters kept up to date while the custom program was active.
    SelectProgram(StateProgram());
}

} // namespace Zelk
