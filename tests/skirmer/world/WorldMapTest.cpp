#include <gtest/gtest.h>

#include <cstring>

#include "WorldTestSupport.h"
#include "skirmer/scene/RenderQueue.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/world/objects/active_entities/Player.h"

using namespace WorldTest;
using Skirmer::World::WorldMap;

namespace {

class Ticker : public Skirmer::World::UpdateObject {
public:
    explicit Ticker(const std::string& name) : m_name(name) {}
    ~Ticker() override { Log().push_back("delete:" + m_name); }
    void Update(float) override { Log().push_back("update:" + m_name); }
    void OnPause() override { Log().push_back("pause:" + m_name); }
    void OnResume() override { Log().push_back("resume:" + m_name); }
    std::string m_name;
};

// A creature script that allows the monster kinds given.
void AllowKinds(const std::set<std::string>& kinds)
{
    std::string script = "local allowed = {}\n";
    for (const std::string& kind : kinds) script += "allowed['" + kind + "'] = true\n";
    script += "function IsEntityAvailable(name) return allowed[name] == true end\n";
    Skirmer::Logic::EntityParamsDb::Instance()->LoadText(script, "=allowed kinds");
}

size_t Found(WorldMap& world, const Pellux::Scene::AABB2& area)
{
    return world.QueryArea(&area).m_results.size();
}

} // namespace

TEST(WorldMapLife, ResetRegistersThePlayerAndTwoDistinctMonsterKinds)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        WorldMap::SeedRandom(seed);
        WorldFixture fx;
        ASSERT_NE(fx.m_world->GetPlayer(), nullptr);
        EXPECT_EQ(fx.m_world->GetEntityByName("Player"), fx.m_world->GetPlayer());
        const WorldMap::MonsterKinds& kinds = fx.m_world->GetCommonMonsterKinds();
        ASSERT_EQ(kinds.size(), 2u);
        // In name order, whatever the names' addresses: a seed picks the
        // same kinds in every build.
        EXPECT_LT(strcmp(*kinds.begin(), *kinds.rbegin()), 0);
        const char* picked = fx.m_world->PickCommonMonster();
        EXPECT_TRUE(kinds.count(picked));
    }
}

// The draw ends whatever the creature script allows: two allowed kinds are
// both taken, one allowed kind fills the level alone, none falls back to a
// fixed kind.
TEST(WorldMapLife, MonsterKindDrawAlwaysEnds)
{
    struct Case {
        std::set<std::string> allowed;
        std::set<std::string> expected;
    } cases[] = {
        {{"Bear", "Rat"}, {"Bear", "Rat"}},
        {{"Rat"}, {"Rat"}},
        {{}, {"Snot"}},
    };
    for (const Case& c : cases) {
        AllowKinds(c.allowed);
        WorldFixture fx;
        std::set<std::string> got;
        for (const char* kind : fx.m_world->GetCommonMonsterKinds()) got.insert(kind);
        EXPECT_EQ(got, c.expected);
        for (int i = 0; i < 10; ++i) EXPECT_TRUE(c.expected.count(fx.m_world->PickCommonMonster()));
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
    }
    WorldMap* empty = new WorldMap();
    EXPECT_EQ(empty->PickCommonMonster(), nullptr);
    WorldMap::DeleteInstance();
}

// An entity that disables itself stays listed for the rest of the frame and
// is deleted, its shape out of the grid and its name forgotten, during the
// next frame's pass; update objects likewise.
TEST(WorldMapUpdate, EndedObjectsAreDeletedOnTheNextPass)
{
    WorldFixture fx;
    Mover* quitter = new Mover("quitter", Vec2(50, 50));
    quitter->m_disableOnUpdate = true;
    ASSERT_TRUE(fx.m_world->AddNamedEntity("Q", quitter));
    fx.m_world->AddEntity(new Mover("stayer", Vec2(60, 60)));
    Ticker* ticker = new Ticker("ticker");
    fx.m_world->AddUpdateObject(ticker);
    const int alive = Mover::s_alive;

    fx.m_world->Update(0.02f);
    ticker->Disable();
    EXPECT_EQ(Mover::s_alive, alive);
    EXPECT_EQ(fx.m_world->GetEntityByName("Q"), quitter);
    EXPECT_EQ(Found(*fx.m_world, Box(40, 40, 70, 70)), 2u);

    Log().clear();
    fx.m_world->Update(0.02f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"delete:ticker", "delete:quitter", "update:stayer"}));
    EXPECT_EQ(Mover::s_alive, alive - 1);
    EXPECT_EQ(fx.m_world->GetEntityByName("Q"), nullptr);
    EXPECT_EQ(Found(*fx.m_world, Box(40, 40, 70, 70)), 1u);
    EXPECT_EQ(fx.m_world->GetDynamicMap()->GetObjects().size(), 2u); // the hero and the stayer
    EXPECT_EQ(fx.m_world->GetEntities().size(), WorldFixture::HERO_ENTITIES + 1) << "no emptied node is left";
}

// An entity that removes a later one during its update: the removed one is
// not visited, and nothing touches freed memory.
class Remover : public Mover {
public:
    Remover(Mover* victim) : Mover("remover", Vec2(0, 0), 0), m_victim(victim) {}
    void Update(float dt) override
    {
        Mover::Update(dt);
        if (m_victim) WorldMap::Instance()->RemoveEntity(m_victim, true);
        m_victim = nullptr;
    }
    Mover* m_victim;
};

TEST(WorldMapUpdate, EntityRemovedDuringThePassIsNotVisited)
{
    WorldFixture fx;
    Mover* victim = new Mover("victim", Vec2(0, 0));
    fx.m_world->AddEntity(new Remover(victim));
    fx.m_world->AddEntity(victim);
    fx.m_world->AddEntity(new Mover("last", Vec2(0, 0)));
    Log().clear();
    fx.m_world->Update(0.02f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"update:remover", "delete:victim", "update:last"}));
    EXPECT_EQ(fx.m_world->GetEntities().size(), WorldFixture::HERO_ENTITIES + 2); // remover, last
}

TEST(WorldMapContents, NamesRemovalAndNullObjects)
{
    WorldFixture fx;
    fx.RemoveHero(); // its shape sits in the boxes looked at below
    WorldMap& w = *fx.m_world;
    Mover* first = new Mover("first", Vec2(10, 10));
    ASSERT_TRUE(w.AddNamedEntity("Boss", first));
    Mover* second = new Mover("second", Vec2(10, 10));
    EXPECT_FALSE(w.AddNamedEntity("Boss", second));
    EXPECT_EQ(w.GetEntityByName("Boss"), first);
    EXPECT_EQ(w.GetEntities().size(), WorldFixture::HERO_ENTITIES); // the sparks and one
    delete second; // refused: its maker deletes it

    // Removed without deletion: alive, still named, no longer updated or found.
    EXPECT_TRUE(w.RemoveEntity(first, false));
    EXPECT_FALSE(w.RemoveEntity(first, false));
    EXPECT_EQ(w.GetEntityByName("Boss"), first);
    EXPECT_EQ(Found(w, Box(0, 0, 20, 20)), 0u);
    Log().clear();
    w.Update(0.02f);
    EXPECT_TRUE(Log().empty());
    w.UnregisterEntity(first);
    EXPECT_EQ(w.GetEntityByName("Boss"), nullptr);
    delete first;

    Mover* third = new Mover("third", Vec2(10, 10));
    w.AddNamedEntity("Third", third);
    w.RemoveNamedEntity("Third", true);
    w.RemoveNamedEntity("Third", true);
    EXPECT_EQ(w.GetEntityByName("Third"), nullptr);
    EXPECT_EQ(Found(w, Box(0, 0, 20, 20)), 0u);

    // Deleting a named entity through RemoveEntity forgets its name too.
    Mover* fourth = new Mover("fourth", Vec2(10, 10));
    w.AddNamedEntity("Fourth", fourth);
    EXPECT_TRUE(w.RemoveEntity(fourth, true));
    EXPECT_EQ(w.GetEntityByName("Fourth"), nullptr);

    w.AddUpdateObject(nullptr);
    w.AddSceneObject(nullptr);
    w.AddAnimatedObject(nullptr);
    w.AddEntity(new Mover("shapeless", Vec2(0, 0), 0));
    EXPECT_EQ(w.GetUpdateObjects().size(), 0u);
    EXPECT_EQ(w.GetEntities().size(), WorldFixture::HERO_ENTITIES); // the sparks and one
}

// Culling is strict: a box touching the view's edge is culled; any overlap
// makes it visible; the inside-view flag stays after leaving the view.
TEST(WorldMapCulling, ExactEdgeIsCulledAndInViewSticks)
{
    WorldFixture fx;
    Skirmer::Scene::Renderer::s_camera.m_worldView = Box(0, 0, 100, 100);
    struct Case {
        Pellux::Scene::AABB2 box;
        bool visible;
    } cases[] = {
        {Box(100, 10, 120, 20), false},   {Box(-20, 10, 0, 20), false},  {Box(10, 100, 20, 110), false},
        {Box(10, -10, 20, 0), false},     {Box(99.9f, 10, 120, 20), true}, {Box(-20, -20, 0.1f, 0.1f), true},
        {Box(-50, -50, 150, 150), true},
    };
    std::vector<Drawable*> drawables;
    for (const Case& c : cases) {
        drawables.push_back(new Drawable(c.box.m_min, c.box.m_max));
        fx.m_world->AddSceneObject(drawables.back());
    }
    fx.m_world->CullToCamera();
    for (size_t i = 0; i < drawables.size(); ++i) {
        uint32_t flags = drawables[i]->m_flags;
        EXPECT_EQ((flags & Skirmer::Scene::RenderObject::CULLED) == 0, cases[i].visible) << "case " << i;
        EXPECT_EQ((flags & Skirmer::Scene::RenderObject::IN_VIEW) != 0, cases[i].visible) << "case " << i;
    }
    Skirmer::Scene::Renderer::s_camera.m_worldView = Box(1000, 1000, 1100, 1100);
    fx.m_world->CullToCamera();
    EXPECT_EQ(drawables.back()->m_flags & 3u, 3u) << "culled, but once seen";

    // An entity's drawable is culled too, and rendering queues every object.
    Drawable own(Vec2(1010, 1010), Vec2(1020, 1020));
    Mover* m = new Mover("m", Vec2(0, 0), 0);
    m->m_render = &own;
    fx.m_world->AddEntity(m);
    fx.m_world->CullToCamera();
    EXPECT_EQ(own.m_flags & 3u, 2u);

    // The frame's update culls too, once the whole pass is over.
    Skirmer::Scene::Renderer::s_camera.m_worldView = Box(0, 0, 100, 100);
    fx.m_world->Update(0);
    EXPECT_EQ(own.m_flags & 3u, 3u);
    EXPECT_EQ(drawables.back()->m_flags & 3u, 2u);
    Skirmer::Scene::Renderer::s_camera.m_worldView = Box(1000, 1000, 1100, 1100);
    fx.m_world->Update(0);
    EXPECT_EQ(own.m_flags & 3u, 2u);
    EXPECT_EQ(drawables.back()->m_flags & 3u, 3u);

    // An entity that a later one moves into view is drawn the same frame.
    Skirmer::Scene::Renderer::s_camera.m_worldView = Box(0, 0, 100, 100);
    fx.m_world->Update(0);
    ASSERT_EQ(own.m_flags & 1u, 1u);
    class Pusher : public Mover {
    public:
        Pusher(Drawable& pushed) : Mover("pusher", Vec2(0, 0), 0), m_pushed(pushed) {}
        void Update(float) override { m_pushed.m_box = Box(10, 10, 20, 20); }
        Drawable& m_pushed;
    };
    fx.m_world->AddEntity(new Pusher(own));
    fx.m_world->Update(0);
    EXPECT_EQ(own.m_flags & 1u, 0u) << "pushed into view after its own update";
    Skirmer::Scene::Renderer::s_camera.m_worldView = Box(0, 0, 0, 0);
}

TEST(WorldMapPause, PauseAndResumeSkipDisabledObjectsInOrder)
{
    WorldFixture fx;
    fx.m_world->AddEntity(new Mover("a", Vec2(0, 0), 0));
    Mover* off = new Mover("off", Vec2(0, 0), 0);
    off->Disable();
    fx.m_world->AddEntity(off);
    fx.m_world->AddUpdateObject(new Ticker("t"));
    Ticker* tOff = new Ticker("tOff");
    tOff->Disable();
    fx.m_world->AddUpdateObject(tOff);
    fx.m_world->PauseAll();
    fx.m_world->ResumeAll();
    EXPECT_EQ(Log(), (std::vector<std::string>{"pause:t", "pause:a", "resume:t", "resume:a"}));
}

// Push keeps the current world paused and untouched; pop deletes the new one
// and resumes the kept one. Nested pushes come back in reverse order.
TEST(WorldMapStack, PushAndPopKeepAndRestoreWorlds)
{
    WorldFixture fx;
    WorldMap* village = fx.m_world;
    village->AddEntity(new Mover("villager", Vec2(0, 0), 0));
    WorldMap::PushWorld();
    WorldMap* level = WorldMap::Instance();
    ASSERT_NE(level, village);
    level->Reset();
    level->AddEntity(new Mover("monster", Vec2(0, 0), 0));
    WorldMap::PushWorld();
    WorldMap* inner = WorldMap::Instance();
    inner->AddEntity(new Mover("inner", Vec2(0, 0), 0));
    WorldMap::PopWorld();
    EXPECT_EQ(WorldMap::Instance(), level);
    WorldMap::PopWorld();
    EXPECT_EQ(WorldMap::Instance(), village);
    EXPECT_EQ(Log(), (std::vector<std::string>{"pause:villager", "pause:monster", "delete:inner", "resume:monster",
                                               "delete:monster", "resume:villager"}));
    Log().clear();
    WorldMap::PopWorld(); // nothing kept: nothing happens
    EXPECT_EQ(WorldMap::Instance(), village);
    EXPECT_TRUE(Log().empty());
    EXPECT_NE(village->GetPlayer(), nullptr);
}

TEST(WorldMapRender, QueuesEveryKindOfDrawable)
{
    WorldFixture fx;
    Skirmer::Scene::RenderQueue* queue = new Skirmer::Scene::RenderQueue();
    Skirmer::Scene::RenderQueue::s_pInstance = queue;
    Skirmer::Scene::Renderer::s_camera.m_worldView = Box(0, 0, 100, 100);
    fx.m_world->AddSceneObject(new Drawable(Vec2(10, 10), Vec2(20, 20)));
    Drawable own(Vec2(10, 10), Vec2(20, 20));
    Mover* m = new Mover("m", Vec2(0, 0), 0);
    m->m_render = &own;
    fx.m_world->AddEntity(m);
    fx.m_world->Update(0.02f);
    fx.m_world->Render();
    EXPECT_EQ(queue->GetCount(), 2u);
    Skirmer::Scene::RenderQueue::DeleteInstance();
    Skirmer::Scene::Renderer::s_camera.m_worldView = Box(0, 0, 0, 0);
}
