#include "skirmer/managers/WeatherManager.h"

#include <string>

#include "skirmer/common/EffectsConstants.h"
#include "skirmer/common/RegistryConstants.h"
#include "skirmer/common/RegistryPath.h"
#include "skirmer/scene/CloudsEffect.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/FogOverlay.h"
#include "skirmer/scene/RainEffect.h"
#include "skirmer/scene/ThundersOverlay.h"
#include "zelk/application/doruvori/DoruvoriTime.h"
#include "zelk/base/RNG.h"
#include "zelk/base/Registry.h"

namespace Skirmer {

namespace {

const std::string& ModeKey()
{
    static const std::string key =
        RegistryPath::Join(RegistryConstants::BRANCH_SETTINGS, RegistryConstants::KEY_WEATHER_MODE);
    return key;
}

const int FOG_LAYERS = 2;
const float THUNDER_PAUSE_MIN = 4.0f;
const float THUNDER_PAUSE_MAX = 8.0f;

// Switches a named effect; false when the director does not know it.
template <class T>
T* NamedEffect(const char* name)
{
    Scene::Director* director = Scene::Director::Instance();
    return director ? dynamic_cast<T*>(director->GetEffect(name)) : nullptr;
}

void Switch(const char* name, bool on)
{
    Scene::Director* director = Scene::Director::Instance();
    if (!director) return;
    if (on) director->StartEffect(name);
    else director->StopEffect(name);
}

} // namespace

WeatherManager::WeatherManager()
    : m_feed([]() {
          WeatherService* service = WeatherService::GetInstance();
          return service ? service->GetWeather() : WeatherService::WeatherData();
      }),
      m_seed([]() { return Zelk::RNG::FreshSeed(); })
{
    s_pInstance = this;
}

WeatherManager::~WeatherManager() {}

int WeatherManager::GetMode()
{
    if (!Zelk::g_registry) return m_mode;
    int32_t mode = 0;
    if (!Zelk::g_registry->GetInt(ModeKey().c_str(), &mode)) {
        mode = MODE_REAL;
        Zelk::g_registry->SetInt(ModeKey().c_str(), mode);
    }
    return mode;
}

void WeatherManager::SetMode(int mode, bool apply)
{
    m_mode = mode;
    // Only the registry: the settings file is written where the game saves
    // its settings (closing the pause menu, losing focus, quitting).
    if (Zelk::g_registry) Zelk::g_registry->SetInt(ModeKey().c_str(), mode);
    if (apply) Apply();
}

WeatherManager::Weather WeatherManager::FromReport(const WeatherService::WeatherData& report)
{
    Weather weather;
    weather.clouds = report.cloudCover < 50 ? report.cloudCover : 50;
    if (report.precipitationMm > 2.0f) {
        // Limited before the conversion: a huge report must not overflow it.
        // The feed gives decimals such as 2.1, stored as 2.0999999: a hair
        // added before truncating keeps 2.1 mm at 105 drops, not 104.
        const double scaled = report.precipitationMm * 50.0 + 1e-3;
        const int drops = scaled >= 300.0 ? 300 : static_cast<int>(scaled);
        weather.drops = drops <= 35 ? 35 : drops;
    }
    const int code = report.weatherCode;
    weather.fog = code == 143 || code == 248 || code == 260;
    weather.thunder = code == 386 || code == 389;
    return weather;
}

WeatherManager::Weather WeatherManager::Roll(Zelk::RNG& random)
{
    // Clouds one time in 5; rain one time in 7, with thunder one time in 5
    // then; fog only without rain, one time in 10.
    Weather weather;
    if (random.GetInt() % 5 == 0) weather.clouds = static_cast<int>(random.GetInt() % 50);
    if (random.GetInt() % 7 == 0) {
        weather.drops = static_cast<int>(random.GetInt() % 265) + 35;
        weather.thunder = random.GetInt() % 5 == 0;
    } else {
        weather.fog = random.GetInt() % 10 == 0;
    }
    return weather;
}

void WeatherManager::Apply()
{
    Weather weather;
    const int mode = GetMode();
    if (mode == MODE_REAL) {
        weather = FromReport(m_feed());
    } else if (mode == MODE_RANDOM) {
        // Seeded once: a generator seeded again at every apply from the
        // clock's seconds repeats the roll of every apply within a second,
        // and from a run seed repeats one roll for the whole run.
        if (!m_seeded) {
            m_random.Seed(m_seed());
            m_seeded = true;
        }
        weather = Roll(m_random);
    }
    SetClouds(weather.clouds);
    SetRain(weather.drops);
    SetFog(weather.fog);
    SetThunders(weather.thunder);
}

void WeatherManager::SetClouds(int count)
{
    Scene::CloudsEffect* clouds = NamedEffect<Scene::CloudsEffect>(EffectsConstants::GAME_EFFECT_CLOUDS);
    if (count >= 1 && clouds) clouds->SetCloudCount(count);
    Switch(EffectsConstants::GAME_EFFECT_CLOUDS, count >= 1);
}

void WeatherManager::SetRain(int drops)
{
    Scene::RainEffect* rain = NamedEffect<Scene::RainEffect>(EffectsConstants::GAME_EFFECT_RAIN);
    if (drops >= 1 && rain) rain->SetDropCount(drops);
    Switch(EffectsConstants::GAME_EFFECT_RAIN, drops >= 1);
}

void WeatherManager::SetFog(bool on)
{
    Scene::FogOverlay* fog = NamedEffect<Scene::FogOverlay>(EffectsConstants::GAME_EFFECT_FOG);
    if (on && fog) fog->SetLayerCount(FOG_LAYERS);
    Switch(EffectsConstants::GAME_EFFECT_FOG, on);
}

void WeatherManager::SetThunders(bool on)
{
    Scene::ThundersOverlay* thunders = NamedEffect<Scene::ThundersOverlay>(EffectsConstants::GAME_EFFECT_THUNDERS);
    if (on && thunders) thunders->SetPause(THUNDER_PAUSE_MIN, THUNDER_PAUSE_MAX);
    Switch(EffectsConstants::GAME_EFFECT_THUNDERS, on);
}

} // namespace Skirmer
