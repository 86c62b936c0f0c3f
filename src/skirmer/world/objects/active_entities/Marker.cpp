/*
 * Keeps a point in the world and a visual drawn for it, and lets the two part: the entity position
 * stays the real point, while the visual may be pushed back inside the camera view. Each update
 * runs the behaviours first, then animates the visual, then clamps it from the real position.
 * Height is not stored in the marker but in the visual, so the behaviours further down read and
 * write it through the marker. Those behaviours keep their own timers and offsets, so one functor
 * instance suits one marker.
 */
#include "skirmer/world/objects/active_entities/Marker.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "pellux/NumberTraits.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/ImageConstants.h"
#include "skirmer/scene/AnimSprite.h"
#include "skirmer/scene/MovingText.h"
#include "skirmer/scene/ProgressBar.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"

namespace Skirmer {
namespace World {

Marker::Marker(const char* file, const Vec2& position, int layer, bool depthSorted, const char* atlas)
    : ActiveEntity(position, "Marker"), m_keepOnScreen(false)
{
    CreateVisual(file, position, layer, depthSorted, atlas);
    SetPosition(position);
}

Marker::Marker(const Vec2& position) : ActiveEntity(position, "Marker"), m_keepOnScreen(true) {}

Marker::~Marker()
{
    delete m_visual;
}

Scene::RenderObject* Marker::GetRenderObject()
{
    return m_visual;
}

// Takes ownership and deletes the visual held before, so never pass the pointer that is already
// held. The kind must match the real class of the visual, because later casts rely on it alone. A
// null visual forces the kind to VISUAL_NONE, whatever was passed.
void Marker::SetVisual(Scene::AnimObject* visual, int kind)
{
    delete m_visual;
    m_visual = visual;
    m_visualKind = visual ? kind : VISUAL_NONE;
}

void Marker::CreateVisual(const char* file, const Vec2& position, int layer, bool depthSorted, const char* atlas)
{
    // A null name leaves the marker without a visual; the methods that move or measure it test for
    // that.
    if (!file) return;
    const uint32_t l = static_cast<uint32_t>(layer);
    // The tests run in this order, so a name containing both ".anm" and ".png" becomes an
    // animation.
    if (std::strstr(file, ".anm")) {
        Scene::SkeletonAnim* anim = new Scene::SkeletonAnim(position, l, depthSorted);
        anim->Load(file, atlas);
        anim->PlayAnimation("idle", true);
        SetVisual(anim, VISUAL_ANIMATION);
    } else if (std::strstr(file, ".png")) {
        SetVisual(new Scene::MovingSprite(file, position, l, depthSorted), VISUAL_SPRITE);
    } else if (std::strstr(file, ".xml")) {
        Scene::MovingText* text = new Scene::MovingText(file, position, l, depthSorted);
        text->SetHorizontalAlignment(2);
        text->SetVerticalAlignment(3);
        text->SetText(Zelk::WideString(U"Marker"));
        SetVisual(text, VISUAL_TEXT);
    }
}

// Works out the range of p that keeps the box inside the view, then limits each axis on its own.
// With a view from 0 to 800 in x and a box from -20 to 20, p.x may lie between 20 and 780, so 790
// becomes 780 and the result is true.
bool Marker::ClampToView(Vec2& p, const Pellux::Scene::AABB2& local)
{
    const Pellux::Scene::AABB2& view = Scene::Renderer::s_camera.m_worldView;
    const Vec2 lower = view.m_min - local.m_min;
    const Vec2 upper = view.m_max - local.m_max;
    const Vec2 before = p;
    if (p.x < lower.x) {
        p.x = lower.x;
    } else if (p.x > upper.x) {
        p.x = upper.x;
    }
    if (p.y < lower.y) {
        p.y = lower.y;
    } else if (p.y > upper.y) {
        p.y = upper.y;
    }
    return p.x != before.x || p.y != before.y;
}

void Marker::SetPosition(const Vec2& position)
{
    // Stored before the test for a visual, so a marker without one still has a position, and
    // stored unclamped, so Update can clamp afresh from the real point.
    m_position = position;
    if (!m_visual) return;
    Vec2 p = position;
    if (m_keepOnScreen)
        m_clamped = ClampToView(p, *m_visual->GetLocalBoundingArea());
    m_visual->SetPosition(p);
}

// Starts from the visual's drawn point, not from the entity position, which is left alone.
void Marker::ClampVisual()
{
    if (!m_keepOnScreen || !m_visual) return;
    const Vec2 drawn = m_visual->m_position;
    Vec2 p = drawn;
    m_clamped = ClampToView(p, *m_visual->GetLocalBoundingArea());
    if (!m_clamped) return;
    Vec3 g = m_visual->GetPosition3();
    // Only the difference is added to the ground position, and the height is kept. If the drawn y
    // must go from -10 to 20, the ground y rises by 30.
    m_visual->SetPosition3(Vec3(g.x + p.x - drawn.x, g.y + p.y - drawn.y, g.z));
}

// The entity keeps x and y only. The height goes to the visual and is lost when there is none, in
// which case GetHeight answers 0.
void Marker::SetPosition3(const Vec3& position)
{
    m_position = Vec2(position.x, position.y);
    if (!m_visual) return;
    m_visual->SetPosition3(position);
    ClampVisual();
}

void Marker::SetHeight(float height)
{
    if (!m_visual) return;
    m_visual->SetHeight(height);
    // A new height can carry the drawn point out of the view, so the clamp follows it.
    ClampVisual();
}

Marker::Vec3 Marker::GetPosition3() const
{
    return Vec3(m_position.x, m_position.y, GetHeight());
}

float Marker::GetHeight() const
{
    return m_visual ? m_visual->GetHeight() : 0.0f;
}

void Marker::Update(float dt)
{
    // Behaviours run before anything else so that the clamp below sees this frame's position and
    // height. They may also disable the marker, hence the IsEnabled test after them.
    GetBehavior().Update(this, dt);
    if (!m_visual || !IsEnabled()) return;
    // A culled visual is not animated, yet the code goes on to the clamp, which can bring it back
    // into view.
    if (!(m_visual->m_flags & Scene::RenderObject::CULLED)) m_visual->Update(dt);
    if (!m_keepOnScreen) return;

    const float offset = m_visual->GetScreenOffset();
    // The clamp works on the drawn point, that is, the real point shifted by the screen offset.
    // The offset is taken off again before SetPosition3, which gets the height separately.
    Vec2 p(m_position.x, m_position.y + offset);
    // The cast is valid only for VISUAL_SPRITE; for other kinds the pointer stays null and no
    // angle is touched.
    Scene::MovingSprite* sprite =
        m_pointToTarget && m_visualKind == VISUAL_SPRITE ? static_cast<Scene::MovingSprite*>(m_visual) : nullptr;
    m_clamped = ClampToView(p, *m_visual->GetLocalBoundingArea());
    if (!m_clamped) {
        if (sprite) sprite->m_angle = 0.0f;
        return;
    }
    if (sprite) {
        Vec2 d(m_position.x - p.x, m_position.y + offset - p.y);
        const float length = d.Length();
        // Dividing by a length near zero is avoided; the zero vector then gives an angle of PI /
        // 2.
        d = length > FLT_EPSILON ? d / length : Vec2(0, 0);
        // The quarter turn makes a sprite with angle 0 point towards negative y: direction (0, -1)
        // gives -PI / 2 + PI / 2 = 0, and direction (1, 0) gives PI / 2.
        sprite->m_angle = std::atan2(d.y, d.x) + Pellux::NumberTraits<float>::PI / 2;
    }
    m_visual->SetPosition3(Vec3(p.x, p.y - offset, m_visual->GetHeight()));
}

HumanoidMarker::HumanoidMarker(Humanoid* owner, Scene::AnimObject* visual) : Marker(Vec2(0, 0)), m_owner(owner)
{
    SetVisual(visual, VISUAL_ANIMATION);
    // The base constructor used here turns keep-on-screen on, so it has to be turned off again.
    SetKeepOnScreen(false);
}

EnergyMarker::EnergyMarker(Humanoid* owner)
    : HumanoidMarker(owner, new Scene::ProgressBar(ImageConstants::GAME_MARKER_ENERGY_PATH,
                                                   ImageConstants::GAME_MARKER_ENERGY_FILL_PATH, Vec2(0.9f, 1.1f),
                                                   Vec2(0, 0), 4, true))
{
}

void EnergyMarker::Update(float dt)
{
    if (Humanoid* owner = GetOwner()) {
        m_lifeFraction = owner->GetStat(Humanoid::CA_LIFE) / owner->GetStat(Humanoid::CA_LIFE_MAX);
        // The comparison is written so that NaN fails it and becomes 0. A fraction of 1.5 shows as
        // 1 and -0.2 as 0, while m_lifeFraction keeps the raw value.
        float value = m_lifeFraction >= 0.0f ? m_lifeFraction : 0.0f;
        if (value > 1.0f) value = 1.0f;
        // The cast holds because the constructor supplies a ProgressBar; a subclass that replaces
        // the visual must keep to that class.
        if (Scene::AnimObject* visual = GetVisual()) static_cast<Scene::ProgressBar*>(visual)->m_value = value;
    }
    Marker::Update(dt);
}

// The font name must contain ".xml" and neither of the extensions tested earlier, or the visual is
// not a text and SetColor and SetText do nothing.
TextMarker::TextMarker(const char* font, const Vec2& position, int layer, bool depthSorted)
    : Marker(font, position, layer, depthSorted, nullptr)
{
}

void TextMarker::SetColor(const Zelk::Color& color)
{
    if (GetVisualKind() == VISUAL_TEXT) static_cast<Scene::MovingText*>(GetVisual())->SetColor(color);
}

void TextMarker::SetText(const Zelk::WideString& text)
{
    if (GetVisualKind() == VISUAL_TEXT) static_cast<Scene::MovingText*>(GetVisual())->SetText(text);
}

namespace MarkerBehaviors {

FlyAway::FlyAway()
    : m_duration(0.5f), m_speed(350.0f * ApplicationSettings::s_gameScale),
      m_height(120.0f * ApplicationSettings::s_gameScale)
{
}

// The values are used as given, without the game scale that the default constructor applies.
FlyAway::FlyAway(float duration, float speed, float height) : m_duration(duration), m_speed(speed), m_height(height)
{
}

void FlyAway::operator()(ActiveEntity* owner, float dt)
{
    Marker* marker = static_cast<Marker*>(owner);
    // m_duration is the time left. When less than one step remains, the marker ends at once
    // without a last partial move.
    if (m_duration < dt) {
        marker->Disable();
        return;
    }
    // The speed loses 90 percent of itself per second, taken step by step, and the new speed moves
    // the height. From 350 with dt 0.1 it drops to 318.5, so the height grows by 31.85.
    m_speed += dt * -0.9f * m_speed;
    m_height += m_speed * dt;
    m_duration -= dt;
    marker->SetPosition3(Marker::Vec3(marker->m_position.x, marker->m_position.y, m_height));
}

PopUp::PopUp(float popHeight, float restHeight, float time, float holdTime)
    : m_popHeight(popHeight), m_restHeight(restHeight), m_height(popHeight), m_timeLeft(time), m_holdTime(holdTime)
{
}

// Resets the functor's own state only; the marker's height changes at the next call that still has
// time left.
void PopUp::Restart(float time, float holdTime)
{
    m_height = m_popHeight;
    m_timeLeft = time;
    m_holdTime = holdTime;
}

void PopUp::operator()(ActiveEntity* owner, float dt)
{
    Marker* marker = static_cast<Marker*>(owner);
    if (m_timeLeft > 0) {
        // Stopping at exactly 0 makes the last step land on the rest height, however long dt is.
        // The hold time starts to run on the following call.
        m_timeLeft = dt > m_timeLeft ? 0.0f : m_timeLeft - dt;
        m_height = m_restHeight + m_timeLeft * (m_popHeight - m_restHeight);
        marker->SetHeight(m_height);
    } else if (m_holdTime > 0) {
        m_holdTime -= dt;
        if (m_holdTime <= 0) marker->Disable();
    }
}

void Buoyant::Reset(float amplitude, float period)
{
    m_amplitude = amplitude;
    m_period = period;
    m_offset = 0.0f;
    m_phase = 0.0f;
}

// The height read from the marker still contains the offset added last time. Taking that off gives
// the base, so height changes made by other behaviours survive. With amplitude 10, period 2 and
// base 50, phase 0.5 gives 60; at phase 1 the base is again 60 - 10 = 50.
void Buoyant::operator()(ActiveEntity* owner, float dt)
{
    Marker* marker = static_cast<Marker*>(owner);
    const float h = marker->GetHeight();
    // A period of 0 would make the phase NaN: such a marker does not bob.
    if (!(m_period > 0)) return;
    // Wrapping the phase keeps it below one period, so the sine does not lose precision as time
    // adds up.
    m_phase = std::fmod(m_phase + dt, m_period);
    const float base = h - m_offset;
    m_offset = m_amplitude * std::sin(2 * Pellux::NumberTraits<float>::PI * m_phase / m_period);
    marker->SetHeight(base + m_offset);
}

void AttachToEntity::operator()(ActiveEntity* owner, float)
{
    // The target is not owned and must stay alive while it is set here; a null target leaves the
    // marker where it is.
    if (m_target) static_cast<Marker*>(owner)->SetPosition(m_target->m_position + m_offset);
}

} // namespace MarkerBehaviors

} // namespace World
} // namespace Skirmer
