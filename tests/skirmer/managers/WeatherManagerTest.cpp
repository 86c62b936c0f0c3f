// The weather and daylight managers over a director holding the real
// effects (birds stand in): the feed's report turned into clouds, rain, fog
// and thunder, random weather from a fixed seed, the modes that clear the
// sky, the clock's hour boundaries, and the mode keys created when missing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "skirmer/managers/DaylightManager.h"
#include "skirmer/managers/WeatherManager.h"
#include "skirmer/scene/CloudsEffect.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/FogOverlay.h"
#include "skirmer/scene/LightObject.h"
#include "skirmer/scene/NightOverlay.h"
#include "skirmer/scene/RainEffect.h"
#include "skirmer/scene/ThundersOverlay.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/RNG.h"
#include "zelk/base/Registry.h"

namespace {

using namespace Skirmer;
using namespace Skirmer::Scene;

class StandIn : public Effect {
public:
    StandIn() : Effect(6) {}
    void Draw(Zelk::Surface&) override {}
    void Update(const float&) override {}
};

Pellux::Scene::AABB2 Area()
{
    Pellux::Scene::AABB2 box;
    box.m_min = Pellux::Math::Vector2<float>(0, 0);
    box.m_max = Pellux::Math::Vector2<float>(200, 160);
    return box;
}

class Managers : public ::testing::Test {
protected:
    Managers()
    {
        Zelk::g_registry = new Zelk::Registry();
        new Director();
        Director& director = *Director::Instance();
        director.AddEffect("EFFECT_BIRDS", new StandIn(), 0);
        director.AddEffect("EFFECT_FOG", m_fog = new FogOverlay(Area()), 0);
        director.AddEffect("EFFECT_RAIN", m_rain = new RainEffect(Area(), 0), 1);
        director.AddEffect("EFFECT_CLOUDS", m_clouds = new CloudsEffect(Area(), 0), 2);
        director.AddEffect("EFFECT_THUNDERS", m_thunders = new ThundersOverlay(Area()), 4);
        director.AddEffect("EFFECT_NIGHT", new NightOverlay(Area()), 3);
        new WeatherManager();
        new DaylightManager();
        Weather().SetFeedSource([this] { return m_report; });
        Daylight().SetHourSource([this] { return m_hour; });
    }
    ~Managers() override
    {
        DaylightManager::DeleteInstance();
        WeatherManager::DeleteInstance();
        Director::DeleteInstance();
        LightObject::SetLightsEnabled(false);
        Zelk::g_registry = nullptr;
    }

    static WeatherManager& Weather() { return *WeatherManager::Instance(); }
    static DaylightManager& Daylight() { return *DaylightManager::Instance(); }
    static bool On(const char* name) { return Director::Instance()->IsEffectEnabled(name); }

    // What the four weather effects show now.
    WeatherManager::Weather Shown() const
    {
        WeatherManager::Weather shown;
        shown.clouds = On("EFFECT_CLOUDS") ? m_clouds->GetCloudCount() : 0;
        shown.drops = On("EFFECT_RAIN") ? static_cast<int>(m_rain->GetDrops().size()) : 0;
        shown.fog = On("EFFECT_FOG");
        shown.thunder = On("EFFECT_THUNDERS");
        return shown;
    }
    static void ExpectWeather(const WeatherManager::Weather& shown, const WeatherManager::Weather& expected)
    {
        EXPECT_EQ(shown.clouds, expected.clouds);
        EXPECT_EQ(shown.drops, expected.drops);
        EXPECT_EQ(shown.fog, expected.fog);
        EXPECT_EQ(shown.thunder, expected.thunder);
    }

    FogOverlay* m_fog;
    RainEffect* m_rain;
    CloudsEffect* m_clouds;
    ThundersOverlay* m_thunders;
    WeatherService::WeatherData m_report;
    int m_hour = 12;
};

TEST_F(Managers, RealWeatherFollowsTheFeedsReport)
{
    struct Case {
        int cloudCover;
        float precipitation;
        int code;
        WeatherManager::Weather expected;
    };
    const Case cases[] = {
        {80, 0.0f, 113, {50, 0, false, false}},
        {0, 2.0f, 113, {0, 0, false, false}},   // 2 mm is not yet rain
        {12, 2.1f, 248, {12, 105, true, false}},
        {0, 10.0f, 389, {0, 300, false, true}},
        {0, 2.5f, 143, {0, 125, true, false}},
        {0, 3.0f, 386, {0, 150, false, true}},
        {0, 1e30f, 260, {0, 300, true, false}}, // a wild report stays in range
        {-5, -1.0f, 0, {0, 0, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        m_report.cloudCover = c.cloudCover;
        m_report.precipitationMm = c.precipitation;
        m_report.weatherCode = c.code;
        Weather().SetMode(WeatherManager::MODE_REAL, true);
        ExpectWeather(Shown(), c.expected);
        if (c.expected.fog) {
            EXPECT_EQ(m_fog->GetLayers().size(), 2u);
        }
    }

    // The feed's record before any fetch starts nothing.
    m_report = WeatherService::WeatherData();
    Weather().Apply();
    ExpectWeather(Shown(), {0, 0, false, false});
}

TEST_F(Managers, RandomWeatherRollsFromTheSeedAndNoWeatherClearsTheSky)
{
    int rain = 0, fog = 0, clouds = 0;
    uint32_t rainySeed = 0;
    for (uint32_t seed = 1; seed <= 2100; ++seed) {
        Zelk::RNG rng;
        rng.Seed(seed);
        const WeatherManager::Weather w = WeatherManager::Roll(rng);
        EXPECT_TRUE(w.clouds >= 0 && w.clouds < 50);
        if (w.drops) {
            ++rain;
            rainySeed = rainySeed ? rainySeed : seed;
            EXPECT_TRUE(w.drops >= 35 && w.drops <= 299) << w.drops;
            EXPECT_FALSE(w.fog);
        } else {
            EXPECT_FALSE(w.thunder);
        }
        fog += w.fog;
        clouds += w.clouds > 0;
    }
    // One time in 7 rain, one in 10 fog without it, about one in 5 clouds.
    EXPECT_NEAR(rain, 300, 60);
    EXPECT_NEAR(fog, 180, 50);
    EXPECT_NEAR(clouds, 412, 70);

    // An apply rolls from the seed of the moment.
    ASSERT_NE(rainySeed, 0u);
    Weather().SetSeedSource([&] { return rainySeed; });
    Weather().SetMode(WeatherManager::MODE_RANDOM, true);
    Zelk::RNG rng;
    rng.Seed(rainySeed);
    ExpectWeather(Shown(), WeatherManager::Roll(rng));
    EXPECT_GT(Shown().drops, 0);

    // Mode 2, and any unexpected value, stop all four.
    for (int mode : {2, 7}) {
        Weather().SetMode(WeatherManager::MODE_RANDOM, true);
        Weather().SetMode(mode, true);
        ExpectWeather(Shown(), {0, 0, false, false});
    }
}

// A player re-choosing random weather rolls anew at every apply, as often
// as he likes: applies within one second (a clock-second seed that does not
// change) still bring rain one time in 7 and fog one time in 10 without it.
TEST_F(Managers, RandomWeatherRollsAnewAtEveryApplyWithinOneSecond)
{
    Weather().SetSeedSource([] { return 1700000000u; });
    int rain = 0, fog = 0;
    const int applies = 1400;
    for (int i = 0; i < applies; ++i) {
        Weather().SetMode(WeatherManager::MODE_RANDOM, true);
        rain += Shown().drops > 0;
        fog += Shown().fog;
    }
    EXPECT_NEAR(rain, applies / 7, 45);
    EXPECT_NEAR(fog, applies * 6 / 70, 40);
}

TEST_F(Managers, DaylightFollowsTheHourAndTheForcedModes)
{
    struct Case {
        int mode, hour;
        bool night;
    };
    const Case cases[] = {
        {0, 7, true}, {0, 8, false}, {0, 20, false}, {0, 21, true}, {0, 0, true},
        {2, 12, true}, {1, 0, false}, {5, 23, false},
    };
    // The current world's hero, whose torch the daylight lights at night:
    // 0 off, 1 on.
    World::WorldMap* world = new World::WorldMap();
    world->Reset();
    World::Player* hero = world->GetPlayer();
    ASSERT_NE(hero, nullptr);
    const auto torch = [hero]() { return hero->IsAttachmentVisible(0) ? 1 : 0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 100 + c.hour);
        m_hour = c.hour;
        Daylight().SetMode(c.mode, true);
        EXPECT_EQ(On("EFFECT_NIGHT"), c.night);
        EXPECT_EQ(On("EFFECT_BIRDS"), !c.night);
        EXPECT_EQ(LightObject::s_lightsEnabled, c.night);
        EXPECT_EQ(torch(), c.night ? 1 : 0);
    }
    // The hour counts only when applying.
    m_hour = 3;
    EXPECT_FALSE(On("EFFECT_NIGHT"));
    World::WorldMap::DeleteInstance();
}

TEST_F(Managers, MissingModesAreCreatedAsZeroAndStoredModesApplyOnlyWhenAsked)
{
    const char* weatherKey = "/settings/weatherMode";
    const char* daylightKey = "/settings/daylightMode";
    int32_t stored = -1;
    ASSERT_FALSE(Zelk::g_registry->GetInt(weatherKey, &stored));
    EXPECT_EQ(Weather().GetMode(), 0);
    EXPECT_EQ(Daylight().GetMode(), 0);
    EXPECT_TRUE(Zelk::g_registry->GetInt(weatherKey, &stored));
    EXPECT_EQ(stored, 0);
    EXPECT_TRUE(Zelk::g_registry->GetInt(daylightKey, &stored));
    EXPECT_EQ(stored, 0);

    // The tutorial's round: day without weather, then the modes go back to
    // 0 unapplied, so the scene keeps day and a clear sky.
    m_hour = 23;
    m_report.precipitationMm = 5.0f;
    Daylight().SetMode(DaylightManager::MODE_DAY, true);
    Weather().SetMode(WeatherManager::MODE_NONE, true);
    Daylight().SetMode(DaylightManager::MODE_CLOCK, false);
    Weather().SetMode(WeatherManager::MODE_REAL, false);
    EXPECT_EQ(Daylight().GetMode(), 0);
    EXPECT_EQ(Weather().GetMode(), 0);
    EXPECT_FALSE(On("EFFECT_NIGHT"));
    ExpectWeather(Shown(), {0, 0, false, false});
    Weather().Apply();
    Daylight().Apply();
    EXPECT_EQ(Shown().drops, 250);
    EXPECT_TRUE(On("EFFECT_NIGHT"));
}

} // namespace
