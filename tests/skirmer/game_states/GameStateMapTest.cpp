// The world map screen over the display stand-in: dragging within the
// picture, touches taken by the popup and the banner, picking a location,
// GO and BACK with their events and energy, the won level recorded after
// the map has closed (also when the map was opened again over the level and
// left by BACK), an empty locations file, and the out-of-energy screen
// closing once the energy is back; the boss notice in the message box and
// the boss requirements read from the selected location.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "LevelCap.h"
#include "PlacementLog.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/GameStateMap.h"
#include "skirmer/game_states/WorldMapLocations.h"
#include "skirmer/game_states/notice_states/GameStateMessageBox.h"
#include "skirmer/game_states/store_states/GameStateBossRequirements.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/scene/Director.h"
#include "skirmer/ui/LocationDetails.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "zelk/base/RNG.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/ui/UIPanel.h"

namespace {

using Skirmer::GameStateMap;
using Skirmer::Io::GameEvent;
using Skirmer::Io::TouchEvent;
typedef std::vector<std::string> Lines;

// Keeps the type and, if there is one, the text: a level event reads "0 levels/second.xml", an
// event without text just "8". The value is left out, so it cannot be checked through this log.
class TextLog : public Skirmer::Io::GameEventHandler {
public:
    TextLog() : GameEventHandler(true) {}
    bool OnEvent(const GameEvent& e) override
    {
        lines.push_back(std::to_string(e.type) + (e.text.empty() ? "" : " " + e.text));
        return false;
    }
    Lines lines;
};

// An empty screen to lay over the map. Its update does nothing, so any change made while it is on
// top comes from elsewhere.
class Screen : public Skirmer::GameState {
public:
    void OnEnter(Skirmer::ScreenHost*, Machine&, const int&) override {}
    void Update(Skirmer::ScreenHost*, Machine&, int) override {}
    void Render(Zelk::Surface&) override {}
    void OnResize(int, int) override {}
};

const char* const FILE_NAME = "data/map/locations.xml";

// The level path is derived from the id: "first" gives levels/first.xml. The id goes into the XML
// unescaped, so it must hold no markup characters.
std::string Place(const std::string& id, const std::string& type, int energy)
{
    return "<location id=\"" + id + "\" type=\"" + type + "\"><description>IDS_X</description><level-paths><level>levels/" +
           id + ".xml</level></level-paths><icon>icons/loc.png</icon><icon-selected>icons/loc.png</icon-selected>"
           "<icon-locked>icons/loc.png</icon-locked><energy-min>" + std::to_string(energy) + "</energy-min></location>";
}

// The first place asks for 3 energy, more than the 2 the fixture grants, so it starts locked. The
// second asks for none. There is one position for each place.
const std::string TWO_PLACES = "<map><positions><position x=\"0.25\" y=\"0.5\"/><position x=\"0.75\" y=\"0.5\"/>"
                               "</positions>" + Place("first", "random", 3) + Place("second", "daily", 0) + "</map>";

class GameStateMapTest : public UiTest::HudFixture {
protected:
    GameStateMapTest() : m_machine(-1)
    {
        new Skirmer::Io::SaveManager();
        // The picture's size matters: the drag limits expected below follow from 480 x 320 scaled
        // to the screen.
        m_assets.Image("ui/fullscreen/map.@linear", 480, 320);
        m_assets.Image("ui/raw/map_fog.raw.png@linear", 64, 32);
        m_assets.Image("icons/loc.png", 40, 40);
        SetEnergy(2.0f);
        Zelk::g_registry->SetBool("/progress/tutorial/complete", true);
        m_map = new GameStateMap();
        m_machine.Register(GameStateMap::SCREEN_ID, m_map);
        m_machine.Register(3, new Screen()); // the machine owns its screens
    }
    // Requests are only queued, so the update has to run before the screens are unregistered.
    // Unregistering deletes them, and the save manager goes after that.
    ~GameStateMapTest() override
    {
        m_machine.Request(Skirmer::GameStateMachine::REQUEST_POP_ALL, 0);
        m_machine.Update(nullptr, 0);
        m_machine.Unregister(GameStateMap::SCREEN_ID);
        m_machine.Unregister(3);
        Skirmer::Io::SaveManager::DeleteInstance();
    }

    void SetEnergy(float value) { Zelk::g_registry->SetFloat("/progress/inventory/collectible/1", value); }
    float Energy() const { return Zelk::g_registry->GetFloatValue("/progress/inventory/collectible/1"); }

    // Writes the file before the push, since the map reads it. The ASSERT leaves this helper only,
    // so a failed write is reported while the calling test goes on.
    void Open(const std::string& file)
    {
        ASSERT_TRUE(m_storage.WriteData(FILE_NAME, file));
        m_machine.Request(Skirmer::GameStateMachine::REQUEST_PUSH, GameStateMap::SCREEN_ID);
        m_machine.Update(nullptr, 0);
    }

    // Goes straight to the map, past the state machine, and returns whether the map took the
    // touch.
    bool Touch(int type, int x, int y) { return m_map->OnEvent(TouchEvent{type, x, y, 0}); }

    // Searches by the location's own id and returns a null pointer if no place has it.
    GameStateMap::LocationPtr Find(const std::string& id)
    {
        for (const auto& entry : m_map->GetLocations().GetLocations())
            if (entry.second->id == id) return entry.second;
        return GameStateMap::LocationPtr();
    }

    Skirmer::GameStateMachine m_machine;
    UiTest::LevelCap m_cap{100};
    // Points to a screen the machine owns. Unregistering that screen deletes it, so a test that
    // does so must store and register a new one here.
    GameStateMap* m_map;
    TextLog m_events;
};

// Each drag goes on from the offset the last one left. From -50 a pull of -300 would give -350 but
// stops at -82, the 682 - 600 pixels that stick out. A push of 500 then stops at 0. Sideways the
// picture fits exactly, so x stays 0.
TEST_F(GameStateMapTest, DraggingNeverShowsWhatLiesOutsideThePicture)
{
    Open(TWO_PLACES);
    // 1024 x 600: the picture is scaled to 1024 x 682, so only y can move.
    const struct {
        int dx, dy;
        float x, y;
    } drags[] = {{0, -50, 0, -50}, {-300, -300, 0, -82}, {40, 500, 0, 0}};
    for (const auto& d : drags) {
        ASSERT_TRUE(Touch(TouchEvent::DOWN, 500, 300));
        // The move covers half the distance and the lift the rest, so the position of the UP touch
        // has to count too: -25, then -50 in the first drag.
        ASSERT_TRUE(Touch(TouchEvent::MOVE, 500 + d.dx / 2, 300 + d.dy / 2));
        ASSERT_TRUE(Touch(TouchEvent::UP, 500 + d.dx, 300 + d.dy));
        EXPECT_FLOAT_EQ(m_map->GetOffsetX(), d.x);
        EXPECT_FLOAT_EQ(m_map->GetOffsetY(), d.y);
    }
    EXPECT_FALSE(Touch(TouchEvent::MOVE, 10, 10)) << "no drag after the touch went up";

    // 480 x 320 doubled is exactly 960 x 640, so nothing sticks out and the offset can only be 0.
    m_map->OnResize(960, 640);
    EXPECT_FLOAT_EQ(m_map->GetOffsetY(), 0.0f) << "the reference proportions leave no room to move";
}

TEST_F(GameStateMapTest, TouchesSelectLocationsUnlessThePopupTakesThem)
{
    Open(TWO_PLACES);
    // The selected place is also locked, so a lock does not keep a place from being selected.
    EXPECT_EQ(m_map->GetSelected(), Find("first")) << "the first visible location is selected on entry";
    EXPECT_TRUE(Find("first")->locked) << "2 energy of 3";

    float x = 0, y = 0;
    m_map->LocationCentre(*Find("second"), x, y);
    // Five pixels off the centre is still well inside the 40 pixel icon, so the touch need not be
    // exact.
    EXPECT_TRUE(Touch(TouchEvent::DOWN, static_cast<int>(x) + 5, static_cast<int>(y) - 5));
    EXPECT_EQ(m_map->GetSelected(), Find("second"));
    EXPECT_TRUE(Find("second")->selected && !Find("first")->selected);
    // Ends this touch, so the next DOWN begins a new one.
    Touch(TouchEvent::UP, static_cast<int>(x), static_cast<int>(y));

    // A touch on the details popup neither selects nor drags.
    ZelkExt::UIComponent* details = UiTest::FindOnly<Skirmer::Ui::LocationDetails>(m_map->GetRoot());
    ASSERT_NE(details, nullptr);
    const float offset = m_map->GetOffsetY();
    ASSERT_TRUE(Touch(TouchEvent::DOWN, details->GetScreenOrigin().x + 4, details->GetScreenOrigin().y + 4));
    // A 64 pixel pull upwards that starts inside the popup. Had the map taken the touch, its
    // offset would have changed.
    Touch(TouchEvent::MOVE, details->GetScreenOrigin().x + 4, details->GetScreenOrigin().y - 60);
    EXPECT_FLOAT_EQ(m_map->GetOffsetY(), offset);
    EXPECT_EQ(m_map->GetSelected(), Find("second"));
}

// Runs GO after the tutorial, GO during it and BACK during it. During the tutorial GO leads to
// PostTutorial although "second" comes first in the file, and event 11 precedes the rest.
TEST_F(GameStateMapTest, GoSpendsEnergyAndLoadsTheLevelWhileBackReturnsToTheVillage)
{
    const struct {
        bool tutorialComplete;
        bool go;
        Lines events;
        // Both places ask for 0 energy, so the balance stays at 2 in these cases. The deduction
        // itself shows in the test of the won level.
        float energy;
    } cases[] = {
        {true, true, {"8", "0 levels/second.xml"}, 2.0f},
        {false, true, {"11", "8", "0 levels/PostTutorial.xml"}, 2.0f},
        {false, false, {"14", "8"}, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.events.back());
        Zelk::g_registry->SetBool("/progress/tutorial/complete", c.tutorialComplete);
        Open("<map><positions><position x=\"0.5\" y=\"0.5\"/><position x=\"0.2\" y=\"0.2\"/></positions>" +
             Place("second", "random", 0) + Place("PostTutorial", "random", 0) + "</map>");
        // Cleared after the map has opened, so the lists hold only what GO or BACK sends.
        m_events.lines.clear();
        if (c.go) m_map->Go();
        else m_map->OnBackKey();
        EXPECT_EQ(m_events.lines, c.events);
        EXPECT_FLOAT_EQ(Energy(), c.energy);
        m_machine.Request(Skirmer::GameStateMachine::REQUEST_POP, GameStateMap::SCREEN_ID);
        m_machine.Update(nullptr, 0);
    }
}

// Follows one place from GO to the win. The map screen is closed but still registered when the
// level ends, so it must still hear the event and know which place was played.
TEST_F(GameStateMapTest, TheWonLevelIsRecordedAfterTheMapHasClosed)
{
    Open(TWO_PLACES);
    SetEnergy(5.0f);
    // The place asks for 3 energy and the balance is now 5, so 5 - 3 leaves 2.
    m_map->Go();
    EXPECT_FLOAT_EQ(Energy(), 2.0f) << "the location's energy minimum";
    m_machine.Request(Skirmer::GameStateMachine::REQUEST_POP, GameStateMap::SCREEN_ID); // as event 8 does
    m_machine.Update(nullptr, 0);
    ASSERT_EQ(m_machine.GetCurrentId(), -1);

    const char* const position = "/progress/map/locations/first/position";
    // A position of 0 or more is the spot the place occupies. The win sets it to -1, which has the
    // place put on a new spot at a later entry.
    EXPECT_GE(Zelk::g_registry->GetIntValue(position), 0);
    Skirmer::Io::GameEventDispatcher::SendEvent(GameEvent::LEVEL_ENDED, 0.0f);
    EXPECT_GE(Zelk::g_registry->GetIntValue(position), 0) << "a lost level changes nothing";
    Skirmer::Io::GameEventDispatcher::SendEvent(GameEvent::LEVEL_ENDED, 1.0f);
    EXPECT_EQ(Zelk::g_registry->GetIntValue(position), -1);
    EXPECT_STRNE(Zelk::g_registry->GetStringValue("/progress/map/locations/first/lastplayed"), "");
}

// The map opened again from the level's exit selects its first place; BACK
// leaves the hero in the level, and that level's win still pays and moves
// the place GO sent him to, not the one the map showed.
TEST_F(GameStateMapTest, BackFromTheMapOverALevelKeepsThePlaceItsWinIsRecordedFor)
{
    Open(TWO_PLACES);
    SetEnergy(5.0f);
    // Chosen explicitly, because the entry selects "first" and the test needs GO to send the hero
    // to the other place.
    m_map->SelectLocation(Find("second"));
    m_map->Go();
    m_machine.Request(Skirmer::GameStateMachine::REQUEST_POP, GameStateMap::SCREEN_ID);
    m_machine.Update(nullptr, 0);
    Open(TWO_PLACES);
    EXPECT_EQ(m_map->GetSelected(), Find("first"));
    // Reopening moved the selection to "first". BACK must restore the place GO remembered, or the
    // win below would be recorded for the wrong one.
    m_map->OnBackKey();
    EXPECT_EQ(m_map->GetSelected(), Find("second"));
    // Zeroed first, so the 1 expected for the type must have been written by the call.
    GameStateMap::Choice choice{};
    ASSERT_TRUE(m_map->SelectedReward(choice));
    EXPECT_EQ(choice.type, 1) << "the daily place's reward";
    m_machine.Request(Skirmer::GameStateMachine::REQUEST_POP, GameStateMap::SCREEN_ID);
    m_machine.Update(nullptr, 0);
    Skirmer::Io::GameEventDispatcher::SendEvent(GameEvent::LEVEL_ENDED, 1.0f);
    EXPECT_EQ(Zelk::g_registry->GetIntValue("/progress/map/locations/second/position"), -1);
    EXPECT_GE(Zelk::g_registry->GetIntValue("/progress/map/locations/first/position"), 0);
}

// The clock is passed as a plain function pointer and cannot capture anything, so the time it
// returns is kept in this variable.
int64_t s_fixedNow = 0;
int64_t FixedNow() { return s_fixedNow; }

// Locations placed on one entry within one second all start the level at
// the same index: the first draw of a generator seeded from that second.
// The map asks for its own placement as it opens.
TEST_F(GameStateMapTest, PlacesDrawnWithinOneSecondStartTheSameLevel)
{
    const int LEVELS = 5;
    // Each place lists five levels named after its id, such as levels/a_0.xml to levels/a_4.xml,
    // so the event sent by GO shows both the place and the index.
    auto place = [&](const std::string& id) {
        std::string paths;
        for (int i = 0; i < LEVELS; ++i) paths += "<level>levels/" + id + "_" + std::to_string(i) + ".xml</level>";
        return "<location id=\"" + id + "\" type=\"random\"><description>IDS_X</description><level-paths>" + paths +
               "</level-paths><icon>icons/loc.png</icon><icon-selected>icons/loc.png</icon-selected>"
               "<icon-locked>icons/loc.png</icon-locked></location>";
    };
    std::string spots;
    for (int i = 0; i < 3; ++i) spots += "<position x=\"0." + std::to_string(i + 2) + "\" y=\"0.5\"/>";
    UiTest::PlacementLog placements;
    // A screen on the fixed clock.
    m_machine.Unregister(GameStateMap::SCREEN_ID);
    m_map = new GameStateMap(&FixedNow);
    m_machine.Register(GameStateMap::SCREEN_ID, m_map);
    for (int64_t now : {int64_t(1700000000), int64_t(1700000001)}) {
        SCOPED_TRACE(now);
        s_fixedNow = now;
        for (const char* id : {"a", "b", "c"}) // won: placed afresh on this entry
            Zelk::g_registry->SetInt(("/progress/map/locations/" + std::string(id) + "/position").c_str(), -1);
        // Repeats the expected draw independently: a generator seeded with the same second, its
        // first number taken modulo 5. Had the three places shared one running generator, the
        // later ones would have got its second and third numbers.
        Zelk::RNG expected;
        expected.Seed(static_cast<uint32_t>(now));
        const int index = static_cast<int>(expected.GetInt() % LEVELS);
        // Emptied before the opening, so the check below sees exactly one request for this entry.
        placements.asked.clear();
        Open("<map><positions>" + spots + "</positions>" + place("a") + place("b") + place("c") + "</map>");
        EXPECT_EQ(placements.asked, Lines{"placement map"});
        for (const char* id : {"a", "b", "c"}) {
            EXPECT_EQ(Find(id)->levelIndex, index) << id;
            EXPECT_EQ(Zelk::g_registry->GetIntValue(("/progress/map/locations/" + std::string(id) + "/level_idx").c_str()),
                      index);
        }
        m_events.lines.clear();
        m_map->Go();
        // The first place is selected on entry, so GO starts a level of "a" with the drawn index.
        EXPECT_EQ(m_events.lines.back(), "0 levels/a_" + std::to_string(index) + ".xml");
        m_machine.Request(Skirmer::GameStateMachine::REQUEST_POP, GameStateMap::SCREEN_ID);
        m_machine.Update(nullptr, 0);
    }
}

// Reaches the empty state in three ways: a map without places, a file that is not XML, and valid
// places of which none is visible.
TEST_F(GameStateMapTest, WithoutVisibleLocationsNothingIsSelectedAndGoDoesNothing)
{
    for (const std::string& file : {std::string("<map/>"), std::string("not xml"), TWO_PLACES}) {
        SCOPED_TRACE(file);
        if (file == TWO_PLACES) m_cap.Set(0); // no bosses here anyway
        // For the two good places the tutorial is left unfinished. GO then leads to PostTutorial,
        // as shown above, and this file has no such place, so nothing is offered.
        Zelk::g_registry->SetBool("/progress/tutorial/complete", file != TWO_PLACES);
        m_machine.Unregister(GameStateMap::SCREEN_ID);
        m_map = new GameStateMap(); // a fresh screen reads the file
        m_machine.Register(GameStateMap::SCREEN_ID, m_map);
        Open(file);
        EXPECT_FALSE(m_map->GetSelected());
        m_events.lines.clear();
        m_map->Go();
        EXPECT_TRUE(m_events.lines.empty());
        // Drawing must also cope with a map that has no selection.
        m_map->Render(*m_app->GetDisplay()->m_surface);
        m_machine.Request(Skirmer::GameStateMachine::REQUEST_POP, GameStateMap::SCREEN_ID);
        m_machine.Update(nullptr, 0);
    }
}

// A covered map still gets its updates, so it can notice the new energy and ask for the screen
// above it to be closed.
TEST_F(GameStateMapTest, TheOutOfEnergyScreenClosesOnceTheEnergyIsBack)
{
    Open(TWO_PLACES);
    ASSERT_TRUE(m_map->GetSelected()->locked);
    m_machine.Request(Skirmer::GameStateMachine::REQUEST_PUSH, 3);
    m_machine.Update(nullptr, 16);
    ASSERT_EQ(m_machine.GetCurrentId(), 3);
    EXPECT_TRUE(m_map->IsCovered());
    EXPECT_FALSE(Touch(TouchEvent::DOWN, 500, 300)) << "a covered map ignores touches";

    // An update with the energy still short must leave the upper screen open, so the later pop can
    // be put down to the energy alone.
    m_machine.Update(nullptr, 16);
    EXPECT_EQ(m_machine.GetCurrentId(), 3);
    // Exactly the minimum is enough: 3 of 3 unlocks the place.
    SetEnergy(3.0f);
    m_machine.Update(nullptr, 16); // the map refreshes its locks and asks for the pop
    m_machine.Update(nullptr, 16);
    EXPECT_EQ(m_machine.GetCurrentId(), GameStateMap::SCREEN_ID);
    EXPECT_FALSE(m_map->GetSelected()->locked);
    EXPECT_FALSE(m_map->IsCovered());
}

// The message box with its texts in view.
class Box : public Skirmer::GameStateMessageBox {
public:
    using GameStateMessageBox::GetMessage;
    using GameStateMessageBox::GetTitle;
};

// First checks the notice shown by the map's update, then the shortfall read from the selected
// place. It builds the director and the world itself, since this fixture does not, and deletes
// them at the end.
TEST_F(GameStateMapTest, TheBossNoticeFillsTheMessageBoxAndTheRequirementsReadTheSelectedPlace)
{
    Box* box = new Box();
    m_machine.Register(Skirmer::GameStateMessageBox::SCREEN_ID, box);
    // A world whose hero, below his level cap, has reached the level of the
    // boss chosen on the map: his boss fight is due.
    new Skirmer::Scene::Director();
    Skirmer::World::WorldMap* world = new Skirmer::World::WorldMap();
    world->Reset();
    ASSERT_NE(world->GetPlayer(), nullptr);
    Zelk::g_registry->SetFloat("/progress/inventory/collectible/4", 1.0f);
    world->GetPlayer()->SetLevelCap(10);
    Skirmer::Io::ProgressManager::Instance()->SetBossFight(0, 1, false);
    Open(TWO_PLACES);
    m_machine.Update(nullptr, 16); // the map's update shows the pending notice
    EXPECT_EQ(box->GetTitle(), Zelk::WideString(U"IDS_MAP_BOSS_LEVEL_CAP_HEADER"));
    EXPECT_EQ(box->GetMessage(), Zelk::WideString(U"IDS_MAP_BOSS_LEVEL_CAP_MESSAGE"));
    // The texts were filled in when the box was requested. It becomes the current screen only with
    // this update.
    m_machine.Update(nullptr, 16);
    EXPECT_EQ(m_machine.GetCurrentId(), Skirmer::GameStateMessageBox::SCREEN_ID);
    // Takes the due boss fight back before the requirements are tested.
    Skirmer::Io::ProgressManager::Instance()->SetBossFight(0, 0, false);

    // Looks the map up through the machine, as the box now covers it. Without a registered map the
    // result is false and the outputs are left alone.
    const auto shortfall = [this](int mode, int& missing, bool& barred) {
        const GameStateMap* map = GameStateMap::Of(m_machine);
        return map && map->SelectedShortfall(mode, missing, barred);
    };
    // The hero a fraction short of the strength, the defence met.
    world->GetPlayer()->SetStat(Skirmer::World::Humanoid::CA_STRENGTH, 6.5f);
    world->GetPlayer()->SetStat(Skirmer::World::Humanoid::CA_DEFENSE, 4.0f);
    // Place() writes no strength or defence into the file, so the requirements are set on the
    // loaded location directly.
    Find("second")->requiredStrength = 7;
    Find("second")->requiredDefence = 4;
    m_map->SelectLocation(Find("second"));
    // The shortfall is rounded up: 7 - 6.5 = 0.5 counts as 1 missing for weapons. The defence of 4
    // is met, giving 0, and a mode that is neither also gives 0.
    const struct {
        int mode, missing;
    } modes[] = {{Skirmer::GameStateBossRequirements::MODE_WEAPONS, 1},
                 {Skirmer::GameStateBossRequirements::MODE_ARMOUR, 0},
                 {5, 0}};
    for (const auto& m : modes) {
        // Starting from -1 and false, values the call did not write would fail the checks. The
        // place stays barred in each mode, because the strength is short whichever figure is asked
        // for.
        int missing = -1;
        bool barred = false;
        EXPECT_TRUE(shortfall(m.mode, missing, barred));
        EXPECT_EQ(missing, m.missing) << m.mode;
        EXPECT_TRUE(barred) << "7 > 6.5";
    }

    m_machine.Request(Skirmer::GameStateMachine::REQUEST_POP_ALL, 0);
    m_machine.Update(nullptr, 0);
    m_machine.Unregister(Skirmer::GameStateMessageBox::SCREEN_ID);
    // Deletes the map screen, so the lookup through the machine finds none.
    m_machine.Unregister(GameStateMap::SCREEN_ID);
    int missing = -1;
    bool barred = false;
    EXPECT_FALSE(shortfall(Skirmer::GameStateBossRequirements::MODE_WEAPONS, missing, barred)) << "no map, no requirement";
    // The fixture's destructor unregisters a map, and m_map would otherwise point to the deleted
    // one, so a new screen is registered.
    m_map = new GameStateMap();
    m_machine.Register(GameStateMap::SCREEN_ID, m_map);
    // The world goes before the director it was built after.
    Skirmer::World::WorldMap::DeleteInstance();
    Skirmer::Scene::Director::DeleteInstance();
}

} // namespace
