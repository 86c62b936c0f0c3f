/*
 * Records batching instead of drawing: state calls are logged as text, and each flushed batch is
 * stored as a copy of its state, vertices and indices. A state setter that brings a real change
 * first flushes, so pending geometry is stored under the state it was added with. The Add methods
 * and Reserve append to two fixed arrays, which Flush copies out and starts again from the front.
 * The Add methods leave no log line of their own.
 */
#include "zelk/graphics/batcher/RecordingBatcher.h"

#include <sstream>

#include "zelk/graphics/pixeldata/PixelData.h"

namespace Zelk {

namespace {

// Joins the name and its arguments with spaces. The unary plus promotes uint8_t and bool to int,
// so an alpha of 65 is written as "65" and not as the character "A".
template <class... Args>
std::string Line(const char* name, Args... args)
{
    std::ostringstream out;
    out << name;
    ((out << ' ' << +args), ...);
    return out.str();
}

} // namespace

RecordingBatcher::RecordingBatcher()
    : m_vertices(new Vertex[MAX_VERTICES]), m_indices(new uint16_t[MAX_INDICES]),
      m_vertexCount(0), m_indexCount(0), m_scale(1.0f)
{
}

RecordingBatcher::~RecordingBatcher()
{
    delete[] m_vertices;
    delete[] m_indices;
}

// Has to run before m_state is touched, because Flush copies m_state into the batch.
void RecordingBatcher::Change() { Flush(); }

void RecordingBatcher::SetTexture(PixelData* texture, uint32_t flags, uint8_t alpha)
{
    Log(Line("SetTexture", flags, alpha));
    // Logging and marking come before the comparison, so a repeated call that changes nothing
    // still does both.
    if (texture) texture->MarkUsed();
    if (texture == m_state.texture && flags == m_state.textureFlags && alpha == m_state.textureAlpha) return;
    Change();
    m_state.texture = texture;
    m_state.textureFlags = flags;
    m_state.textureAlpha = alpha;
}

void RecordingBatcher::SetRenderTarget(PixelData* target, uint32_t flags)
{
    Log(Line("SetRenderTarget", flags));
    if (target) target->MarkUsed();
    m_renderTarget = target;
    if (target == m_state.target && flags == m_state.targetFlags) return;
    Change();
    m_state.target = target;
    m_state.targetFlags = flags;
}

void RecordingBatcher::SetBlendMode(int mode)
{
    Log(Line("SetBlendMode", mode));
    if (mode == m_state.blendMode) return;
    Change();
    m_state.blendMode = mode;
}

void RecordingBatcher::SetColorKey(bool enable, float r, float g, float b)
{
    Log(Line("SetColorKey", enable, r, g, b));
    // While the key stays off the colour is ignored, so a different r, g, b causes no flush and
    // the stored key keeps its old value.
    if (enable == m_state.colorKey
        && (!enable || (r == m_state.key[0] && g == m_state.key[1] && b == m_state.key[2])))
        return;
    Change();
    m_state.colorKey = enable;
    if (enable) {
        m_state.key[0] = r;
        m_state.key[1] = g;
        m_state.key[2] = b;
    }
}

void RecordingBatcher::SetScissor(const Rect* rect)
{
    // A null rect leaves the scissor as it is and is not logged.
    if (!rect) return;
    Log(Line("SetScissor", rect->x, rect->y, rect->width, rect->height));
    if (*rect == m_state.scissor) return;
    Change();
    m_state.scissor = *rect;
}

void RecordingBatcher::SetTexturing(bool textured)
{
    Log(Line("SetTexturing", textured));
    if (textured == m_state.texturing) return;
    Change();
    m_state.texturing = textured;
}

void RecordingBatcher::SetLineMode(bool lines)
{
    Log(Line("SetLineMode", lines));
    if (lines == m_state.lineMode) return;
    Change();
    m_state.lineMode = lines;
}

void RecordingBatcher::SetAlpha(uint8_t alpha)
{
    Log(Line("SetAlpha", alpha));
    if (alpha == m_state.alpha) return;
    Change();
    m_state.alpha = alpha;
}

void RecordingBatcher::Flush()
{
    // Without vertices neither a batch nor a log line is produced, so state changes in a row do
    // not leave empty batches.
    if (m_vertexCount == 0) return;
    Log("Flush");
    Batch batch;
    batch.state = m_state;
    batch.vertices.assign(m_vertices, m_vertices + m_vertexCount);
    batch.indices.assign(m_indices, m_indices + m_indexCount);
    m_batches.push_back(std::move(batch));
    m_vertexCount = 0;
    m_indexCount = 0;
}

void RecordingBatcher::Invalidate(PixelData* data)
{
    Log("Invalidate");
    // Geometry pending for a vanishing target is dropped, while geometry using a vanishing texture
    // is flushed first, so its batch still records that texture. Data that is both counts as the
    // target.
    if (data && data == m_state.target) {
        m_vertexCount = 0;
        m_indexCount = 0;
    } else if (data && data == m_state.texture) {
        Flush();
    }
    if (data == m_state.target) m_state.target = nullptr;
    if (data == m_state.texture) m_state.texture = nullptr;
    if (data == m_renderTarget) m_renderTarget = nullptr;
}

// Pending geometry is discarded without becoming a batch; the state stays as it was.
void RecordingBatcher::Clear(float r, float g, float b, float a)
{
    Log(Line("Clear", r, g, b, a));
    m_vertexCount = 0;
    m_indexCount = 0;
}

void RecordingBatcher::MakeRoom(int vertexCount, int indexCount)
{
    // A batch may be filled exactly to its limits; only going past them flushes.
    if (m_vertexCount + vertexCount > MAX_VERTICES || m_indexCount + indexCount > MAX_INDICES) Flush();
}

void RecordingBatcher::AddVertex(const Vertex* v)
{
    MakeRoom(1, 2);
    m_vertices[m_vertexCount] = *v;
    // Each vertex after the first is joined to the one before it: vertex 1 adds the indices 1, 0
    // and vertex 2 adds 2, 1.
    if (m_vertexCount > 0) {
        m_indices[m_indexCount++] = static_cast<uint16_t>(m_vertexCount);
        m_indices[m_indexCount++] = static_cast<uint16_t>(m_vertexCount - 1);
    }
    ++m_vertexCount;
}

void RecordingBatcher::AddLine(const Vertex* a, const Vertex* b)
{
    MakeRoom(2, 2);
    // Read after MakeRoom, since a flush there sets the count back to 0.
    uint16_t n = static_cast<uint16_t>(m_vertexCount);
    m_vertices[n] = *a;
    m_vertices[n + 1] = *b;
    m_indices[m_indexCount++] = n;
    m_indices[m_indexCount++] = static_cast<uint16_t>(n + 1);
    m_vertexCount += 2;
}

void RecordingBatcher::AddTriangle(const Vertex* a, const Vertex* b, const Vertex* c)
{
    MakeRoom(3, 3);
    uint16_t n = static_cast<uint16_t>(m_vertexCount);
    m_vertices[n] = *a;
    m_vertices[n + 1] = *b;
    m_vertices[n + 2] = *c;
    for (int i = 0; i < 3; ++i) m_indices[m_indexCount++] = static_cast<uint16_t>(n + i);
    m_vertexCount += 3;
}

void RecordingBatcher::AddQuad(const Vertex* a, const Vertex* b, const Vertex* c, const Vertex* d)
{
    MakeRoom(4, 6);
    uint16_t n = static_cast<uint16_t>(m_vertexCount);
    m_vertices[n] = *a;
    m_vertices[n + 1] = *b;
    m_vertices[n + 2] = *c;
    m_vertices[n + 3] = *d;
    // Two triangles, a-b-c and a-c-d, share the diagonal a-c, so the corners must come in order
    // around the outline. With 4 vertices pending the indices are 4, 5, 6, 4, 6, 7.
    const int order[6] = { 0, 1, 2, 0, 2, 3 };
    for (int i : order) m_indices[m_indexCount++] = static_cast<uint16_t>(n + i);
    m_vertexCount += 4;
}

// Hands out room inside the arrays for the caller to fill, with the number of its first vertex: 10
// when 10 are pending. The counts advance at once, so the space must be written before the next
// flush copies it. Negative or oversized requests get null pointers and change nothing but the
// log.
Batcher::Reservation RecordingBatcher::Reserve(int vertexCount, int indexCount)
{
    Log(Line("Reserve", vertexCount, indexCount));
    Reservation none = { nullptr, nullptr, 0 };
    if (vertexCount < 0 || indexCount < 0 || vertexCount > MAX_VERTICES || indexCount > MAX_INDICES)
        return none;
    // Unlike MakeRoom, this also flushes when the request would exactly fill an array.
    if (m_indexCount + indexCount >= MAX_INDICES || m_vertexCount + vertexCount >= MAX_VERTICES) Flush();
    Reservation r = { m_vertices + m_vertexCount, m_indices + m_indexCount,
                      static_cast<uint16_t>(m_vertexCount) };
    m_vertexCount += vertexCount;
    m_indexCount += indexCount;
    return r;
}

// The scale is not part of m_state, so pending geometry is not flushed.
bool RecordingBatcher::SetScale(float scale)
{
    Log(Line("SetScale", scale));
    m_scale = scale;
    return true;
}

void RecordingBatcher::SetCustomShader(OpenGLShader* program)
{
    Log(program ? "SetCustomShader program" : "SetCustomShader null");
    if (program == m_state.customShader) return;
    Change();
    m_state.customShader = program;
}

// Empties only the finished batches and the log. Geometry still pending stays and goes into the
// next record unless it is flushed beforehand.
void RecordingBatcher::ClearRecord()
{
    m_batches.clear();
    m_log.clear();
}

} // namespace Zelk
