/*
 * Keeps lights in one static list so that a single switch shows or hides them together. They join
 * it on construction and leave on destruction, so the switch never walks over a freed light.
 */
#include "skirmer/scene/LightObject.h"

#include <algorithm>

#include "anime_studio/Animation.h"

namespace Skirmer {
namespace Scene {

bool LightObject::s_lightsEnabled = false;
std::list<LightObject*> LightObject::s_lights;

namespace {

const char* const IDLE = "idle";

} // namespace

LightObject::LightObject(const char* anmPath, const char* atlasPath, const Vec2& position, uint32_t layer,
                         bool depthSorted)
    : SkeletonAnim(position, layer, depthSorted)
{
    Load(anmPath, atlasPath);
    PrepareAnimation(IDLE);
    PlayAnimation(IDLE, true);
    if (AnimeStudio::Animation* animation = GetAnimation()) {
        // Subtracted in 64 bits so that extreme frame numbers cannot overflow. Frames 0 to 1 span
        // 1 and count as still; 0 to 2 count as animated.
        const int64_t span = static_cast<int64_t>(animation->GetEndFrame()) - animation->GetStartFrame();
        m_animated = span > 1;
    }
    // The switch reaches only lights already listed, so a new one takes the current state here.
    if (s_lightsEnabled) {
        m_flags &= ~HIDDEN;
    } else {
        m_flags |= HIDDEN;
    }
    s_lights.push_back(this);
}

LightObject::~LightObject()
{
    auto it = std::find(s_lights.begin(), s_lights.end(), this);
    if (it != s_lights.end()) s_lights.erase(it);
}

void LightObject::SetLightsEnabled(bool on)
{
    s_lightsEnabled = on;
    for (LightObject* light : s_lights) {
        if (on) {
            light->m_flags &= ~HIDDEN;
        } else {
            light->m_flags |= HIDDEN;
        }
    }
}

void LightObject::Update(float dt)
{
    // Time that passes while the light is off or culled is dropped, not caught up later.
    if (s_lightsEnabled && !(m_flags & CULLED) && m_animated) SkeletonAnim::Update(dt);
}

} // namespace Scene
} // namespace Skirmer
