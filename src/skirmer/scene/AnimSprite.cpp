/*
 * Draws atlas images and flip-books that change over time or are moved by their owner. The
 * constructors of the two image sprites look the image up, take its batch key and derive the local
 * box, then refresh the world box. Update advances a frame from accumulated time and Draw hands
 * the image to the renderer. The flip-book instead forwards its box, depth and drawing to the
 * current one of the render objects it owns.
 */
#include "skirmer/scene/AnimSprite.h"

#include "skirmer/scene/AtlasImage.h"
#include "skirmer/scene/Renderer.h"
#include "zelk/base/RNG.h"
#include "zelk/graphics/animated/AnimatedSurface.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {
namespace Scene {

namespace {

// Start frames of the animated sprites, so neighbouring water tiles do not
// move in step.
Zelk::RNG& StartFrames()
{
    // One generator serves every sprite, so sprites built one after another get successive draws
    // rather than the same one.
    static Zelk::RNG rng;
    return rng;
}

Zelk::AnimatedSurface* AsAnimated(Zelk::Surface* image)
{
    // Gives null for a still image and for a null pointer, so callers need just one test.
    return dynamic_cast<Zelk::AnimatedSurface*>(image);
}

} // namespace

AnimSprite::AnimSprite(const std::string& imageName, const Vec2& position, uint32_t layer, bool depthSorted)
    : AnimObject(position, layer, depthSorted)
{
    AtlasImage found(imageName);
    if (!found.image) {
        UpdateBounds();
        return;
    }
    m_image = found.image;
    m_batchKey = found.batchKey;
    if (Zelk::AnimatedSurface* animated = AsAnimated(m_image.Get())) animated->m_loop = true;
    // The box starts at the image's draw offset and spans its full size: offset (3, 5) and size 20
    // x 10 give (3, 5) to (23, 15).
    const Zelk::IntPoint& offset = m_image->m_drawOffset;
    m_localBox.m_min = Vec2(static_cast<float>(offset.x), static_cast<float>(offset.y));
    m_localBox.m_max = m_localBox.m_min + Vec2(static_cast<float>(m_image->GetWidth()),
                                               static_cast<float>(m_image->GetHeight()));
    const uint32_t count = FrameCount();
    if (count >= 2) {
        // The cast truncates: with 4 frames a draw of 0.5 gives 0.5 x 3 = 1.5, so frame 1.
        m_frame = static_cast<int32_t>(StartFrames().GetDouble() * static_cast<double>(count - 1));
        ShowFrame();
    }
    UpdateBounds();
}

AnimSprite::~AnimSprite() = default;

uint32_t AnimSprite::FrameCount() const
{
    Zelk::AnimatedSurface* animated = AsAnimated(m_image.Get());
    return animated ? animated->GetFrameCount() : 0;
}

void AnimSprite::ShowFrame()
{
    if (Zelk::AnimatedSurface* animated = AsAnimated(m_image.Get())) animated->SetFrame(static_cast<uint32_t>(m_frame));
}

void AnimSprite::Update(float dt)
{
    if (!(m_timer + dt > FRAME_TIME)) {
        m_timer += dt;
        return;
    }
    // Subtracting one frame time instead of resetting keeps the pace. From 0, a dt of 0.4 turns
    // one frame and leaves 0.25, so the next call turns another.
    m_timer = m_timer + dt - FRAME_TIME;
    const int32_t count = static_cast<int32_t>(FrameCount());
    // One frame has no neighbour to turn to.
    if (count < 2) return;
    const int32_t next = m_frame + m_step;
    if (next >= 0 && next < count) {
        m_frame = next;
    } else {
        // At either end the direction flips before the move, so an end frame is not shown twice.
        // With 3 frames, frame 2 stepping up would reach 3; the step becomes -1 and frame 1
        // follows. The count test above guarantees that this neighbour exists.
        m_step = -m_step;
        m_frame += m_step;
    }
    ShowFrame();
}

void AnimSprite::Draw(Zelk::Surface& target)
{
    if (m_image) Renderer::DrawImage(target, m_image.Get(), m_position.x, m_position.y);
}

MovingSprite::MovingSprite(const std::string& imageName, const Vec2& position, uint32_t layer, bool depthSorted)
    : AnimObject(position, layer, depthSorted)
{
    AtlasImage found(imageName);
    if (found.image) {
        m_image = found.image;
        m_batchKey = found.batchKey;
        // Unlike AnimSprite, the box covers only the clip rectangle, not the full image size.
        const Zelk::Rect& clip = m_image->m_clipRect;
        m_localBox.m_min = Vec2(static_cast<float>(clip.x), static_cast<float>(clip.y));
        m_localBox.m_max = Vec2(static_cast<float>(clip.x + clip.width), static_cast<float>(clip.y + clip.height));
    }
    UpdateBounds();
}

MovingSprite::~MovingSprite() = default;

void MovingSprite::Draw(Zelk::Surface& target)
{
    if (!m_image) return;
    if (m_angle == 0.0f) {
        Renderer::DrawImage(target, m_image.Get(), m_position.x, m_position.y);
        return;
    }
    // The division is in whole numbers, before the cast: a width of 33 gives 16. The same half is
    // added to the position and passed as the pivot, so the two must change together.
    const Vec2 half(static_cast<float>(m_image->GetWidth() / 2), static_cast<float>(m_image->GetHeight() / 2));
    Renderer::DrawImageRotated(target, m_image.Get(), m_position + half, m_angle, 1.0f, half);
}

IsoObjectAnim::IsoObjectAnim(const Vec2& position) : AnimObject(position, 4, true) {}

IsoObjectAnim::~IsoObjectAnim()
{
    // Deletes each entry, so a frame must come from new, be added only once and have no other
    // owner.
    for (RenderObject* frame : m_frames) delete frame;
}

void IsoObjectAnim::AddFrame(RenderObject* frame, float seconds)
{
    // The two vectors run in parallel: a frame's duration has the same index, so both must grow
    // together.
    m_frames.push_back(frame);
    m_durations.push_back(seconds);
}

Pellux::Scene::AABB2* IsoObjectAnim::GetBoundingArea()
{
    // Frames keep their own positions; moving this object does not move them, and its own box
    // answers only while the list is empty.
    return m_frames.empty() ? AnimObject::GetBoundingArea() : m_frames[m_frame]->GetBoundingArea();
}

Pellux::Scene::AABB2* IsoObjectAnim::GetLocalBoundingArea()
{
    return m_frames.empty() ? AnimObject::GetLocalBoundingArea() : m_frames[m_frame]->GetLocalBoundingArea();
}

float IsoObjectAnim::GetDepth()
{
    return m_frames.empty() ? AnimObject::GetDepth() : m_frames[m_frame]->GetDepth();
}

void IsoObjectAnim::Draw(Zelk::Surface& target)
{
    if (!m_frames.empty()) m_frames[m_frame]->Draw(target);
}

void IsoObjectAnim::Update(float dt)
{
    // Also guards the modulo below against a size of 0.
    if (m_frames.empty()) return;
    m_timer -= dt;
    if (m_timer < 0.0f) {
        m_frame = static_cast<uint32_t>((m_frame + 1) % m_frames.size());
        // The timer counts down the time left. Adding the duration keeps the overshoot: -0.05 plus
        // 0.2 leaves 0.15 for the new frame.
        m_timer += m_durations[m_frame];
    }
}

} // namespace Scene
} // namespace Skirmer
