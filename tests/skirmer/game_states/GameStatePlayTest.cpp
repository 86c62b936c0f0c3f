// The play screen: its game-event switchboard (event -> collection, display,
// pad and screen requests), the pad observers near a citizen, the level end
// with its payout and records, and the village's offer countdowns.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "HudFixture.h"
#include "SelectedPlace.h"
#include "PlacementLog.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/GameServicesScreens.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/LevelCreators.h"
#include "skirmer/game_states/PlayFlow.h"
#include "skirmer/game_states/store_states/GameStateMoreGems.h"
#include "skirmer/game_states/store_states/GameStateNewOffer.h"
#include "skirmer/game_states/store_states/GameStateTapjoy.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/io/ScreenIds.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/logic/missions/LevelObjectives.h"
#include "skirmer/logic/missions/MissionFactories.h"
#include "skirmer/logic/missions/MissionLinks.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/scene/Director.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/ui/game/VirtualPad.h"
#include "skirmer/world/LevelLinks.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Bug.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/CreatureLinks.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/StandardPickup.h"
#include "skirmer/world/objects/active_entities/UserController.h"
#include "skirmer/world/objects/static_entities/InteractiveEntity.h"
#include "support/JoinedService.h"
#include "support/TestSupport.h"
#include "zelk_ext/network/LocalNotification.h"
#include "zelk_ext/ui/UIContainer.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIProgressBar.h"

namespace {

// A pad's base image: the strip holding the knobs holds, in order, the
// attack knob, the attack base, the stick's base and the stick's knob.
ZelkExt::UIImage* PadBase(const Skirmer::Ui::VirtualPad& pad, int index)
{
    const ZelkExt::UIContainer* strip = pad.GetKnobImage(0)->GetParent();
    return dynamic_cast<ZelkExt::UIImage*>(strip->GetChildren().at(index == 0 ? 1 : 2));
}

using Skirmer::GameStatePlay;
using Skirmer::Io::GameEvent;
using Skirmer::World::WorldMap;
typedef std::vector<std::string> Lines;

float Collectible(int index)
{
    return Zelk::g_registry->GetFloatValue(("/progress/inventory/collectible/" + std::to_string(index)).c_str());
}

void SetCollectible(int index, float value)
{
    Zelk::g_registry->SetFloat(("/progress/inventory/collectible/" + std::to_string(index)).c_str(), value);
}

class Townsman : public Skirmer::World::ActiveEntity {
public:
    Townsman() : ActiveEntity(Vec2(10, 10), "Citizen") {}
    void Update(float) override {}
};

class GameStatePlayTest : public UiTest::HudFixture {
protected:
    GameStatePlayTest() : m_machine(-1)
    {
        // A creature script with a hundred experience a level (from level 1
        // up) and a level cap well above the levels played here, so the
        // hero has no boss fight due.
        Skirmer::Logic::EntityParamsDb::Instance()->LoadText(
            "function GetLevelUpReq(level) return math.max(level, 1) * 100 end\n"
            "function GetMaxPlayerLevel() return 50 end\n",
            "=level table");
        new Skirmer::Scene::Director();
        WorldMap* world = new WorldMap();
        world->Reset();
        m_hero = world->GetPlayer();
        m_play = new GameStatePlay();
        m_play->SetTownFlag(false);
        m_play->OnEnter(nullptr, m_machine, 0);
        m_log->events.clear();
    }
    ~GameStatePlayTest() override
    {
        m_play->OnExit(nullptr, m_machine, 0);
        delete m_play;
        WorldMap::DeleteInstance();
        Skirmer::Scene::Director::DeleteInstance();
        Skirmer::Logic::LevelStats::DeleteInstance();
        Skirmer::Logic::MissionSolver::DeleteInstance();
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
    }

    void Send(int type, float value = 0.0f, const std::string& text = std::string())
    {
        Skirmer::Io::GameEventDispatcher::SendEvent(type, value, text);
    }
    // A sword the player does not own, at level 5: every offer has it.
    void LoadOfferSword()
    {
        m_storage.WriteData("w.xml", "<weapons><weapon id='W_Sword'><soft_currency><exact_value val='100'/>"
                                     "</soft_currency><hard_currency><exact_value val='0'/></hard_currency><level>"
                                     "<exact_value val='1'/></level><strength><exact_value val='10'/></strength>"
                                     "<storeIconPath>i.png</storeIconPath></weapon></weapons>");
        ASSERT_TRUE(Skirmer::Logic::CharacterDatabase::Instance()->LoadWeapons("Player", "w.xml"));
        SetCollectible(4, 5.0f);
    }
    // Whether the entries, one after another, show the offer of a kind
    // registered alone under its screen id.
    static std::vector<bool> OffersShown(GameStatePlay& play, int screen, int kind, int entries)
    {
        Skirmer::GameStateMachine machine(-1);
        machine.Register(screen, new Skirmer::GameStateNewOffer(kind));
        std::vector<bool> shown;
        for (int entry = 0; entry < entries; ++entry) shown.push_back(play.ShowOffers(machine));
        machine.Unregister(screen);
        return shown;
    }

    Skirmer::GameStateMachine m_machine;
    // The map's selected place (none at first).
    UiTest::SelectedPlace m_place{m_machine};
    GameStatePlay* m_play;
    Skirmer::World::Player* m_hero = nullptr;
};

TEST_F(GameStatePlayTest, PickupsReachTheCollectionAndThePadAndDisplayFollowTheirEvents)
{
    struct Case {
        int type;
        float value;
        int index; // collectible changed, -1 none
        float expected;
    } cases[] = {
        {GameEvent::COINS_PICKED, 5, 2, 5},   {GameEvent::COINS_PICKED, 2.5f, 2, 7.5f},
        {GameEvent::GEMS_PICKED, 3, 3, 3},    {GameEvent::HUD_COUNTER, 1, 1, 1},
        {GameEvent::EXPERIENCE_PICKED, 40, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Send(c.type, c.value);
        EXPECT_FLOAT_EQ(Collectible(c.index), c.expected);
    }
    EXPECT_FLOAT_EQ(HudBar(*m_play->GetHud(), false)->GetProgress(), 0.4f);

    Send(GameEvent::VIRTUAL_PAD_VISIBLE, 0);
    EXPECT_FALSE(m_play->GetPad()->IsVisible());
    Send(GameEvent::VIRTUAL_PAD_VISIBLE, 1);
    EXPECT_TRUE(m_play->GetPad()->IsVisible());
    Send(GameEvent::HUD_ELEMENT_VISIBLE, 0);
    EXPECT_FALSE(m_play->GetHud()->SetActive(false)) << "hidden: no longer active";
    EXPECT_FALSE(m_play->OnEvent(GameEvent{GameEvent::TUTORIAL_NEXT, 0, ""})) << "not one of the screen's events";
}

// What the game asks of the sound manager, money sounds counted.
class MoneyEar : public Skirmer::Sfx::SoundManager::Listener {
public:
    MoneyEar() : m_made(!Skirmer::Sfx::SoundManager::Instance())
    {
        if (m_made) new Skirmer::Sfx::SoundManager();
        Skirmer::Sfx::SoundManager::Instance()->SetListener(this);
    }
    ~MoneyEar() override
    {
        Skirmer::Sfx::SoundManager::Instance()->SetListener(nullptr);
        if (m_made) Skirmer::Sfx::SoundManager::DeleteInstance();
    }
    void OnPlay(const std::string& id, Kind) override { heard += id == "SFX_COMMON_MONEY"; }
    int heard = 0;

private:
    bool m_made;
};

// Coins, gems and energy gained by event go through the hero: in the
// village they sound as money, in a level they do not, and what is stored
// keeps the progress manager's bounds (here the energy maximum of 10).
TEST_F(GameStatePlayTest, GainsByEventSoundAsMoneyInTheVillageAndKeepTheirBounds)
{
    Skirmer::Services::Scope<Skirmer::World::CreatureLinks> links(
        TestSupport::JoinedService<Skirmer::World::CreatureLinks>());
    MoneyEar ear;
    const struct {
        bool village;
        int type;
        float value;
        int index;
        float stored;
        int heard;
    } cases[] = {
        {true, GameEvent::COINS_PICKED, 25, 2, 25, 1},  {true, GameEvent::GEMS_PICKED, 2, 3, 2, 1},
        {true, GameEvent::HUD_COUNTER, 4, 1, 4, 1},     {true, GameEvent::HUD_COUNTER, 50, 1, 10, 1},
        {false, GameEvent::COINS_PICKED, 25, 2, 50, 0}, {false, GameEvent::GEMS_PICKED, 1, 3, 3, 0},
        {true, GameEvent::HUD_COUNTER, 0, 1, 10, 0},    // nothing gained
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.value) + (c.village ? " village" : " level"));
        m_play->SetTownFlag(c.village);
        ear.heard = 0;
        Send(c.type, c.value);
        EXPECT_EQ(ear.heard, c.heard);
        EXPECT_FLOAT_EQ(Collectible(c.index), c.stored);
        EXPECT_FLOAT_EQ(m_hero->GetCollectionItem(c.index), c.stored);
    }
}

TEST_F(GameStatePlayTest, ExperienceReachingTheRequirementLevelsUpAndEmptiesTheBar)
{
    SetCollectible(4, 1); // level 1: 100 to go
    Send(GameEvent::EXPERIENCE_PICKED, 100);
    EXPECT_EQ(m_log->events, (Lines{"20:100", "19:0"}));
    EXPECT_FLOAT_EQ(Collectible(4), 2);
    EXPECT_FLOAT_EQ(Collectible(0), 0);
    EXPECT_FLOAT_EQ(HudBar(*m_play->GetHud(), false)->GetProgress(), 0.0f);

    m_hero->SetLevelCap(2); // level 2 reached the cap: the boss fight is due
    Send(GameEvent::EXPERIENCE_PICKED, 500);
    EXPECT_FLOAT_EQ(Collectible(0), 0) << "no experience while a boss fight is due";
    EXPECT_FLOAT_EQ(Collectible(4), 2);
}

TEST_F(GameStatePlayTest, ARevivePaysOnlyWithEnoughGems)
{
    // A revived hero is back at full life.
    m_hero->SetStat(Skirmer::World::Humanoid::CA_LIFE_MAX, 100);
    m_hero->SetStat(Skirmer::World::Humanoid::CA_LIFE, 0);
    SetCollectible(3, 9);
    Send(GameEvent::PLAYER_REVIVED, 10);
    EXPECT_FLOAT_EQ(m_hero->GetStat(Skirmer::World::Humanoid::CA_LIFE), 0);
    EXPECT_FLOAT_EQ(Collectible(3), 9);
    SetCollectible(3, 10);
    Send(GameEvent::PLAYER_REVIVED, 10);
    EXPECT_FLOAT_EQ(m_hero->GetStat(Skirmer::World::Humanoid::CA_LIFE), 100);
    EXPECT_FLOAT_EQ(Collectible(3), 0);
}

TEST_F(GameStatePlayTest, KillsAndCombosAreCounted)
{
    Send(GameEvent::ENEMY_KILLED, 2.7f, "Bear");
    Send(GameEvent::ENEMY_KILLED, 2, "Bear");
    EXPECT_EQ(Zelk::g_registry->GetIntValue("/progress/kills/Bear/2"), 2);

    Skirmer::Logic::LevelStats* stats = Skirmer::Logic::LevelStats::Instance();
    stats->RegisterStatsId(Skirmer::Logic::LevelStats::CATEGORY_EVENTS, "ComboHit");
    Send(GameEvent::COMBO_ENDED, 7);
    Send(GameEvent::COMBO_ENDED, 3);
    EXPECT_EQ(stats->GetCurrent(Skirmer::Logic::LevelStats::CATEGORY_EVENTS, "ComboHit"), 7)
        << "the level keeps its longest combo";
}

// Entering shows the hero's running combo, whatever it is: none hides the
// counter, three hits show it in green.
TEST_F(GameStatePlayTest, EnteringShowsTheHerosRunningCombo)
{
    Skirmer::Ui::Hud* hud = m_play->GetHud();
    ASSERT_NE(hud, nullptr);
    // The combo's labels, green first, stand in the counter's group.
    const std::vector<ZelkExt::UILabel*> labels = ComboLabels(*hud);
    ASSERT_EQ(labels.size(), 3u);
    const ZelkExt::UIContainer* combo = labels[0]->GetParent();
    EXPECT_FALSE(combo->IsVisible());
    m_play->OnExit(nullptr, m_machine, 0);
    for (int hit = 0; hit < 3; ++hit) m_hero->RegisterComboHit();
    m_play->OnEnter(nullptr, m_machine, 0);
    EXPECT_TRUE(combo->IsVisible());
    EXPECT_TRUE(labels[0]->IsVisible());
    EXPECT_EQ(labels[0]->GetText(), Zelk::WideString(U"3"));
}

TEST_F(GameStatePlayTest, TalkingToACitizenAsksForItsScreen)
{
    struct Case {
        float kind;
        const char* request;
    } cases[] = {{0, "7:11"}, {1, "7:4"}, {2, "7:4"}, {3, "7:14"}, {4, "7:22"}, {5, "7:37"}, {9, "7:4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        m_log->events.clear();
        Send(GameEvent::CITIZEN_VISITED, c.kind, "Someone");
        EXPECT_EQ(m_log->events.back(), c.request);
    }
}

TEST_F(GameStatePlayTest, NearACitizenTheAttackButtonTalksOnARelease)
{
    WorldMap::Instance()->AddNamedEntity("Captain", new Townsman());
    Skirmer::Ui::VirtualPad* pad = m_play->GetPad();
    Send(GameEvent::CITIZEN_TALKS, 0, "Captain");
    Skirmer::Ui::VirtualPad::Observer* talk = pad->GetObserver(0);
    ASSERT_NE(talk, m_play->GetController());
    EXPECT_EQ(pad->GetObserver(1), m_play->GetController()) << "the stick still steers";
    Send(GameEvent::CITIZEN_STOPS, 0, "Captain");
    EXPECT_EQ(pad->GetObserver(0), m_play->GetController());
}

// Near an interactive entity the attack button wears the entity's pictures
// and uses it on the release that ends a press; leaving it gives the attack
// button its own pictures back.
TEST_F(GameStatePlayTest, NearAnInteractiveEntityTheAttackButtonUsesItInItsOwnPictures)
{
    class Well : public Skirmer::World::InteractiveEntity {
    public:
        Well()
            : InteractiveEntity(Vec2(10, 10), Pellux::Scene::Sphere2(20), Pellux::Scene::Sphere2(5), "Well",
                                "well/button_push.png", "well/button.png")
        {
        }
        void Interact() override { ++uses; }
        int uses = 0;
    };
    m_assets.Image("well/button_push.png", 90, 90);
    m_assets.Image("well/button.png", 92, 92);
    // The entity finds its pictures through the atlas manager, as in the game.
    const bool ownAtlases = !Skirmer::AtlasManager::Instance();
    if (ownAtlases) new Skirmer::AtlasManager();
    Well* well = new Well();
    ASSERT_TRUE(well->GetPadButtonImage() && well->GetPadBackgroundImage());
    WorldMap::Instance()->AddNamedEntity("Well", well);
    Skirmer::Ui::VirtualPad* pad = m_play->GetPad();
    const Zelk::SmartPtr<Zelk::Surface> attackBase = m_assets.Image("attack/push.png", 80, 80);
    const Zelk::SmartPtr<Zelk::Surface> attackKnob = m_assets.Image("attack/button.png", 82, 82);
    pad->SetBaseImage(0, attackBase);
    pad->SetKnobImage(0, attackKnob);

    Send(GameEvent::ENTITY_ACTIVATED, 0, "Well");
    EXPECT_EQ(PadBase(*pad, 0)->GetImage(), well->GetPadButtonImage());
    EXPECT_EQ(pad->GetKnobImage(0)->GetImage(), well->GetPadBackgroundImage());
    Skirmer::Ui::VirtualPad::Observer* use = pad->GetObserver(0);
    ASSERT_NE(use, m_play->GetController());

    const Skirmer::Ui::VirtualPad::Vec2 zero(0, 0);
    m_log->events.clear();
    use->OnPadMoved(0, zero, true);
    EXPECT_EQ(well->uses, 0) << "the press alone does nothing";
    use->OnPadMoved(0, zero, false);
    EXPECT_EQ(well->uses, 1);
    EXPECT_TRUE(m_log->events.empty()) << "using it is the entity's business, not an event";

    // A press that a hidden pad interrupts does nothing.
    use->OnPadMoved(0, zero, true);
    use->OnPadHidden(0, zero, false);
    use->OnPadMoved(0, zero, false);
    EXPECT_EQ(well->uses, 1);

    Send(GameEvent::ENTITY_USED, 0, "Well");
    EXPECT_EQ(pad->GetObserver(0), m_play->GetController());
    EXPECT_EQ(PadBase(*pad, 0)->GetImage(), attackBase);
    EXPECT_EQ(pad->GetKnobImage(0)->GetImage(), attackKnob);
    if (ownAtlases) Skirmer::AtlasManager::DeleteInstance();
}

// Two entities within the hero's reach: the attack button acts on the
// latest to come that is still there and wears its pictures; it goes back
// to the attack only when none is left, or when a leave names none of them
// (the tutorial's, as it closes the store).
TEST_F(GameStatePlayTest, WithTwoInReachTheButtonActsOnTheLatestStillThere)
{
    class Well : public Skirmer::World::InteractiveEntity {
    public:
        explicit Well(const char* name, const char* push, const char* button)
            : InteractiveEntity(Vec2(10, 10), Pellux::Scene::Sphere2(20), Pellux::Scene::Sphere2(5), name, push,
                                button)
        {
        }
        void Interact() override { ++uses; }
        int uses = 0;
    };
    m_assets.Image("a/push.png", 90, 90);
    m_assets.Image("a/button.png", 92, 92);
    m_assets.Image("b/push.png", 70, 70);
    m_assets.Image("b/button.png", 72, 72);
    const bool ownAtlases = !Skirmer::AtlasManager::Instance();
    if (ownAtlases) new Skirmer::AtlasManager();
    Well* a = new Well("A", "a/push.png", "a/button.png");
    Well* b = new Well("B", "b/push.png", "b/button.png");
    WorldMap::Instance()->AddNamedEntity("A", a);
    WorldMap::Instance()->AddNamedEntity("B", b);
    Skirmer::Ui::VirtualPad* pad = m_play->GetPad();
    const Zelk::SmartPtr<Zelk::Surface> attack = m_assets.Image("attack/push.png", 80, 80);
    pad->SetBaseImage(0, attack);

    struct Step {
        int type;
        const char* name;
    };
    const int IN = GameEvent::ENTITY_ACTIVATED, OUT = GameEvent::ENTITY_USED;
    const struct {
        std::vector<Step> steps;
        const Well* acted; // null: the attack button
    } cases[] = {
        {{{IN, "A"}, {IN, "B"}}, b},
        {{{IN, "A"}, {IN, "B"}, {OUT, "B"}}, a},
        {{{IN, "A"}, {IN, "B"}, {OUT, "A"}}, b},
        {{{IN, "A"}, {IN, "B"}, {OUT, "A"}, {OUT, "B"}}, nullptr},
        {{{IN, "A"}, {IN, "B"}, {IN, "A"}}, a},
        {{{IN, "A"}, {IN, "B"}, {IN, "A"}, {OUT, "A"}}, b},
        {{{IN, "A"}, {IN, "B"}, {OUT, ""}}, nullptr},
        {{{OUT, "A"}, {IN, "B"}}, b},
    };
    const Skirmer::Ui::VirtualPad::Vec2 zero(0, 0);
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        for (const Step& step : cases[i].steps) Send(step.type, 0, step.name);
        a->uses = b->uses = 0;
        Skirmer::Ui::VirtualPad::Observer* button = pad->GetObserver(0);
        button->OnPadMoved(0, zero, true);
        button->OnPadMoved(0, zero, false);
        if (!cases[i].acted) {
            EXPECT_EQ(button, m_play->GetController());
            EXPECT_EQ(PadBase(*pad, 0)->GetImage(), attack);
        } else {
            EXPECT_EQ(a->uses, cases[i].acted == a ? 1 : 0);
            EXPECT_EQ(b->uses, cases[i].acted == b ? 1 : 0);
            Well* acted = cases[i].acted == a ? a : b;
            EXPECT_EQ(PadBase(*pad, 0)->GetImage(), acted->GetPadButtonImage());
        }
        // Both left: the next case starts from the attack button.
        Send(OUT, 0, "");
        ASSERT_EQ(pad->GetObserver(0), m_play->GetController());
    }
    if (ownAtlases) Skirmer::AtlasManager::DeleteInstance();
}

// What is within the hero's reach belongs to one world: an entity taken out
// of the world is passed over when the button goes back, and a world that
// is replaced (a level loaded, with or without leaving the screen) takes
// its whole reach with it, so the attack comes back and a townsman of the
// same name in the new world is never talked to from afar.
TEST_F(GameStatePlayTest, TheAttackComesBackWhenWhatHeldTheButtonIsGone)
{
    class Well : public Skirmer::World::InteractiveEntity {
    public:
        explicit Well(const std::string& name)
            : InteractiveEntity(Vec2(10, 10), Pellux::Scene::Sphere2(20), Pellux::Scene::Sphere2(5),
                                name.c_str(), "well/push.png", "well/button.png")
        {
        }
        void Interact() override { ++uses; }
        int uses = 0;
    };
    m_assets.Image("well/push.png", 90, 90);
    m_assets.Image("well/button.png", 92, 92);
    const bool ownAtlases = !Skirmer::AtlasManager::Instance();
    if (ownAtlases) new Skirmer::AtlasManager();
    Skirmer::Ui::VirtualPad* pad = m_play->GetPad();
    const Zelk::SmartPtr<Zelk::Surface> attack = m_assets.Image("attack/push.png", 80, 80);
    pad->SetBaseImage(0, attack);
    // A new current world with its own A, B and C.
    const auto newWorld = [] {
        WorldMap::PushWorld();
        WorldMap::Instance()->Reset();
        for (const char* name : {"A", "B", "C"}) WorldMap::Instance()->AddNamedEntity(name, new Well(name));
    };
    const auto well = [](const std::string& name) {
        return dynamic_cast<Well*>(WorldMap::Instance()->GetEntityByName(name));
    };

    enum Kind { IN, OUT, GONE, NEW_WORLD, REENTER, FRAME };
    struct Step {
        Kind kind;
        const char* name;
    };
    const struct {
        std::vector<Step> steps;
        const char* acted; // null: the attack button
    } cases[] = {
        {{{IN, "A"}, {IN, "B"}, {GONE, "A"}, {OUT, "B"}}, nullptr},
        {{{IN, "A"}, {IN, "B"}, {GONE, "B"}, {OUT, "A"}}, nullptr},
        {{{IN, "A"}, {IN, "B"}, {IN, "C"}, {GONE, "B"}, {OUT, "C"}}, "A"},
        {{{IN, "A"}, {REENTER, ""}}, nullptr},
        {{{IN, "A"}, {REENTER, ""}, {IN, "B"}, {OUT, "B"}}, nullptr},
        {{{IN, "A"}, {NEW_WORLD, ""}, {IN, "B"}, {OUT, "B"}}, nullptr},
        {{{IN, "A"}, {NEW_WORLD, ""}, {FRAME, ""}}, nullptr},
        {{{IN, "A"}, {NEW_WORLD, ""}, {IN, "B"}}, "B"},
    };
    const size_t keptBefore = WorldMap::KeptWorldCount();
    const Skirmer::Ui::VirtualPad::Vec2 zero(0, 0);
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        newWorld();
        for (const Step& step : cases[i].steps) {
            switch (step.kind) {
            case IN: Send(GameEvent::ENTITY_ACTIVATED, 0, step.name); break;
            case OUT: Send(GameEvent::ENTITY_USED, 0, step.name); break;
            case GONE: WorldMap::Instance()->RemoveNamedEntity(step.name, true); break;
            case NEW_WORLD: newWorld(); break;
            case REENTER:
                m_play->OnExit(nullptr, m_machine, 0);
                newWorld();
                m_play->OnEnter(nullptr, m_machine, 0);
                break;
            case FRAME: m_play->Update(nullptr, m_machine, 16); break;
            }
        }
        Skirmer::Ui::VirtualPad::Observer* button = pad->GetObserver(0);
        button->OnPadMoved(0, zero, true);
        button->OnPadMoved(0, zero, false);
        for (const char* name : {"A", "B", "C"}) {
            const Well* w = well(name);
            if (!w) continue; // taken out of the world
            const bool acted = cases[i].acted && std::string(cases[i].acted) == name;
            EXPECT_EQ(w->uses, acted ? 1 : 0) << name;
        }
        if (!cases[i].acted) {
            EXPECT_EQ(button, m_play->GetController());
            EXPECT_EQ(PadBase(*pad, 0)->GetImage(), attack);
        }
        Send(GameEvent::ENTITY_USED, 0, "");
        while (WorldMap::KeptWorldCount() > keptBefore) WorldMap::PopWorld();
        ASSERT_EQ(pad->GetObserver(0), m_play->GetController());
    }
    if (ownAtlases) Skirmer::AtlasManager::DeleteInstance();
}

TEST_F(GameStatePlayTest, AWonLevelPaysTheLocationInItsCurrencyOnce)
{
    struct Case {
        bool located;
        int currency;
        float coins, gems;
        Lines events;
    } cases[] = {
        {true, 0, 12, 0, {"3:1", "42:1", "7:5"}},
        {true, 1, 0, 12, {"3:1", "42:1", "7:5"}},
        {true, 7, 0, 0, {"3:1", "42:1", "7:5"}}, // an unknown currency pays nothing
        {false, 0, 0, 0, {"3:1", "7:5"}},        // no location: no reward steps
    };
    // The level's goal, which the level end switches off.
    Skirmer::JoinLevelHooks();
    ASSERT_TRUE(m_storage.WriteData("data/missions/primary.xml",
                                    "<missions><mission id='Primary' type='mission'><objectives>"
                                    "<objective id='KillEnemy' type='Bear' count='2'/></objectives></mission>"
                                    "</missions>"));
    Skirmer::Logic::MissionSolver* solver = Skirmer::Logic::MissionSolver::Instance();
    ASSERT_TRUE(solver->LoadFromFile("data/missions/primary.xml"));
    // The hero's end-level sequence, requested or under way; without an
    // animation to wait for, it pushes the summary screen (7:5) on the frame
    // after the level end.
    const auto levelEnds = [this]() {
        int ends = m_hero->GetCurrentStateId() == Skirmer::World::Player::STATE_END_LEVEL ? 1 : 0;
        for (const auto& request : m_hero->GetMachine().GetRequests())
            ends += request.id == Skirmer::World::Player::STATE_END_LEVEL ? 1 : 0;
        return ends;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        SetCollectible(2, 0);
        SetCollectible(3, 0);
        m_place.SetReward(1, c.currency, 12);
        m_place.Select(c.located);
        m_log->events.clear();
        // The hero stands idle before the level ends.
        m_hero->GetMachine().RequestChange(Skirmer::World::Player::STATE_IDLE);
        m_hero->GetMachine().Process(m_hero, 0);
        solver->SetMissionActive("Primary", true);
        Send(GameEvent::LEVEL_ENDED, 1);
        m_play->SetPendingLevelEnd(true);
        m_play->Update(nullptr, m_machine, 25);
        m_play->Update(nullptr, m_machine, 25);
        EXPECT_FLOAT_EQ(Collectible(2), c.coins);
        EXPECT_FLOAT_EQ(Collectible(3), c.gems);
        EXPECT_EQ(m_log->events, c.events);
        EXPECT_EQ(levelEnds(), 1) << "the level ends, once";
        EXPECT_FALSE(solver->FindMission("Primary")->IsActive()) << "Primary off";
        m_play->OnExit(nullptr, m_machine, 0);
        m_play->OnEnter(nullptr, m_machine, 0);
    }
}

TEST_F(GameStatePlayTest, LevelStatisticsAreSavedOnceWhetherTheLevelEndsOrIsLeft)
{
    Skirmer::Logic::LevelStats* stats = Skirmer::Logic::LevelStats::Instance();
    stats->RegisterStatsId(Skirmer::Logic::LevelStats::CATEGORY_ENEMIES, "Bear");
    stats->RegisterStatsId(Skirmer::Logic::LevelStats::CATEGORY_EVENTS, "ComboHit");
    stats->Change("Bear", 3);
    stats->Change("Bear", -2); // two killed
    stats->Change("ComboHit", 5);
    m_play->SetPendingLevelEnd(false);
    m_play->Update(nullptr, m_machine, 25);
    m_play->OnExit(nullptr, m_machine, 0); // handled: not recorded again
    EXPECT_EQ(Zelk::g_registry->GetIntValue("/progress/total-kills"), 2);
    EXPECT_EQ(Zelk::g_registry->GetIntValue("/progress/max-combo"), 5);

    m_play->OnEnter(nullptr, m_machine, 0);
    stats->Change("Bear", -1);
    m_play->OnExit(nullptr, m_machine, 0); // left without an end: recorded
    EXPECT_EQ(Zelk::g_registry->GetIntValue("/progress/total-kills"), 5);
    m_play->OnEnter(nullptr, m_machine, 0);
}

// The screen's touch part is listed from entry to exit; the first village
// after the tutorial turns the reminders on and asks for the village's
// placement, the tutorial village asks for its own and leaves them off.
TEST_F(GameStatePlayTest, TheFirstVillageEntryTurnsRemindersOnOnceTheTutorialIsDone)
{
    typedef Pellux::Patterns::EventHandler<Skirmer::Io::TouchEvent> TouchHandler;
    auto listed = [](GameStatePlay* play) {
        const auto& handlers = Skirmer::Io::TouchEventDispatcher::Instance()->GetHandlers();
        return std::count(handlers.begin(), handlers.end(), static_cast<TouchHandler*>(play));
    };
    EXPECT_EQ(listed(m_play), 1);
    m_play->OnExit(nullptr, m_machine, 0);
    EXPECT_EQ(listed(m_play), 0);

    UiTest::PlacementLog placements;
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        delete m_play;
        Zelk::g_registry->SetBool(ZelkExt::LocalNotification::ENABLED_KEY, false);
        Zelk::g_registry->SetBool("/progress/tutorial/complete", complete);
        placements.asked.clear();
        m_play = new GameStatePlay();
        m_play->SetTownFlag(true);
        m_play->OnEnter(nullptr, m_machine, 0);
        EXPECT_EQ(ZelkExt::LocalNotification::Schedule("", "", 0, 0), complete) << "the reminders are on";
        EXPECT_EQ(placements.asked, Lines{complete ? "placement village" : "placement village_tutorial"});
        EXPECT_TRUE(m_play->OnEvent(Skirmer::Io::TouchEvent{Skirmer::Io::TouchEvent::DOWN, 5, 5, 0}));
        m_play->OnExit(nullptr, m_machine, 0);
    }
    Skirmer::Logic::StoreManager::DeleteInstance();
    m_play->OnEnter(nullptr, m_machine, 0);
}

TEST_F(GameStatePlayTest, TheRegularOfferComesOnTheThirdQualifyingEntry)
{
    LoadOfferSword();
    Zelk::g_registry->SetInt("/configuration/offer-show-every-adventure-min", 3);
    Zelk::g_registry->SetInt("/configuration/offer-show-every-adventure-max", 3);
    Zelk::g_registry->SetInt("/configuration/offer-show-limited-min", 0);
    Zelk::g_registry->SetInt("/configuration/offer-show-limited-max", 0);
    GameStatePlay play;
    // After the offer a new countdown of three is drawn.
    EXPECT_EQ(OffersShown(play, 15, 0, 7), (std::vector<bool>{false, false, true, false, false, true, false}));
    Skirmer::Logic::CharacterDatabase::DeleteInstance();
}

// A configuration key stored as the other numeric type is read as an absent
// one, never as its bits (the float 3.0 read as an int is 1077936128).
TEST_F(GameStatePlayTest, AConfigurationKeyOfTheOtherNumericTypeReadsAsAbsent)
{
    SetCollectible(3, 10.0f); // gems
    LoadOfferSword();
    // An offer's countdown is drawn up to its maximum: absent, there is
    // none and the first entry shows the offer; read as its bits, never.
    const auto firstEntryShows = [](int screen, int kind) {
        GameStatePlay play;
        return static_cast<int>(OffersShown(play, screen, kind, 1).front());
    };
    const struct {
        const char* key;
        float stored; // as a float, where each reader takes an int
        std::function<int()> read;
        int absent;
    } cases[] = {
        {"offer-show-every-adventure-max", 3.0f, [&] { return firstEntryShows(15, 0); }, 1},
        {"offer-show-limited-max", 3.0f, [&] { return firstEntryShows(16, 1); }, 1},
        {"more-gems-show-threshold", 50.0f,
         [] {
             Skirmer::GameStateMoreGems::ResetShown();
             return static_cast<int>(Skirmer::GameStateMoreGems::ShouldShow());
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.read(), c.absent);
        Zelk::g_registry->SetFloat((std::string("/configuration/") + c.key).c_str(), c.stored);
        EXPECT_EQ(c.read(), c.absent);
    }    Skirmer::Logic::CharacterDatabase::DeleteInstance();
}

// Points the offer wall reported are handed to their notice, which is
// pushed at once; with no notice to take them they wait.
TEST_F(GameStatePlayTest, OfferWallPointsGoToTheirNoticeOnTheNextFrame)
{
    new Skirmer::Io::MonetizationManager(Skirmer::Io::MonetizationManager::Services());
    Skirmer::Io::MonetizationManager* money = Skirmer::Io::MonetizationManager::Instance();
    Skirmer::GameStateMachine machine(-1);

    money->OnPointsEarned(40);
    m_play->Update(nullptr, machine, 16);
    EXPECT_EQ(money->m_pendingOfferWallPoints, 40) << "no notice registered: nothing is lost";
    EXPECT_TRUE(machine.GetRequests().empty());

    Skirmer::GameStateTapjoy* notice = new Skirmer::GameStateTapjoy();
    machine.Register(Skirmer::SCREEN_OFFER_WALL, notice);
    money->OnPointsEarned(60);
    m_play->Update(nullptr, machine, 16);
    EXPECT_EQ(notice->GetAmount(), 100);
    EXPECT_EQ(money->m_pendingOfferWallPoints, 0);
    ASSERT_EQ(machine.GetRequests().size(), 1u);
    EXPECT_EQ(machine.GetRequests().front().kind, Skirmer::GameStateMachine::REQUEST_PUSH);
    EXPECT_EQ(machine.GetRequests().front().id, Skirmer::SCREEN_OFFER_WALL);

    m_play->Update(nullptr, machine, 16);
    EXPECT_EQ(machine.GetRequests().size(), 1u) << "no points, no second push";
    machine.Unregister(Skirmer::SCREEN_OFFER_WALL);
    Skirmer::Io::MonetizationManager::DeleteInstance();
}

TEST_F(GameStatePlayTest, BackInTheVillageAtMostTheFirstDueNoticeIsPushed)
{
    const struct {
        float level;      // the old hag's notice is due from level 1 until shown
        bool hagShown;
        int gemThreshold; // more gems is due while the gems are at or below it
        int perksNotified; // new perks are due while fewer were notified than are unlocked
        const char* push;
    } cases[] = {
        {1.0f, false, 100, -1, "7:18"},
        {0.0f, false, 100, -1, "7:36"},
        {1.0f, true, 0, -1, "7:19"},
        {1.0f, true, 0, 0, ""},
    };
    Zelk::g_registry->SetBool("/progress/tutorial/complete", true);
    Zelk::g_registry->SetFloat("/progress/inventory/collectible/3", 5.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.push);
        Zelk::g_registry->SetFloat("/progress/inventory/collectible/4", c.level);
        Zelk::g_registry->SetBool("/progress/oldhag", c.hagShown);
        Zelk::g_registry->SetInt("/configuration/more-gems-show-threshold", c.gemThreshold);
        Zelk::g_registry->SetInt("/progress/perks/notified", c.perksNotified);
        Skirmer::GameStateMoreGems::ResetShown();
        m_play->OnExit(nullptr, m_machine, 0);
        m_play->SetTownFlag(true);
        m_log->events.clear();
        m_play->OnEnter(nullptr, m_machine, 0);
        Lines pushes;
        for (const std::string& e : m_log->events)
            if (e.compare(0, 2, "7:") == 0) pushes.push_back(e);
        EXPECT_EQ(pushes, c.push[0] ? Lines{c.push} : Lines{});
    }
}

} // namespace

namespace {

using Skirmer::World::Player;

class TextLog : public Skirmer::Io::GameEventHandler {
public:
    TextLog() : GameEventHandler(true) {}
    bool OnEvent(const GameEvent& e) override
    {
        if (e.type == GameEvent::LOAD_LEVEL || e.type == GameEvent::RETURN_TO_VILLAGE)
            events.push_back(std::to_string(e.type) + " " + e.text);
        else if (e.type == GameEvent::PUSH_SCREEN)
            events.push_back(std::to_string(e.type) + " " + std::to_string(static_cast<int>(e.value)));
        return false;
    }
    std::vector<std::string> events;
};

TEST_F(GameStatePlayTest, AnExitLoadsItsLevelOrOpensTheWorldMap)
{
    // With a world set aside (an adventure left from the village) as without
    // (the village), an exit that names no level opens the world map.
    struct Case {
        const char* level;
        bool keptWorld;
        const char* expected; // "" for nothing
    } cases[] = {
        {"game/worlds/world_01/level2.xml", false, "0 game/worlds/world_01/level2.xml"},
        {"game/worlds/world_01/level2.xml", true, "0 game/worlds/world_01/level2.xml"},
        {"", true, "7 8"},
        {"", false, "7 8"},
        {"../../etc/passwd", false, ""},
        {"/game/worlds/world_01/level2.xml", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + (c.keptWorld ? " kept" : ""));
        if (c.keptWorld) {
            WorldMap::PushWorld();
            WorldMap::Instance()->Reset();
        }
        TextLog log;
        // As an exit sensor leads away in the game.
        TestSupport::JoinedService<Skirmer::World::LevelLinks>().Leave(c.level);
        EXPECT_EQ(log.events, c.expected[0] ? Lines{c.expected} : Lines{});
        if (c.keptWorld) WorldMap::PopWorld();
    }
}

TEST_F(GameStatePlayTest, ThePadSteersTheWorldsHeroOnlyWhileTheScreenIsOn)
{
    Player* hero = WorldMap::Instance()->GetPlayer();
    ASSERT_NE(hero, nullptr);
    // A hero without data has no life, and one outside the world's camera
    // area dies: give him both.
    hero->SetStat(Player::CA_LIFE_MAX, 100);
    hero->SetStat(Player::CA_LIFE, 100);
    WorldMap::Instance()->SetWorldSize(WorldMap::Vec2(4000, 4000));
    hero->m_position = WorldMap::Vec2(1000, 1000);
    Skirmer::Ui::VirtualPad* pad = m_play->GetPad();
    const Skirmer::Ui::VirtualPad::Vec2 right(1, 0);
    pad->GetObserver(Skirmer::Ui::VirtualPad::PAD_MOVE)->OnPadMoved(Skirmer::Ui::VirtualPad::PAD_MOVE, right, true);
    const float start = hero->m_position.x;
    for (int i = 0; i < 10; ++i) m_play->Update(nullptr, m_machine, 25);
    const float walked = hero->m_position.x - start;
    EXPECT_GT(walked, 0.0f) << "the stick walks the hero";

    // Leaving and entering again hands the controller back exactly once:
    // the same stick walks the same distance.
    m_play->OnExit(nullptr, m_machine, 0);
    m_play->OnEnter(nullptr, m_machine, 0);
    pad->GetObserver(Skirmer::Ui::VirtualPad::PAD_MOVE)->OnPadMoved(Skirmer::Ui::VirtualPad::PAD_MOVE, right, true);
    const float again = hero->m_position.x;
    for (int i = 0; i < 10; ++i) m_play->Update(nullptr, m_machine, 25);
    EXPECT_NEAR(hero->m_position.x - again, walked, walked * 0.25f);

    // Gone from the screen, the hero no longer follows the stick.
    m_play->OnExit(nullptr, m_machine, 0);
    const float left = hero->m_position.x;
    for (int i = 0; i < 10; ++i) WorldMap::Instance()->Update(0.025f);
    EXPECT_FLOAT_EQ(hero->m_position.x, left);
    m_play->OnEnter(nullptr, m_machine, 0);
}

TEST_F(GameStatePlayTest, ThePlayFlowAnswersForTheWorldsHeroOrForAHeroAlone)
{
    namespace PlayFlow = Skirmer::PlayFlow;
    Player* hero = WorldMap::Instance()->GetPlayer();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(PlayFlow::Hero(), hero);
    hero->SetStat(Player::CA_LIFE_MAX, 80);
    hero->SetStat(Player::CA_LIFE, 20);
    EXPECT_FLOAT_EQ(PlayFlow::Life(), 20);
    EXPECT_FLOAT_EQ(PlayFlow::MaxLife(), 80);
    SetCollectible(4, 3);
    EXPECT_FLOAT_EQ(PlayFlow::LevelUpRequirement(), 300.0f) << "the creature script's";
    EXPECT_FALSE(PlayFlow::BossFightAvailable());
    EXPECT_FALSE(PlayFlow::IsMissionActive("no-such-mission"));

    // Without a world the hero is alone with his collection: full life, a
    // hundred experience a level, no boss fight; nothing breaks.
    WorldMap* world = WorldMap::Instance();
    WorldMap::s_pInstance = nullptr;
    EXPECT_EQ(PlayFlow::Hero(), nullptr);
    EXPECT_FLOAT_EQ(PlayFlow::Life(), 1.0f);
    EXPECT_FLOAT_EQ(PlayFlow::MaxLife(), 1.0f);
    EXPECT_FLOAT_EQ(PlayFlow::LevelUpRequirement(), 300.0f);
    EXPECT_FALSE(PlayFlow::BossFightAvailable());
    SetCollectible(0, 250);
    PlayFlow::LevelUp();
    EXPECT_FLOAT_EQ(Collectible(4), 4);
    EXPECT_FLOAT_EQ(Collectible(0), 0);
    WorldMap::s_pInstance = world;
}

TEST_F(GameStatePlayTest, TheStoreSeesTheWorldsHeroAsItsCustomer)
{
    Player* hero = WorldMap::Instance()->GetPlayer();
    ASSERT_NE(hero, nullptr);
    Skirmer::Logic::StoreCustomer* customer = Skirmer::HeroAsCustomer();
    ASSERT_NE(customer, nullptr) << "without a customer the store lists nothing";
    EXPECT_FALSE(customer->Owns(0, "WeaponSword_002"));
    customer->AddOwnedItem(0, "WeaponSword_002");
    EXPECT_TRUE(customer->Owns(0, "WeaponSword_002"));
    EXPECT_TRUE(hero->GetOwnedItems(0).count("WeaponSword_002"));
    EXPECT_FALSE(customer->Owns(1, "WeaponSword_002")) << "each category has its own set";
    EXPECT_EQ(customer->GetEquippedId(0), hero->GetWeaponRecord().GetId());
    EXPECT_EQ(customer->GetEquippedId(2), hero->GetArmorRecord(1).GetId());
    EXPECT_TRUE(customer->GetEquippedId(4).empty()) << "potions are not worn";

    // Without a world there is no customer, and nothing breaks.
    WorldMap* world = WorldMap::Instance();
    WorldMap::s_pInstance = nullptr;
    EXPECT_EQ(Skirmer::HeroAsCustomer(), nullptr);
    WorldMap::s_pInstance = world;
}

TEST_F(GameStatePlayTest, TheStoreEquipsAnOwnedItemTheDataNoLongerKnows)
{
    // A downloaded data set can drop an item the hero bought: equipping it
    // puts on a blank record, as restoring the saved equipment does.
    using Skirmer::Logic::StoreManager;
    Skirmer::Services::Scope<Skirmer::Logic::LogicLinks> logic(
        TestSupport::JoinedService<Skirmer::Logic::LogicLinks>());
    new Skirmer::Io::SaveManager();
    Player* hero = WorldMap::Instance()->GetPlayer();
    ASSERT_NE(hero, nullptr);
    hero->AddOwnedItem(0, "WeaponGone");
    hero->AddOwnedItem(2, "ArmorGone");
    StoreManager* store = StoreManager::Instance();
    EXPECT_TRUE(store->Equip(0, "WeaponGone"));
    EXPECT_TRUE(store->Equip(2, "ArmorGone"));
    EXPECT_TRUE(hero->GetWeaponRecord().GetGfxModifier().empty());
    EXPECT_TRUE(hero->GetArmorRecord(1).GetGfxModifier().empty());
    const char* saved = nullptr;
    EXPECT_TRUE(Zelk::g_registry->GetString("/progress/equipment/weapon", &saved)) << "the equipment was saved";
    EXPECT_FALSE(store->Equip(0, "WeaponNeverBought")) << "only what the hero owns";
    StoreManager::DeleteInstance();
    Skirmer::Io::SaveManager::DeleteInstance();
}

TEST_F(GameStatePlayTest, DeadMonstersLootBecomesPickupsAndTheirFliesBugsInTheWorld)
{
    typedef Skirmer::World::Humanoid::Drop Drop;
    using Skirmer::World::Bug;
    using Skirmer::World::Humanoid;
    WorldMap* world = WorldMap::Instance();
    const auto count = [world](bool pickups) {
        int n = 0;
        for (Skirmer::World::ActiveEntity* e : world->GetEntities())
            n += pickups ? dynamic_cast<Skirmer::World::StandardPickup*>(e) != nullptr
                         : dynamic_cast<Skirmer::World::Bug*>(e) != nullptr;
        return n;
    };
    const auto lastPickup = [world]() -> Skirmer::World::StandardPickup* {
        return dynamic_cast<Skirmer::World::StandardPickup*>(world->GetEntities().back());
    };
    Humanoid::DropLoot(Drop{"Coin", 5.0f, 0.0f, {}}, WorldMap::Vec2(300, 300));
    ASSERT_NE(lastPickup(), nullptr);
    EXPECT_TRUE(lastPickup()->IsDropped());
    EXPECT_TRUE(lastPickup()->Expires()) << "loot lying out of view goes as usual";
    // While the game keeps dropped loot (the tutorial does) it lies until
    // it is picked up.
    {
        struct KeepDrops : Skirmer::World::CreatureLinks {
            bool DropsExpire() override { return false; }
        } keep;
        Skirmer::Services::Scope<Skirmer::World::CreatureLinks> scope(keep);
        Humanoid::DropLoot(Drop{"Xp", 34.0f, 0.0f, {}}, WorldMap::Vec2(300, 300));
    }
    ASSERT_NE(lastPickup(), nullptr);
    EXPECT_EQ(lastPickup()->GetPickupKind(), "Xp");
    EXPECT_FALSE(lastPickup()->Expires());
    EXPECT_EQ(count(true), 2);
    Bug::ReleaseFlies(4, Pellux::Scene::AABB2(WorldMap::Vec2(300, 300), WorldMap::Vec2(10, 10)));
    EXPECT_EQ(count(false), 4);

    // Without a world nothing is made and nothing breaks.
    WorldMap::s_pInstance = nullptr;
    Humanoid::DropLoot(Drop{"Coin", 5.0f, 0.0f, {}}, WorldMap::Vec2(0, 0));
    Bug::ReleaseFlies(3, Pellux::Scene::AABB2(WorldMap::Vec2(0, 0), WorldMap::Vec2(10, 10)));
    WorldMap::s_pInstance = world;
    EXPECT_EQ(count(true), 2);
    EXPECT_EQ(count(false), 4);
}

// A level's two common monsters used to be drawn from all seven kinds
// whatever the hero's level: the game's creature script decides instead.
TEST_F(GameStatePlayTest, TheCreatureScriptChoosesWhichMonstersALevelDraws)
{
    using Skirmer::Logic::EntityParamsDb;
    Skirmer::JoinLevelHooks();
    // The script sees the hero's level as the game tells it.
    Skirmer::Services::Scope<Skirmer::Logic::LogicLinks> level(
        TestSupport::JoinedService<Skirmer::Logic::LogicLinks>());
    EntityParamsDb::Instance()->LoadText(
        TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/data/lua/EntityDB.lua"), "EntityDB");
    const auto kinds = [](unsigned seed) {
        WorldMap::SeedRandom(seed);
        WorldMap* world = WorldMap::Instance();
        world->Reset();
        std::set<std::string> drawn;
        for (const char* kind : world->GetCommonMonsterKinds()) drawn.insert(kind);
        return drawn;
    };
    Player* hero = WorldMap::Instance()->GetPlayer();
    ASSERT_NE(hero, nullptr);
    hero->SetCollectionItem(Skirmer::CI_LEVEL, 1);
    for (unsigned seed = 1; seed <= 5; ++seed)
        EXPECT_EQ(kinds(seed), (std::set<std::string>{"Rat", "Snot"})) << "only these two from level 1";
    hero->SetCollectionItem(Skirmer::CI_LEVEL, 12);
    std::set<std::string> seen;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const std::set<std::string> drawn = kinds(seed);
        EXPECT_EQ(drawn.size(), 2u);
        seen.insert(drawn.begin(), drawn.end());
    }
    EXPECT_EQ(seen.size(), 7u) << "every common kind may come at level 12";
    EntityParamsDb::DeleteInstance();
}

} // namespace
