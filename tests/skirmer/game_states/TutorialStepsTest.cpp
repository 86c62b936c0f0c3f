// The tutorial steps one by one: the controls step's touch and thumbs, the
// level-up step's two phases, the visit step's payment and marker, the
// arrows of the attack and the last step, and the store steps' focus, arrow
// and close button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TutorialFixture.h"
#include "skirmer/game_states/tutorial_states/TutorialNarratorSteps.h"
#include "skirmer/game_states/tutorial_states/TutorialStateControls.h"
#include "skirmer/game_states/tutorial_states/TutorialTaskSteps.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/scene/AnimObject.h"
#include "skirmer/scene/AnimSprite.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"
#include "skirmer/world/objects/active_entities/Marker.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/ui/game/VirtualPad.h"
#include "zelk_ext/ui/UIImage.h"

namespace {

using Skirmer::TutorialState;
using Skirmer::TutorialStateControls;
using Skirmer::Io::GameEvent;
using Lines = std::vector<std::string>;

// Tests tutorial steps one at a time: a test jumps straight to a step's number, feeds it touches,
// events or frames, and reads back what it shows and where the tutorial stands. Enter puts the
// request to the tutorial machine and runs the frame that carries it out, so the step it returns
// has already been entered. What a step does to the rest of the game is read from the fixture's
// records of analytics events and store calls, which the tests empty just before the part they
// check. Events sent to a step usually need one more Frame before the step number moves.
class TutorialStepsTest : public TutorialTest::TutorialFixture {
protected:
    TutorialStepsTest() { Frame(); }

    // Jumps the tutorial to the step; the next frame enters it.
    template <class T>
    T* Enter(int id)
    {
        m_game->GetTutorialMachine().Request(0, id);
        Frame();
        EXPECT_EQ(Step(), id);
        // Drops whatever the entering itself logged, so later reads start from the step's own
        // doings.
        m_log->events.clear();
        // Gives null when the current step is of another type than the caller named, which is why
        // several tests assert on the result before using it.
        return dynamic_cast<T*>(CurrentStep());
    }

    // A store step's arrow: the one picture among its root's children.
    static const ZelkExt::UIImage* StoreArrow(const TutorialState* step)
    {
        // Looks at direct children only. Both checks here are non-fatal, so a root without a
        // picture still returns null and the caller has to stop on it.
        const ZelkExt::UIImage* arrow = nullptr;
        for (const ZelkExt::UIComponent* child : step->GetRoot()->GetChildren())
            if (const auto* image = dynamic_cast<const ZelkExt::UIImage*>(child)) {
                EXPECT_EQ(arrow, nullptr) << "a second picture";
                arrow = image;
            }
        EXPECT_NE(arrow, nullptr);
        return arrow;
    }

    Skirmer::Io::TouchEventDispatcher* Touches() { return Skirmer::Io::TouchEventDispatcher::Instance(); }
    // Compares bare addresses. A step that inherits from several bases can hold its
    // TouchEventHandler part at another address than its own, so callers cast to
    // TouchEventHandler* first; passing the step's plain pointer could miss a registered handler.
    bool Listens(const void* handler)
    {
        for (auto* h : Touches()->GetHandlers())
            if (static_cast<const void*>(h) == handler) return true;
        return false;
    }
};

TEST_F(TutorialStepsTest, ControlsEndAtTheirFirstTouchOfAnyKindAndOnlyOnce)
{
    TutorialStateControls* controls = Enter<TutorialStateControls>(2);
    ASSERT_NE(controls, nullptr);
    ASSERT_TRUE(Listens(static_cast<Skirmer::Io::TouchEventHandler*>(controls)));
    m_analytics.events.clear();
    // Keeps the move, the press and the release below as separate events within one frame. A step
    // that answered each of them would ask to move on three times.
    Touches()->SetCoalescing(false);
    Touches()->PushTouchMove(10, 10, 0);
    Touches()->PushTouchDown(10, 10, 0);
    Touches()->PushTouchUp(10, 10, 0);
    Frame();
    EXPECT_EQ(Step(), 3) << "one step on, not three";
    EXPECT_EQ(m_analytics.events, (Lines{"tutorial_step_02"}));
    EXPECT_FALSE(Listens(static_cast<Skirmer::Io::TouchEventHandler*>(controls)));
    // The pointer is read after the tutorial has gone on to step 3, so step objects have to
    // outlive their own exit and leave their root and animators null behind them.
    EXPECT_EQ(controls->GetRoot(), nullptr);
    EXPECT_EQ(controls->GetLeftAnimator(), nullptr);
}

TEST_F(TutorialStepsTest, TheLeftThumbGlidesFromCompassPointToCompassPoint)
{
    TutorialStateControls* controls = Enter<TutorialStateControls>(2);
    TutorialStateControls::LeftFingerAnimator* left = controls->GetLeftAnimator();
    ASSERT_NE(left, nullptr);
    // The finger is 64 wide: a circle of radius 16 around (-16, 16).
    const TutorialStateControls::Point expected[4] = {{-16, 0}, {-16, 32}, {0, 16}, {-32, 16}};
    // The order is top, bottom, right, left, with y growing downwards: the first point is (-16, 16
    // - 16) = (-16, 0), the third (-16 + 16, 16) = (0, 16).
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(left->GetPoint(i).x, expected[i].x);
        EXPECT_FLOAT_EQ(left->GetPoint(i).y, expected[i].y);
    }
    int glides = 0;
    // Six glides of at most 1.2 s need a little over 7 s, while 400 updates of 0.05 s give 20 s.
    // The frame limit only stops the loop if the thumb gets stuck.
    for (int frame = 0; frame < 400 && glides < 6; ++frame) {
        // Both values are taken before the update, because an update that finds the glide idle
        // starts the next one. The old index then names the point the thumb was resting on.
        const int from = left->GetCurrentIndex();
        const bool idle = left->GetGlide().IsIdle();
        left->Update(0.05f);
        if (idle) {
            ++glides;
            // A new glide starts where the last one ended.
            EXPECT_FLOAT_EQ(left->GetGlide().m_from.x, left->GetPoint(from).x);
            EXPECT_FLOAT_EQ(left->GetGlide().m_from.y, left->GetPoint(from).y);
            // The glide's length differs from one to the next, so only its range is checked, right
            // as it starts: between 0.2 and 1.2 seconds.
            EXPECT_GE(left->GetGlide().m_remaining, 0.2f);
            EXPECT_LE(left->GetGlide().m_remaining, 1.2f);
        }
        const ZelkExt::UIImage* finger = controls->GetLeftFinger();
        // The picture sits on whole pixels, and the cast cuts towards zero: a glide value of -15.7
        // puts the finger at -15, not -16.
        EXPECT_EQ(finger->GetX(), static_cast<int>(left->GetGlide().m_value.x));
        EXPECT_EQ(finger->GetY(), static_cast<int>(left->GetGlide().m_value.y));
    }
    EXPECT_EQ(glides, 6);
}

TEST_F(TutorialStepsTest, TheRightThumbRestsStillAndFlashesOnlyAfterATap)
{
    TutorialStateControls* controls = Enter<TutorialStateControls>(2);
    TutorialStateControls::RightFingerAnimator* right = controls->GetRightAnimator();
    ZelkExt::UIImage* mark = controls->GetTapMark();
    ASSERT_NE(right, nullptr);
    EXPECT_FALSE(mark->IsVisible());
    int taps = 0;
    float lastTap = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        // The wait is read before the update, since it is the wait left at that moment that
        // decides whether the finger may move in this update.
        const float wait = right->GetWaitTime();
        const ZelkExt::UIPoint before = controls->GetRightFinger()->GetPosition();
        right->Update(0.02f);
        if (wait > 0.0f) {
            EXPECT_EQ(controls->GetRightFinger()->GetPosition(), before) << "no move while it waits";
        }
        // The tap time runs down between taps, so a rise over the last frame's value can only be a
        // new tap.
        if (right->GetTapTime() > lastTap) ++taps;
        lastTap = right->GetTapTime();
        EXPECT_EQ(mark->IsVisible(), right->GetTapTime() > 0.0f);
        // The flash fades from the update after the tap on, in the alpha
        // the mark is drawn with.
        if (right->GetTapTime() > 0.0f && right->GetTapTime() < 0.5f) {
            // The expected alpha is cut to a whole byte: with 0.25 s left, 510 * 0.25 = 127.5
            // becomes 127. The drawn alpha is a fraction of 255, so half is added before the cast
            // to keep a value just under 127 from dropping to 126.
            EXPECT_EQ(static_cast<int>(mark->GetAbsoluteAlpha() * 255.0f + 0.5f),
                      static_cast<int>(static_cast<uint8_t>(510.0f * right->GetTapTime())));
        }
    }
    EXPECT_GE(taps, 2);
}

TEST_F(TutorialStepsTest, LevelUpShowsItsPanelOnlyOnceTheLevelUpScreenCloses)
{
    Skirmer::TutorialStateLevelUp* step = Enter<Skirmer::TutorialStateLevelUp>(4);
    ASSERT_NE(step->GetRoot(), nullptr);
    // The panel is built when the step is entered and only kept hidden, so its Continue can be
    // found before any level-up.
    ASSERT_NE(ContinueButton(), nullptr) << "the narrator's panel, with its Continue";
    // While it waits, the step shows nothing and takes no touch.
    const auto shown = [&] { return step->GetRoot()->IsVisible() && step->GetRoot()->IsEnabled(); };
    EXPECT_FALSE(step->GetRoot()->IsVisible());
    EXPECT_FALSE(step->GetRoot()->IsEnabled());
    const void* touch = static_cast<Skirmer::Io::TouchEventHandler*>(step);
    EXPECT_FALSE(Listens(touch));

    // The step has to remember which screen was pushed, because the pop that follows carries no
    // screen number.
    Send(GameEvent::PUSH_SCREEN, 2); // pause, not the level-up screen
    Frame();
    Send(GameEvent::POP_SCREEN);
    EXPECT_FALSE(step->GetRoot()->IsVisible()) << "a pop of another screen changes nothing";
    EXPECT_FALSE(Listens(touch));
    Frame();

    // Two rounds stand for two level-ups before the player taps Continue: the second push has to
    // hide the panel again, and its pop has to bring it back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The first round leaves the HUD in tutorial mode. Setting another mode here lets the
        // second round prove the switch again instead of finding it already made.
        Play()->GetHud()->SetMode(Skirmer::Ui::Hud::MODE_ADVENTURE, true);
        Send(GameEvent::PUSH_SCREEN, LEVEL_UP);
        EXPECT_FALSE(step->GetRoot()->IsVisible());
        EXPECT_FALSE(step->GetRoot()->IsEnabled());
        Frame();
        Send(GameEvent::POP_SCREEN);
        EXPECT_TRUE(shown());
        EXPECT_TRUE(step->IsPanelPending());
        EXPECT_NE(Play()->GetHud()->GetMode(), Skirmer::Ui::Hud::MODE_TUTORIAL) << "switched one update later";
        // The pop shows the panel at once, but hiding the pad and switching the HUD wait for this
        // update; IsPanelPending is true in between.
        Frame();
        EXPECT_FALSE(step->IsPanelPending());
        EXPECT_FALSE(Play()->GetPad()->IsVisible());
        EXPECT_EQ(Play()->GetHud()->GetMode(), Skirmer::Ui::Hud::MODE_TUTORIAL);
    }
    int listed = 0;
    // Counts entries instead of asking Listens, which would answer true for a handler listed twice
    // as well.
    for (auto* h : Touches()->GetHandlers()) listed += static_cast<const void*>(h) == touch;
    EXPECT_EQ(listed, 1) << "registered once for two level-ups";
    Tap(ContinueButton());
    Frame();
    EXPECT_EQ(Step(), 5);
    EXPECT_FALSE(Listens(touch));
}

TEST_F(TutorialStepsTest, VisitPaysForTheSecondWeaponAndHelmetAndMarksTheSmith)
{
    auto weapon = [](const char* id, int coins, int gems) {
        return std::string("<weapon id='") + id + "'><soft_currency><exact_value val='" + std::to_string(coins) +
               "'/></soft_currency><hard_currency><exact_value val='" + std::to_string(gems) +
               "'/></hard_currency></weapon>";
    };
    // The weapons are listed out of order on purpose: by place in the file the second would be
    // Weapon_001, which costs nothing, and the coin sum would come to 40 instead of 100.
    m_storage.WriteData("w.xml", "<weapons>" + weapon("Weapon_003", 900, 0) + weapon("Weapon_001", 0, 0) +
                                     weapon("Weapon_002", 60, 2) + "</weapons>");
    // The boots' 500 coins must stay out of the sum, as only armor of the helmet type counts.
    // ArmorHelmet_002 names no gem price, which has to be taken as zero.
    m_storage.WriteData("a.xml", "<armors><armor id='ArmorHelmet_001' type='helmet'/>"
                                 "<armor id='ArmorHelmet_002' type='helmet'><soft_currency><exact_value val='40'/>"
                                 "</soft_currency></armor><armor id='ArmorBoots_009' type='boots'><soft_currency>"
                                 "<exact_value val='500'/></soft_currency></armor></armors>");
    Skirmer::Logic::CharacterDatabase* db = Skirmer::Logic::CharacterDatabase::Instance();
    ASSERT_TRUE(db->LoadWeapons("Player", "w.xml"));
    ASSERT_TRUE(db->LoadArmors("Player", "a.xml"));
    struct Smith : Skirmer::World::ActiveEntity {
        Smith() : ActiveEntity(Vec2(300, 200), "Citizen") {}
        void Update(float) override {}
    };
    Skirmer::World::WorldMap* world = Skirmer::World::WorldMap::Instance();
    // The entity has to be in the world under this name before the step is entered, since the
    // marker is already looked for right after entering.
    ASSERT_TRUE(world->AddNamedEntity("Smith", new Smith()));

    Skirmer::TutorialStateVisit* visit = Enter<Skirmer::TutorialStateVisit>(6);
    ASSERT_NE(visit, nullptr);
    // 60 coins for Weapon_002 and 40 for ArmorHelmet_002 make 100; the 2 gems are the weapon's
    // alone.
    EXPECT_FLOAT_EQ(visit->GetCoinSum(), 100.0f);
    EXPECT_FLOAT_EQ(visit->GetGemSum(), 2.0f);
    EXPECT_FLOAT_EQ(Zelk::g_registry->GetFloatValue("/progress/inventory/collectible/2"), 100.0f)
        << "paid as the step enters, before the smith is reached";
    Skirmer::World::Entity* marker = world->GetEntityByName("TutorialMarker");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker, static_cast<Skirmer::World::Entity*>(visit->GetMarker()));

    Send(GameEvent::CITIZEN_VISITED, 2);
    Frame();
    EXPECT_EQ(Step(), 7);
    EXPECT_EQ(world->GetEntityByName("TutorialMarker"), nullptr) << "the marker leaves with its step";
}

// No citizen is added to the world here, so there is nobody to mark. The step's end hangs on the
// visited event alone and must not need a marker.
TEST_F(TutorialStepsTest, VisitWithoutItsCitizenShowsNoMarkerAndStillMovesOn)
{
    Skirmer::TutorialStateVisitCaptain* visit = Enter<Skirmer::TutorialStateVisitCaptain>(11);
    ASSERT_NE(visit, nullptr);
    EXPECT_EQ(visit->GetMarker(), nullptr);
    EXPECT_EQ(Skirmer::World::WorldMap::Instance()->GetEntityByName("TutorialMarker"), nullptr);
    Send(GameEvent::CITIZEN_VISITED, 0);
    Frame();
    EXPECT_EQ(Step(), 12);
}

// The arrow over a citizen who stands off screen below waits at the view's
// bottom edge, turned down towards him.
TEST_F(TutorialStepsTest, TheVisitArrowWaitsAtTheViewsEdgePointingAtAnOffScreenCitizen)
{
    struct Smith : Skirmer::World::ActiveEntity {
        Smith() : ActiveEntity(Vec2(300, 5000), "Citizen") {}
        void Update(float) override {}
    };
    Skirmer::World::WorldMap* world = Skirmer::World::WorldMap::Instance();
    ASSERT_TRUE(world->AddNamedEntity("Smith", new Smith()));
    // The screen's view of the world, 1024 x 600 from the origin.
    Skirmer::Scene::Camera& camera = Skirmer::Scene::Renderer::s_camera;
    // The camera is a static shared by whatever draws, so it is copied here and put back at the
    // end of the test.
    const Skirmer::Scene::Camera before = camera;
    camera.SetViewSize(1024, 600);
    // The position is the middle of the view: half of 1024 by 600 is (512, 300), which puts the
    // view's corner at the origin and its bottom edge at y = 600, far above the smith at 5000.
    camera.SetPosition(Skirmer::Scene::Camera::Vec2(512, 300));
    Skirmer::TutorialStateVisit* visit = Enter<Skirmer::TutorialStateVisit>(6);
    ASSERT_NE(visit, nullptr);
    ASSERT_NE(visit->GetMarker(), nullptr);
    Frame();
    Frame();
    auto* arrow = static_cast<Skirmer::Scene::MovingSprite*>(visit->GetMarker()->GetVisual());
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(visit->GetMarker()->IsClamped());
    // The bounding area is relative to the sprite's position, so the sum is the arrow's lower edge
    // in the world.
    EXPECT_FLOAT_EQ(arrow->m_position.y + arrow->GetLocalBoundingArea()->m_max.y, 600.0f) << "on the view's edge";
    EXPECT_NEAR(arrow->m_angle, 3.14159265f, 1e-5f) << "pointing down at the smith";
    camera = before;
}

// The attack step and the last one: their text at the bottom of the screen
// and, drawn after it, the arrow standing just above it, the last step's
// mirrored top to bottom. Nothing of theirs stands in the world.
TEST_F(TutorialStepsTest, TheArrowStepsStandTheirArrowJustAboveTheirText)
{
    struct Snot : Skirmer::World::Humanoid {
        Snot() : Humanoid(Vec2(700, 400), nullptr, nullptr, 0, 10, nullptr, nullptr) {}
    };
    Snot snot;
    // Registered before step 3 is entered, as the attack step takes its monsters from this list.
    TutorialState::AddTutorialEnemy(&snot);
    const struct {
        int id;
        uint16_t flip;
    } cases[] = {{3, 0}, {14, ZelkExt::UIImage::FLIP_VERTICAL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Hidden before each case, so the check further down proves that the step itself brings
        // the pad back.
        Play()->GetPad()->SetVisible(false);
        auto* step = Enter<Skirmer::TutorialArrowStep>(c.id);
        ASSERT_NE(step, nullptr);
        ASSERT_NE(step->GetRoot(), nullptr);
        const auto& children = step->GetRoot()->GetChildren();
        ASSERT_EQ(children.size(), 2u);
        const auto* popup = dynamic_cast<const Skirmer::Ui::Popup*>(children[0]);
        ASSERT_NE(popup, nullptr);
        // Drawn over the text.
        const auto* arrow = dynamic_cast<const ZelkExt::UIImage*>(children[1]);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->m_flip, c.flip);
        // The cast cuts to whole pixels. For a popup 100 high the lift is 110: the arrow's foot is
        // at 600 - 110 = 490 and the popup's top at 500, which leaves a gap of 10.
        const int lift = static_cast<int>(static_cast<float>(popup->GetHeight()) * 1.1f);
        EXPECT_EQ(arrow->GetPosition(), ZelkExt::UIPoint(0, -lift));
        // Both keep to the bottom centre: the arrow's foot a tenth of the
        // popup's height over the popup's top.
        const ZelkExt::UIPoint foot = arrow->GetScreenOrigin();
        EXPECT_EQ(foot.y + arrow->GetHeight(), 600 - lift);
        EXPECT_EQ(foot.x + arrow->GetWidth() / 2, 512);
        EXPECT_EQ(popup->GetScreenOrigin().y + popup->GetHeight(), 600);
        EXPECT_LT(foot.y + arrow->GetHeight(), popup->GetScreenOrigin().y);
        EXPECT_TRUE(Play()->GetPad()->IsVisible());
        EXPECT_EQ(Skirmer::World::WorldMap::Instance()->GetEntityByName("TutorialMarker"), nullptr);
        Frame();
        ASSERT_EQ(step->GetRoot()->GetChildren().size(), 2u);
        // Compares the pointer, so an arrow thrown away and built anew at the same place would
        // fail as well.
        EXPECT_EQ(step->GetRoot()->GetChildren()[1], arrow) << "it stays where it was built";
        EXPECT_EQ(arrow->GetPosition(), ZelkExt::UIPoint(0, -lift));
    }
    Send(GameEvent::TUTORIAL_FINISHED);
    Frame();
    EXPECT_EQ(Step(), -1);
}

TEST_F(TutorialStepsTest, QuestExitWaitsForTheQuestsScreenItself)
{
    Skirmer::TutorialStateQuestExit* step = Enter<Skirmer::TutorialStateQuestExit>(12);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetRoot(), nullptr) << "it shows nothing over the captain's quests";
    Send(GameEvent::PUSH_SCREEN, QUESTS);
    Frame();
    // A pop names no screen, so a step that moved on at the first one would end here with the
    // quests still open.
    Send(GameEvent::PUSH_SCREEN, 25); // a popup over the quests screen
    Frame();
    Send(GameEvent::POP_SCREEN);
    Frame();
    EXPECT_EQ(Step(), 12) << "the popup's pop is not the quests screen's";
    EXPECT_EQ(Screen(), QUESTS);
    Send(GameEvent::POP_SCREEN);
    Frame();
    EXPECT_EQ(Step(), 13);
    EXPECT_EQ(Screen(), PLAY);
}

TEST_F(TutorialStepsTest, TheStoreStepsFocusTheStoreAndPointTheBobbingArrow)
{
    // The store has to be the screen on top before its steps are entered, because their arrows
    // show only over it.
    Send(GameEvent::PUSH_SCREEN, STORE);
    Frame();
    ASSERT_EQ(Screen(), STORE);

    Skirmer::TutorialStateBuySword* sword = Enter<Skirmer::TutorialStateBuySword>(7);
    EXPECT_EQ(m_store->calls, (Lines{"item "})) << "an empty store list has no first item";
    const ZelkExt::UIImage* swordArrow = StoreArrow(sword);
    ASSERT_NE(swordArrow, nullptr);
    EXPECT_FALSE(swordArrow->IsVisible());
    // The arrow depends on the store's page as well as on the screen: page 0 is the smith's, and
    // on another page it stays hidden.
    m_store->page = 1;
    Frame();
    EXPECT_FALSE(sword->GetRoot()->IsVisible()) << "not on the smith's page";
    m_store->page = 0;
    Frame();
    EXPECT_TRUE(sword->GetRoot()->IsVisible());

    m_store->calls.clear();
    Skirmer::TutorialStateBuyHelmet* helmet = Enter<Skirmer::TutorialStateBuyHelmet>(8);
    EXPECT_EQ(m_store->calls, (Lines{"clear", "tab 1", "clear", "tab 1"})) << "entered, then renewed at the update";
    // The arrow sits centred under the tab (300, 40, 40 x 20), a bob's
    // amplitude (48 / 8) lower, and bobs within that amplitude around there
    // over its period of a second.
    const int baseY = 40 + 20 + 6;
    const ZelkExt::UIImage* arrow = StoreArrow(helmet);
    ASSERT_NE(arrow, nullptr);
    // The tab's centre is 300 + 40 / 2 = 320, and half of the arrow's width of 64 is taken off,
    // which gives 288.
    EXPECT_EQ(arrow->GetX(), 300 + 20 - 32);
    int lowest = arrow->GetY();
    int highest = lowest;
    // Twenty frames of 50 ms make one whole period, so each sample has its opposite ten frames
    // later. That is why the lowest and the highest add up to twice the middle, 132, for example
    // 60 and 72.
    for (int frame = 0; frame < 20; ++frame) {
        // Emptied before each frame, so the check below sees exactly one renewal of the focus per
        // update.
        m_store->calls.clear();
        Frame(50);
        EXPECT_LE(std::abs(arrow->GetY() - baseY), 6);
        lowest = std::min(lowest, arrow->GetY());
        highest = std::max(highest, arrow->GetY());
        // Until the store turns to the helmets no cell takes the focus: the tab
        // keeps it, renewed, and the arrow still shows.
        EXPECT_EQ(m_store->calls, (Lines{"clear", "tab 1"}));
        EXPECT_TRUE(arrow->IsVisible());
    }
    EXPECT_EQ(lowest + highest, 2 * baseY) << lowest << " to " << highest;
    EXPECT_GT(highest, baseY) << "it bobs";

    Send(GameEvent::PUSH_SCREEN, 28); // a result popup covers the store
    Frame();
    // Page 1 would hide the arrow if the store were on top, so an unchanged value shows that the
    // step leaves its arrow alone under a popup.
    const bool visible = helmet->GetRoot()->IsVisible();
    m_store->page = 1;
    Frame();
    EXPECT_EQ(helmet->GetRoot()->IsVisible(), visible) << "left as it was while the store is covered";
    Send(GameEvent::POP_SCREEN);
    m_store->page = 0;
    Frame();

    m_store->calls.clear();
    Skirmer::TutorialStateShopExit* exit = Enter<Skirmer::TutorialStateShopExit>(9);
    Skirmer::Ui::Hud* hud = Play()->GetHud();
    ZelkExt::UIComponent* close = hud->GetButton(Skirmer::Ui::Hud::BUTTON_CLOSE);
    EXPECT_EQ(m_store->calls, (Lines{"clear", "item ArmorHelmet_002"}));
    EXPECT_FALSE(m_store->Cell()->IsEnabled()) << "the bought helmet's cell takes no input";
    Frame();
    // Unlike the helmet step, which renews its focus at each update, this one sets it once on
    // entering, so a further frame adds no calls.
    EXPECT_EQ(m_store->calls.size(), 2u) << "the store is made ready once";
    EXPECT_TRUE(exit->GetRoot()->IsVisible());
    EXPECT_EQ(hud->GetMode(), Skirmer::Ui::Hud::MODE_STORE);
    m_analytics.events.clear();
    (*close->GetCallback(1))(close, 1, 0, nullptr);
    Frame();
    EXPECT_EQ(Step(), 10);
    EXPECT_EQ(Screen(), PLAY) << "the store closed";
    EXPECT_EQ(m_analytics.events, (Lines{"tutorial_step_09"}));
    // Leaving the step gives the store's focus back as its last call, so nothing stays held when
    // the store is next opened.
    EXPECT_EQ(m_store->calls.back(), "clear");

    // The close button belongs to the HUD and outlives the step. What the step tied to it has to
    // be gone by now, or this second press would move the tutorial past step 10.
    Send(GameEvent::PUSH_SCREEN, STORE);
    Frame();
    (*close->GetCallback(1))(close, 1, 0, nullptr);
    Frame();
    EXPECT_EQ(Screen(), PLAY);
    EXPECT_EQ(Step(), 10) << "after the step the button only closes screens";
}

} // namespace
