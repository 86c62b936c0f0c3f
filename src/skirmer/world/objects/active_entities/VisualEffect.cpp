/*
 * Wraps one skeletal animation as a world entity that stays hidden until Play. Play starts the
 * animation and shows the body, Update advances it, and a one-shot effect hides itself at the end,
 * ready for another Play.
 */
#include "skirmer/world/objects/active_entities/VisualEffect.h"

#include "skirmer/scene/SkeletonAnim.h"

namespace Skirmer {
namespace World {

VisualEffect::VisualEffect(const char* file, const char* atlas, const char* animation, const Vec2& position,
                           int layer, bool depthSorted, bool once)
    : ActiveEntity(position, "VisualEffect"), m_once(once), m_animation(animation ? animation : "")
{
    // The atlas goes to the runtime's cache once; later loads find it there.
    m_body = new Scene::SkeletonAnim(position, static_cast<uint32_t>(layer), depthSorted);
    m_body->Load(file, atlas);
    m_body->PrepareAnimation(m_animation);
    SetHidden(true);
}

VisualEffect::~VisualEffect()
{
    delete m_body;
}

Scene::RenderObject* VisualEffect::GetRenderObject()
{
    return m_body;
}

void VisualEffect::SetHidden(bool hidden)
{
    if (hidden) {
        m_body->m_flags |= Scene::RenderObject::HIDDEN;
    } else {
        // The complement is taken of a 32-bit unsigned value, so the other flags keep their state.
        m_body->m_flags &= ~static_cast<uint32_t>(Scene::RenderObject::HIDDEN);
    }
}

void VisualEffect::Play()
{
    m_body->PlayAnimation(m_animation, !m_once);
    m_playing = true;
    SetHidden(false);
}

void VisualEffect::Update(float dt)
{
    if (!m_playing) return;
    m_body->Update(dt);
    // A looping effect skips this and goes on reporting that it plays.
    if (m_once && m_body->IsFinished()) {
        m_playing = false;
        SetHidden(true);
    }
}

void VisualEffect::Draw(Zelk::Surface& target)
{
    m_body->Draw(target);
}

void VisualEffect::SetPosition(const Vec2& position)
{
    m_position = position;
    // Draw uses the body alone, so it has to move along with the entity.
    m_body->SetPosition(position);
}

} // namespace World
} // namespace Skirmer
