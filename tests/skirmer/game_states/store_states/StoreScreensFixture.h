#pragma once
// The selling screens' world for tests: the display, registry, dispatchers
// and event recorder of the display tests, fonts that measure 8 x 16 a
// character, flat button images, a machine to push screens on, the
// platform recording opened pages, and a hero whose stats the test sets.
#include <string>

#include "HudFixture.h"
#include "PopupFixture.h"
#include "platform/Platform.h"
#include "skirmer/game_states/store_states/StoreScreenSupport.h"
#include "skirmer/scene/Director.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/Registry.h"

namespace StoreTest {

class SellingFixture : public UiTest::HudFixture {
protected:
    SellingFixture() : m_machine(-1)
    {
        for (const char* font : {"fonts/font_big.xml@linear", "fonts/font_normal.xml@linear",
                                 "fonts/rgba/font_outline.xml@linear", "fonts/rgba/victory_small.xml@linear"})
            AsciiFont(font);
        for (const char* image :
             {"ui/buttons/button_red.png@linear", "ui/buttons/button_red_push.png@linear",
              "ui/buttons/button_red_long.png@linear", "ui/buttons/button_red_long_push.png@linear",
              "ui/buttons/button_yellow_long.png@linear", "ui/buttons/button_yellow_long_push.png@linear",
              "ui/buttons/button_blue_long.png@linear", "ui/buttons/button_blue_long_push.png@linear",
              "ui/buttons/button_cyan_long.png@linear", "ui/buttons/button_cyan_long_push.png@linear",
              "ui/buttons/button_green_long.png@linear", "ui/buttons/button_green_long_push.png@linear",
              "ui/buttons/button_green.png@linear", "ui/buttons/button_green_push.png@linear",
              "ui/buttons/button_blue.png@linear", "ui/buttons/button_blue_push.png@linear",
              "ui/buttons/button_blue_high.png@linear", "ui/buttons/button_blue_high_push.png@linear"})
            m_assets.Image(image, 120, 32);
        Platform::Options options;
        options.traceToMemory = true;
        options.launchUrls = false;
        std::string error;
        Platform::Configure(options, error);
    }
    ~SellingFixture() override
    {
        std::vector<int> ids;
        for (const auto& entry : m_machine.GetRegistry()) ids.push_back(entry.first);
        for (int id : ids) m_machine.Unregister(id);
        RemoveHero();
        if (m_ownDirector) Skirmer::Scene::Director::DeleteInstance();
        Platform::Options options;
        std::string error;
        Platform::Configure(options, error);
    }

    void Show(int id)
    {
        m_machine.RequestPush(id);
        Frame();
    }
    void Frame(int dt = 25)
    {
        Skirmer::Io::TouchEventDispatcher::Instance()->Flush();
        m_machine.Update(nullptr, dt);
    }
    static void Tap(const ZelkExt::UIComponent* w)
    {
        Skirmer::Io::TouchEventDispatcher::Instance()->Push(At(Skirmer::Io::TouchEvent::DOWN, w));
        Skirmer::Io::TouchEventDispatcher::Instance()->Push(At(Skirmer::Io::TouchEvent::UP, w));
    }
    static float Stored(int index)
    {
        return Zelk::g_registry->GetFloatValue(("/progress/inventory/collectible/" + std::to_string(index)).c_str());
    }
    static void Store(int index, float value)
    {
        Zelk::g_registry->SetFloat(("/progress/inventory/collectible/" + std::to_string(index)).c_str(), value);
    }

    // A stat of the player, set on the hero of a world map made for it on
    // first use, as the screens read it.
    void SetStat(int index, float value)
    {
        if (!Skirmer::World::WorldMap::Instance()) {
            if (!Skirmer::Scene::Director::Instance()) {
                new Skirmer::Scene::Director();
                m_ownDirector = true;
            }
            (new Skirmer::World::WorldMap())->Reset();
        }
        Skirmer::World::WorldMap::Instance()->GetPlayer()->SetStat(index, value);
    }
    // No world map, so no player to ask.
    static void RemoveHero() { Skirmer::World::WorldMap::DeleteInstance(); }

    Skirmer::GameStateMachine m_machine;
    bool m_ownDirector = false;
};

} // namespace StoreTest
