// Townsfolk: the talk circles and the solid body while talking, the events
// of a conversation and a visit, the voice lines, the news marker, and the
// old hag's walk along her waypoints.
#include <gtest/gtest.h>

#include <ctime>

#include "TownsfolkTestSupport.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/common/AnimConstants.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/world/objects/static_entities/Waypoints.h"
#include "skirmer/world/objects/active_entities/StandingCitizen.h"
#include "skirmer/world/objects/active_entities/WalkingCitizen.h"
#include "zelk/base/Registry.h"

namespace {

using namespace TownsfolkTest;
using Skirmer::Io::GameEvent;
using Skirmer::Scene::RenderObject;
using Skirmer::World::Citizen;
using Skirmer::World::StandingCitizen;
using Skirmer::World::WalkingCitizen;
namespace Anim = Skirmer::AnimConstants;

// Takes citizens through conversations by touching their collision shapes and stepping them at 30
// updates a second. A touch by the player opens a talk, and the citizen's own Update closes it
// once the player is too far away, so moving the player has no effect on the talk until the next
// update. Events collect in the fixture's recorder and voice lines in the shared sound list, where
// the tests count them. The voice line table is checked directly, without any citizen in the
// world.
const float DT = 1.0f / 30;

class Citizens : public TownsfolkFixture {
protected:
    StandingCitizen* Standing(Citizen::Kind kind, const Vec2& at)
    {
        // Indexed by kind, so the order must match the enum: captain 0, herbalist 1, smith 2,
        // troll 3, trainer 4. The old hag is kind 5, beyond the end of this array, and has to be
        // made with OldHag().
        const char* const* files[] = {Anim::GAME_CHARACTER_CITIZEN_CAPTAIN_FILES,
                                      Anim::GAME_CHARACTER_CITIZEN_HERBALIST_FILES,
                                      Anim::GAME_CHARACTER_CITIZEN_SMITH_FILES,
                                      Anim::GAME_CHARACTER_CITIZEN_TROLL_FILES,
                                      Anim::GAME_CHARACTER_CITIZEN_TRAINER_FILES};
        StandingCitizen* c =
            new StandingCitizen(kind, at, 10, files[kind], Skirmer::AtlasConstants::GAME_CHARACTER_CITIZEN_PATH);
        World()->AddEntity(c);
        return c;
    }
    WalkingCitizen* OldHag(const Vec2& at)
    {
        WalkingCitizen* c = new WalkingCitizen(Citizen::KIND_OLDHAG, at, 10, Anim::GAME_CHARACTER_CITIZEN_OLDHAG_FILES,
                                               Skirmer::AtlasConstants::GAME_CHARACTER_OLDHAG_PATH);
        World()->AddEntity(c);
        return c;
    }
    static bool Hidden(Skirmer::World::Marker* m) { return (m->GetRenderObject()->m_flags & RenderObject::HIDDEN) != 0; }
    // Goes through a Sphere2 so that the touch, body and talk areas can be compared as plain radii
    // whatever the static type of the pointer.
    static float Radius(const Pellux::Scene::BoundingArea2* a) { return Pellux::Scene::Sphere2(*a).m_radius; }
};

// With a body radius of 10 the touch circle is 22 and the talk circle 25. The distances below fit
// a player circle of 10: talks start near 22 + 10 = 32, end beyond 25 + 10 = 35, and the bodies
// meet at 10 + 10 = 20.
TEST_F(Citizens, TalkStartsInTheWideCircleAndEndsOutsideTheTalkCircle)
{
    Citizen* smith = Standing(Citizen::KIND_SMITH, Vec2(300, 300));
    TestPlayer* player = AddPlayer(Vec2(250, 300));
    EXPECT_FLOAT_EQ(Radius(smith->GetCollisionObject()->GetBoundingArea()), 22);
    EXPECT_FLOAT_EQ(Radius(&smith->GetTalkArea()), 25);
    EXPECT_FALSE(smith->GetCollisionObject()->IsBlocking());

    // Walk right until the conversation starts: at the 2.2 x circle.
    float distance = 50;
    // Each step covers 60 / 30 = 2 units. The limit of 100 steps merely keeps the loop from
    // running on if no talk ever starts.
    for (int i = 0; i < 100 && m_events->Count(GameEvent::CITIZEN_TALKS) == 0; ++i) {
        player->Walk(Vec2(60, 0), DT);
        distance = 300 - player->m_position.x;
    }
    ASSERT_EQ(m_events->Count(GameEvent::CITIZEN_TALKS), 1);
    EXPECT_GT(distance, 30);
    EXPECT_LE(distance, 34); // the touch comes one step ahead of the player
    EXPECT_EQ(m_events->events[0].text, "Smith");
    // The event carries the kind as its value; the smith is 2.
    EXPECT_FLOAT_EQ(m_events->events[0].value, 2);
    EXPECT_TRUE(smith->IsTalking());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"voice:VO_CITIZEN_SMITH"});

    // While talking the citizen is solid with its body circle.
    EXPECT_TRUE(smith->GetCollisionObject()->IsBlocking());
    EXPECT_FLOAT_EQ(Radius(smith->GetCollisionObject()->GetBoundingArea()), 10);
    // These steps would cover 120 units, far past the smith, so only his solid body can keep the
    // player near 20 units away. The half unit below that is slack for the collision response.
    for (int i = 0; i < 60; ++i) player->Walk(Vec2(60, 0), DT);
    EXPECT_GE(300 - player->m_position.x, 19.5f);
    EXPECT_EQ(m_events->Count(GameEvent::CITIZEN_TALKS), 1);

    // It lasts while the player's circle meets the 2.5 x circle.
    player->Place(Vec2(266, 300));
    // At 266 the distance is 34, still within 35; at 264 it is 36 and the talk ends. Place alone
    // changes nothing, the update does the check.
    smith->Update(DT);
    EXPECT_TRUE(smith->IsTalking());
    player->Place(Vec2(264, 300));
    smith->Update(DT);
    EXPECT_FALSE(smith->IsTalking());
    EXPECT_EQ(m_events->Count(GameEvent::CITIZEN_STOPS), 1);
    EXPECT_FALSE(smith->GetCollisionObject()->IsBlocking());
    // A further update out of range must not announce the end a second time.
    smith->Update(DT);
    EXPECT_EQ(m_events->Count(GameEvent::CITIZEN_STOPS), 1);
}

TEST_F(Citizens, VisitsAndTheInteractionSwitch)
{
    Citizen* troll = Standing(Citizen::KIND_TROLL, Vec2(300, 300));
    // About 141 units from the troll, well outside the talk circle. The talk below is opened by a
    // direct touch, so an update before the switch is turned off would end it.
    TestPlayer* player = AddPlayer(Vec2(200, 200));
    Skirmer::Scene::CollisionObject stranger{Pellux::Scene::Sphere2(10)};
    troll->GetCollisionObject()->Touch(&stranger); // only the player starts a talk
    EXPECT_FALSE(troll->IsTalking());

    troll->GetCollisionObject()->Touch(player->m_body);
    ASSERT_TRUE(troll->IsTalking());
    Skirmer::World::InteractiveMarker* cloud = troll->GetCitizenMarker();
    EXPECT_FALSE(Hidden(cloud));
    EXPECT_TRUE(cloud->IsTouchEnabled());
    // Calls the marker's observer directly, in place of a real tap. Both ways of visiting must
    // send the same event, hence the count of 2.
    cloud->GetObserver()->OnMarkerTouched(Vec2(0, 0)); // a tap on the cloud
    troll->NotifyVisited();                              // the speak button
    EXPECT_EQ(m_events->Count(GameEvent::CITIZEN_VISITED), 2);
    EXPECT_EQ(m_events->events.back().text, "Troll");

    // Disabling during a talk sends nothing and hides the cloud.
    troll->SetInteractionEnabled(false);
    EXPECT_TRUE(Hidden(cloud));
    EXPECT_FALSE(cloud->IsTouchEnabled());
    EXPECT_TRUE(troll->GetCollisionObject()->IsBlocking());
    troll->NotifyVisited();
    troll->GetCollisionObject()->Touch(player->m_body);
    // The player is far out of range, so this update would normally end the talk; with interaction
    // disabled it sends no stop event.
    troll->Update(DT);
    EXPECT_EQ(m_events->Count(GameEvent::CITIZEN_VISITED), 2);
    EXPECT_EQ(m_events->Count(GameEvent::CITIZEN_STOPS), 0);
    EXPECT_EQ(m_events->Count(GameEvent::CITIZEN_TALKS), 1);

    troll->SetInteractionEnabled(true);
    // Enabling again drops the old talk, which is what lets the next touch start a new one and
    // bring the count to 2.
    EXPECT_FALSE(troll->IsTalking());
    troll->GetCollisionObject()->Touch(player->m_body);
    EXPECT_EQ(m_events->Count(GameEvent::CITIZEN_TALKS), 2);
}

// Covers each kind from 0 to 5 and also values outside the table: kind 6, kind -1 and situation 5
// must give an empty string.
TEST_F(Citizens, VoiceLineTable)
{
    struct Case {
        // As the expected names show, situation 1 is the greeting, 2 canceled, 3 accomplished
        // (accepted for the old hag) and 4 failed.
        int kind, situation;
        const char* line; // a prefix for arrays; "" where none
    } cases[] = {
        {0, 0, "VO_CITIZEN_CAPTAIN"},           {0, 1, "VO_CITIZEN_CAPTAIN_GREETING_"},
        {0, 3, ""},                             {0, 4, ""},
        {1, 4, "VO_CITIZEN_HERBALIST_FAILED_"}, {2, 2, "VO_CITIZEN_SMITH_CANCELED_"},
        {3, 0, "VO_CITIZEN_TROLL_INTRO_"},      {3, 1, "VO_CITIZEN_TROLL_INTRO_"},
        {3, 2, ""},                             {3, 3, ""},
        {3, 4, ""},                             {4, 4, ""},
        {4, 3, "VO_CITIZEN_TRAINER_ACCOMPLISHED_"}, {5, 0, "VO_CITIZEN_OLDHAG_"},
        {5, 3, "VO_CITIZEN_OLDHAG_ACCEPTED_"},  {5, 2, ""},
        {6, 0, ""},                             {0, 5, ""},
        {-1, 0, ""},
    };
    for (const Case& c : cases) {
        const std::string id = Citizen::GetVoiceOverId(c.kind, c.situation);
        EXPECT_EQ(id.compare(0, std::string(c.line).size(), c.line), 0) << c.kind << "/" << c.situation << ": " << id;
        // Needed beside the prefix check, because an empty prefix matches any string; this line is
        // what catches a voice line where none is expected.
        EXPECT_EQ(id.empty(), *c.line == 0) << c.kind << "/" << c.situation;
    }
    EXPECT_EQ(Citizen::GetKindName(5), std::string("OldHag"));
    EXPECT_EQ(Citizen::GetKindName(6), std::string());

    // Within one second an array gives the same variant.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The clock may tick over between the two calls, so the second is read before and after
        // them and an attempt that crosses it is thrown away.
        const std::time_t before = std::time(nullptr);
        const std::string a = Citizen::GetVoiceOverId(2, 1), b = Citizen::GetVoiceOverId(2, 1);
        if (std::time(nullptr) != before) continue;
        EXPECT_EQ(a, b);
        break;
    }
}

// A greeting opens a question, any outcome closes it, and the canceled line is spoken only while
// it is open.
TEST_F(Citizens, AnswersDecideTheCanceledLine)
{
    Citizen* herbalist = Standing(Citizen::KIND_HERBALIST, Vec2(300, 300));
    // Returns the lines heard so far and empties the shared list, so each check sees only what was
    // played since the last one.
    auto played = [] {
        std::vector<std::string> lines = Sounds();
        Sounds().clear();
        return lines;
    };
    herbalist->PlayGreetingVoice();
    ASSERT_EQ(played().size(), 1u);
    // Outcome 1 is silent but still counts as an answer, which is why the canceled line after it
    // stays silent too.
    herbalist->PlayOutcomeVoice(1); // answered, but no line for it
    herbalist->PlayCanceledVoice();
    EXPECT_TRUE(played().empty());

    herbalist->PlayGreetingVoice();
    played();
    herbalist->PlayCanceledVoice();
    std::vector<std::string> lines = played();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "voice:VO_CITIZEN_HERBALIST_CANCELED_1");

    // Outcome 0 speaks the accomplished line and 2 the failed one; neither needs a greeting first.
    herbalist->PlayOutcomeVoice(0);
    herbalist->PlayOutcomeVoice(2);
    lines = played();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("voice:VO_CITIZEN_HERBALIST_ACCOMPLISHED_", 0), 0u);
    EXPECT_EQ(lines[1].rfind("voice:VO_CITIZEN_HERBALIST_FAILED_", 0), 0u);

    // The captain has neither accomplished nor failed lines.
    Citizen* captain = Standing(Citizen::KIND_CAPTAIN, Vec2(600, 300));
    captain->PlayOutcomeVoice(0);
    captain->PlayOutcomeVoice(2);
    EXPECT_TRUE(played().empty());
}

TEST_F(Citizens, NewsMarkerFollowsItsRule)
{
    Zelk::g_registry = new Zelk::Registry();
    // One perk viewed against two open ones leaves something new to show; raising this to 2
    // further down takes the news away.
    Zelk::g_registry->SetInt("/progress/perks/viewed", 1);
    LoadPerks("<perks><perkGroup minLevel='0'><perk id='block'><type>Block</type></perk>"
              "<perk id='ninja'><type>Ninja</type></perk></perkGroup></perks>"); // two open from the start
    Citizen* trainer = Standing(Citizen::KIND_TRAINER, Vec2(300, 300));
    Citizen* smith = Standing(Citizen::KIND_SMITH, Vec2(600, 300)); // no rule
    // Only 20 units from the trainer, so the update made during the talk does not end it by
    // distance.
    TestPlayer* player = AddPlayer(Vec2(280, 300));

    trainer->Update(DT);
    smith->Update(DT);
    EXPECT_TRUE(trainer->IsExclamationShown());
    EXPECT_FALSE(Hidden(trainer->GetCitizenMarker()));
    // The mark is visible but cannot be tapped; the marker takes touches only during a
    // conversation.
    EXPECT_FALSE(trainer->GetCitizenMarker()->IsTouchEnabled());
    EXPECT_FALSE(smith->IsExclamationShown());

    // A conversation shows the cloud; afterwards the mark comes back at once.
    trainer->GetCollisionObject()->Touch(player->m_body);
    EXPECT_FALSE(trainer->IsExclamationShown());
    EXPECT_TRUE(trainer->GetCitizenMarker()->IsTouchEnabled());
    trainer->Update(DT); // the rule waits while talking
    EXPECT_FALSE(trainer->IsExclamationShown());
    player->Place(Vec2(100, 300));
    trainer->Update(DT);
    EXPECT_EQ(m_events->Count(GameEvent::CITIZEN_STOPS), 1);

    // Once the perks are seen a still cloud replaces it.
    Zelk::g_registry->SetInt("/progress/perks/viewed", 2);
    trainer->Update(DT);
    EXPECT_FALSE(trainer->IsExclamationShown());
    EXPECT_FALSE(trainer->GetCitizenMarker()->IsTouchEnabled());

    World()->Update(DT); // replaced markers leave the world
    // The registry is global, so it is cleared for the tests that follow.
    Zelk::g_registry = nullptr;
}

TEST_F(Citizens, OldHagWalksHerWaypointsBackAndForth)
{
    // Waypoints list themselves in the level's entity lists.
    std::vector<std::unique_ptr<Skirmer::World::Waypoint>> points;
    const Vec2 where[] = {Vec2(200, 200), Vec2(400, 200), Vec2(400, 400)};
    // Created from the last index to the first, so that a correct route shows sorting by index and
    // not the order of listing.
    for (int i = 2; i >= 0; --i) points.emplace_back(new Skirmer::World::Waypoint(where[i], "OldHag", i));
    // Belongs to another path; the count of 3 below shows that the hag passes it over.
    points.emplace_back(new Skirmer::World::Waypoint(Vec2(0, 0), "Captain", 0));

    WalkingCitizen* hag = OldHag(Vec2(300, 300));
    // Far from the route, so no conversation interrupts the walk.
    TestPlayer* player = AddPlayer(Vec2(900, 900));
    hag->Update(DT);
    EXPECT_EQ(hag->GetWaypointCount(), 3);
    ASSERT_TRUE(hag->GetTarget());
    std::vector<int> visits{hag->GetTarget()->GetIndex()};
    for (int leg = 0; leg < 5; ++leg) {
        // Puts her about 7 units from the target instead of walking the leg. That is near enough
        // to count as arrived, and the next update picks the following waypoint.
        hag->SetPosition(hag->GetTarget()->m_position + Vec2(5, 5));
        hag->Update(DT);
        visits.push_back(hag->GetTarget()->GetIndex());
    }
    // The first target plus five legs. At each end the route turns round without visiting the end
    // point twice.
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 1, 0, 1}));
    EXPECT_FLOAT_EQ(hag->GetSpeed(), 60);

    // She walks towards the target when left alone.
    const float before = (hag->GetTarget()->m_position - hag->m_position).Length();
    // One second at speed 60. She starts about 195 units from waypoint 1, so she cannot arrive and
    // change target in that time; 20 units is a loose minimum for the progress made.
    for (int i = 0; i < 30; ++i) hag->Update(DT);
    EXPECT_LT((hag->GetTarget()->m_position - hag->m_position).Length(), before - 20);

    // A conversation stops her facing the player; then she walks on.
    player->Place(hag->m_position + Vec2(-15, 0));
    hag->GetCollisionObject()->Touch(player->m_body);
    ASSERT_TRUE(hag->IsTalking());
    EXPECT_FLOAT_EQ(hag->GetSpeed(), 0);
    EXPECT_EQ(hag->GetDirection(), Skirmer::World::Humanoid::FACING_LEFT);
    const Vec2 standing = hag->m_position;
    hag->Update(DT);
    EXPECT_EQ(hag->m_position, standing);
    player->Place(Vec2(900, 900));
    // A single update both ends the talk and gives her back her walking speed.
    hag->Update(DT);
    EXPECT_FALSE(hag->IsTalking());
    EXPECT_FLOAT_EQ(hag->GetSpeed(), 60);
}

} // namespace
