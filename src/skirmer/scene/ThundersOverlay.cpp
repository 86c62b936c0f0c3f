/*
 * Runs a countdown to the next flash beside a linear fade of the current one, and fills the area
 * with black or white by the fade's intensity. Update drives both: when the countdown runs out it
 * calls Trigger, which restarts the fade and draws new times, and the same step then already fades
 * the new flash. Draw only reads that state.
 */
#include "skirmer/scene/ThundersOverlay.h"

#include <algorithm>
#include <utility>

#include "skirmer/common/EffectsConstants.h"
#include "skirmer/scene/Director.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/sfx/SoundManager.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {
namespace Scene {

namespace {

const char* const THUNDER_SOUNDS[3] = {
    SoundConstants::ID_SFX_THUNDER_01,
    SoundConstants::ID_SFX_THUNDER_02,
    SoundConstants::ID_SFX_THUNDER_03,
};

// Above this intensity the flash darkens the view instead of lighting it.
const float DARK_PHASE = 0.95f;

} // namespace

ThundersOverlay::ThundersOverlay(const Pellux::Scene::AABB2& area)
    : Effect(6), m_area(area), m_soundRandom(new Zelk::RNG())
{
    m_worldBox.MakeEmpty();
    m_localBox.MakeEmpty();
    Trigger();
}

float ThundersOverlay::Between(float lo, float hi)
{
    return static_cast<float>(lo + GetRandom().GetDouble() * (static_cast<double>(hi) - lo));
}

void ThundersOverlay::Trigger()
{
    ++m_triggers;
    m_intensity = 1.0f;
    m_fadeFactor1 = 1.0f;
    m_fadeFactor2 = 1.0f;
    // The order of these draws is part of a seeded run: reordering them gives other timings from
    // the same seed.
    const double r1 = GetRandom().GetDouble();
    const float chance = Between(m_doubleMin, m_doubleMax);
    if (r1 < chance) {
        // A double flash: the next one comes while this one still fades.
        m_timeToNext = Between(m_flashMin, m_flashMax);
        m_flashRemaining = Between(m_flashMin, m_flashMax);
        // The shorter time goes to the countdown, so the next flash starts before this one ends:
        // 1.8 and 0.7 give a fade of 1.8 and a next flash after 0.7.
        if (m_timeToNext > m_flashRemaining) std::swap(m_timeToNext, m_flashRemaining);
        m_flashDuration = m_flashRemaining;
    } else {
        const float flash = Between(m_flashMin, m_flashMax);
        m_flashRemaining = m_flashDuration = flash;
        // The countdown starts with the flash, so the flash is added to the pause: 5 + 1.5 gives
        // 6.5 seconds.
        m_timeToNext = Between(m_pauseMin, m_pauseMax) + flash;
    }
    if (Director* director = Director::Instance()) director->StartEffect(EffectsConstants::GAME_EFFECT_CAMERA_SHAKE);
}

void ThundersOverlay::Update(const float& dt)
{
    if (m_timeToNext > dt) {
        m_timeToNext -= dt;
    } else {
        m_timeToNext = 0.0f;
        Trigger();
        const uint32_t pick = m_soundRandom->GetInt() % 3;
        if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance()) sound->Play(THUNDER_SOUNDS[pick], false, true);
    }
    if (m_flashRemaining > 0.0f) {
        float step = dt;
        if (m_flashRemaining > dt) {
            m_flashRemaining -= dt;
        } else {
            step = m_flashRemaining;
            m_flashRemaining = 0.0f;
        }
        // The steps of one flash add up to its duration, so with both factors at 1 the intensity
        // falls from 1 to 0.
        m_intensity -= m_fadeFactor1 * m_fadeFactor2 * step / m_flashDuration;
    }
}

void ThundersOverlay::Draw(Zelk::Surface& target)
{
    if (!(m_flashRemaining > 0.0f) || !(m_intensity > 0.0f)) return;
    const bool dark = m_intensity > DARK_PHASE;
    // Intensity 1 gives black with alpha 229, intensity 0.5 white with alpha 127.
    const float alpha = std::min(255.0f, std::max(0.0f, m_intensity * (dark ? 229.5f : 255.0f)));
    const uint8_t level = dark ? 0 : 255;
    target.FillRect(m_area.m_min.x, m_area.m_min.y, m_area.m_max.x, m_area.m_max.y,
                    Zelk::Color(level, level, level, static_cast<uint8_t>(alpha)));
}

} // namespace Scene
} // namespace Skirmer
