/*
 * Runs one playing instance: a clock in seconds moves through a frame range, and every pose comes
 * from Evaluate, which passes the root transform to the top-level layers. The layers keep cursors
 * of their own, so whatever moves the clock back must also reset them and then evaluate, as
 * Restart, SetMarker and PlayRange do. The constructor sets only the range; Init has to follow
 * before there are layers to update or draw.
 */
#include "anime_studio/Animation.h"

#include "anime_studio/AnimationContainer.h"

namespace AnimeStudio {

Animation::Animation(AnimationContainer* container, uint32_t startFrame, uint32_t endFrame)
    : m_container(container)
{
    SetRange(startFrame, endFrame);
}

// Moves only the clock and leaves the layers' cursors alone. At 30 frames a second, frames 1 to 31
// last one second.
void Animation::SetRange(uint32_t startFrame, uint32_t endFrame)
{
    const float frameTime = m_container->m_data.m_frameTime;
    m_startTime = static_cast<float>(startFrame) * frameTime;
    m_endTime = static_cast<float>(endFrame) * frameTime;
    m_currentTime = m_startTime;
    m_duration = m_endTime - m_startTime;
}

void Animation::Init()
{
    for (const Zelk::SmartPtr<LayerData>& record : m_container->m_data.m_layers) {
        Zelk::SmartPtr<Layer> layer;
        // The layer type is what makes the cast to LayerSwitchData valid.
        if (record->m_layerType == LayerData::TYPE_SWITCH) {
            layer = new LayerSwitch(this, static_cast<LayerSwitchData*>(record.Get()));
        } else {
            layer = new Layer(this, record.Get());
        }
        layer->Init();
        m_layers.push_back(layer);
    }
}

void Animation::Evaluate()
{
    for (const Zelk::SmartPtr<Layer>& layer : m_layers) layer->Update(m_transform, 0);
}

void Animation::Restart(bool wrap)
{
    // With a range from 1 s to 2 s, a clock at 2.25 wraps to 1.25.
    m_currentTime = wrap ? m_currentTime - m_duration : m_startTime;
    for (const Zelk::SmartPtr<Layer>& layer : m_layers) layer->Reset();
    Evaluate();
}

void Animation::Update(float dt)
{
    // An instance without loop that has reached its end stops here, but goes on if the loop flag
    // is set later.
    if (!(m_currentTime < m_endTime) && !m_loop) return;
    m_currentTime += dt;
    if (m_currentTime < m_endTime) {
        Evaluate();
    } else if (m_loop) {
        Restart(true);
    } else {
        // Holding the clock exactly at the end makes the next call return early.
        m_currentTime = m_endTime;
        Evaluate();
    }
}

void Animation::SetMarker(uint32_t hash)
{
    const MarkerRange* range = m_container->m_data.FindMarker(hash);
    if (!range) return;
    SetRange(range->start, range->end);
    for (const Zelk::SmartPtr<Layer>& layer : m_layers) layer->Reset();
    Evaluate();
}

void Animation::PlayRange(uint32_t startFrame, uint32_t endFrame, uint64_t slot)
{
    if (slot != m_slot) {
        // The layers need both the old and the new slot, so m_slot changes only after the loop.
        for (const Zelk::SmartPtr<Layer>& layer : m_layers) layer->ChangeSlot(m_slot, slot);
        m_slot = slot;
    }
    SetRange(startFrame, endFrame);
    for (const Zelk::SmartPtr<Layer>& layer : m_layers) layer->Reset();
    Evaluate();
}

void Animation::SetScale(const Vec2& scale)
{
    m_transform = Matrix4::Scaling(scale.x, scale.y);
}

uint32_t Animation::ToFrame(float time) const
{
    const float frame = static_cast<float>(m_container->m_data.m_fps) * time;
    // Written as a negation so that an undefined product also gives 0. The upper limit below is
    // needed because converting a float of 2^32 or more to uint32_t is undefined.
    if (!(frame > 0.0f)) return 0;
    return frame < 4294967296.0f ? static_cast<uint32_t>(frame) : 0xFFFFFFFFu;
}

void Animation::Draw(Zelk::Surface* target, Vec2 position, const Zelk::Color* tint)
{
    for (const Zelk::SmartPtr<Layer>& layer : m_layers) layer->Draw(target, position, tint);
}

Box Animation::GetBounds()
{
    Box box;
    box.width = -1.0f;
    box.height = -1.0f;
    for (const Zelk::SmartPtr<Layer>& layer : m_layers) layer->GetBounds(box, true);
    return box;
}

bool Animation::GetImageRect(Vec2* topLeft, Vec2* size, bool accumulate, const Zelk::NarrowString& name, bool exact)
{
    *size = Vec2(-1.0f, -1.0f);
    for (const Zelk::SmartPtr<Layer>& layer : m_layers) {
        // The first layer that reports a match ends the search, so layer order decides between
        // equal names.
        if (layer->GetImageRect(topLeft, size, accumulate, name, exact)) return true;
    }
    return false;
}

bool Animation::GetImageBox(Vec2* centre, Vec2* halfSize, float orientation[4], bool accumulate,
                            const Zelk::NarrowString& name, bool exact)
{
    *halfSize = Vec2(-1.0f, -1.0f);
    orientation[0] = 1.0f;
    orientation[1] = 0.0f;
    orientation[2] = 0.0f;
    orientation[3] = 1.0f;
    for (const Zelk::SmartPtr<Layer>& layer : m_layers) {
        if (layer->GetImageBox(centre, halfSize, orientation, accumulate, name, exact)) return true;
    }
    return false;
}

} // namespace AnimeStudio
