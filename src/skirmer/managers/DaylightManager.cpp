/*
 * Turns the stored mode and, in clock mode, the local hour into one night flag and pushes it to
 * the scene. SetMode stores a mode and can go on to Apply, which reads it back through GetMode,
 * asks IsNight and switches effects, lights and the hero's torch. Nothing here watches the clock,
 * so a change of hour shows only at the next Apply.
 */
#include "skirmer/managers/DaylightManager.h"

#include <ctime>
#include <string>

#include "skirmer/common/EffectsConstants.h"
#include "skirmer/common/RegistryConstants.h"
#include "skirmer/common/RegistryPath.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/LightObject.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/application/GameClock.h"
#include "zelk/base/Registry.h"

namespace Skirmer {

namespace {

const std::string& ModeKey()
{
    static const std::string key =
        RegistryPath::Join(RegistryConstants::BRANCH_SETTINGS, RegistryConstants::KEY_DAYLIGHT_MODE);
    return key;
}

int LocalHour()
{
    const time_t now = static_cast<time_t>(Zelk::GameClock::Now());
    struct tm local;
    // Noon stands in when the conversion fails, so clock mode then falls back to day.
    if (!localtime_r(&now, &local)) return 12;
    return local.tm_hour;
}

} // namespace

DaylightManager::DaylightManager() : m_hour(&LocalHour) { s_pInstance = this; }
DaylightManager::~DaylightManager() {}

int DaylightManager::GetMode()
{
    if (!Zelk::g_registry) return m_mode;
    int32_t mode = 0;
    if (!Zelk::g_registry->GetInt(ModeKey().c_str(), &mode)) {
        mode = MODE_CLOCK;
        Zelk::g_registry->SetInt(ModeKey().c_str(), mode);
    }
    return mode;
}

void DaylightManager::SetMode(int mode, bool apply)
{
    m_mode = mode;
    // Only the registry: the settings file is written where the game saves
    // its settings (closing the pause menu, losing focus, quitting).
    if (Zelk::g_registry) Zelk::g_registry->SetInt(ModeKey().c_str(), mode);
    if (apply) Apply();
}

bool DaylightManager::IsNight(int mode, int hour)
{
    // In clock mode hours 7 and 21 are night while 8 and 20 are day. A mode such as 5 matches
    // neither test and gives day.
    return mode == MODE_NIGHT || (mode == MODE_CLOCK && (hour < 8 || hour > 20));
}

void DaylightManager::Apply()
{
    const int mode = GetMode();
    // The hour source is called only in clock mode; the 12 passed otherwise is ignored by IsNight.
    const bool night = IsNight(mode, mode == MODE_CLOCK ? m_hour() : 12);
    if (Scene::Director* director = Scene::Director::Instance()) {
        if (night) {
            director->StartEffect(EffectsConstants::GAME_EFFECT_NIGHT);
            director->StopEffect(EffectsConstants::GAME_EFFECT_BIRDS);
        } else {
            director->StopEffect(EffectsConstants::GAME_EFFECT_NIGHT);
            director->StartEffect(EffectsConstants::GAME_EFFECT_BIRDS);
        }
    }
    // This stands outside the director check, so lights and torch follow the flag even when there
    // is no director to switch effects.
    Scene::LightObject::SetLightsEnabled(night);
    // The world's hero carries his torch at night.
    if (World::Player* hero = World::WorldMap::CurrentPlayer()) hero->SetAttachmentVisible(0, night);
}

} // namespace Skirmer
