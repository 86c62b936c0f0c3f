// The avatar over the sample character of the built archive: sizing from
// the idle pose, drawing the world's animation toward the viewer, centred,
// leaving the entity as it was; and a missing entity.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "anime_studio/AtlasMgr.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/scene/SkeletonAnimDirected.h"
#include "skirmer/ui/game/Avatar.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/ActiveEntity.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/posix/PosixFile.h"

namespace {

using Skirmer::Scene::SkeletonAnimDirected;
using Skirmer::Ui::Avatar;
typedef SkeletonAnimDirected::Vec2 Vec2;

// One file for each direction. Load() receives the bare array, so the order up, down, left, right
// is what tells them apart.
const char* const FILES[4] = {
    "game/characters/sample/sample_up.anm", "game/characters/sample/sample_down.anm",
    "game/characters/sample/sample_left.anm", "game/characters/sample/sample_right.anm",
};
const char* const ATLAS = "game/characters/sample/sample_atlas.xml@linear";

// Update() is empty, so the animation moves only when a test moves it. The character owns the
// skeleton and lends out a raw pointer.
class Character : public Skirmer::World::ActiveEntity {
public:
    // The skeleton is built at (500, 500), outside the 320 by 240 surface, so an avatar drawn at
    // the world position would not match the reference.
    Character() : ActiveEntity(Vec2(0, 0), "Smith"), m_anim(new SkeletonAnimDirected(Vec2(500, 500), 4, true)) {}
    void Update(float) override {}
    Skirmer::Scene::RenderObject* GetRenderObject() override { return m_anim.get(); }
    std::unique_ptr<SkeletonAnimDirected> m_anim;
};

class AvatarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zelk::SmartPtr<Zelk::PosixFile> archive(new Zelk::PosixFile);
        // A fatal failure here makes the framework skip the test body, though TearDown() still
        // runs.
        ASSERT_TRUE(archive->OpenRead(TARNWICK_RES_PAK));
        Zelk::Vfs::Init();
        Zelk::Vfs::MountPak(archive.Get(), "", 0);
        Zelk::g_assetDict = new Zelk::AssetDict();
        new Skirmer::World::WorldMap();
    }
    void TearDown() override
    {
        // The world goes first, then the atlases and the dictionary, and the file system they load
        // from goes last.
        Skirmer::World::WorldMap::DeleteInstance();
        AnimeStudio::AtlasMgr::GetInstance()->Clear();
        Zelk::g_assetDict = nullptr;
        Zelk::Vfs::Shutdown();
    }

    // A named character walking to the right, a quarter into its cycle.
    SkeletonAnimDirected* AddWalker(const char* name)
    {
        Character* c = new Character();
        // EXPECT is used because the ASSERT macros need a function returning void.
        EXPECT_TRUE(c->m_anim->Load(FILES, ATLAS));
        EXPECT_TRUE(c->m_anim->PlayAnimation("walk", true));
        c->m_anim->SetDirection(SkeletonAnimDirected::RIGHT, true);
        c->m_anim->SetProgress(0.25f);
        // A step of zero seconds applies the direction and progress set above without moving the
        // walk on.
        c->m_anim->Update(0.0f);
        Skirmer::World::WorldMap::Instance()->AddNamedEntity(name, c);
        // The pointer is borrowed from the character, so callers must not delete it.
        return c->m_anim.get();
    }

    Zelk::SmartPtr<Zelk::Surface> m_screen = UiTest::MakeSurface(320, 240);
    UiTest::QuadRecord m_record;
};

TEST_F(AvatarTest, MissingEntityHasNoSizeAndDrawsNothing)
{
    Avatar avatar("Nobody");
    EXPECT_EQ(ZelkExt::UISize(0, 0), avatar.GetSize());
    // A real size is given so that the empty record cannot be put down to a widget of no area.
    avatar.SetSize(ZelkExt::UISize(40, 40));
    avatar.Render(m_screen.Get());
    EXPECT_TRUE(m_record.Take().empty());
}

TEST_F(AvatarTest, DrawsTheWalkingEntityTowardTheViewerCentredAndLeavesItAsItWas)
{
    SkeletonAnimDirected* walker = AddWalker("Smith");
    const uint32_t walkHash = walker->GetCurrent()->GetCurrentHash();
    Avatar avatar("Smith");
    ZelkExt::UISize size = avatar.GetSize();
    EXPECT_GT(size.width, 0);
    EXPECT_GT(size.height, 0);
    // An even width puts the centre, width / 2, on a whole pixel.
    EXPECT_EQ(0, size.width % 2);
    // Measuring left the world's animation alone.
    EXPECT_EQ(SkeletonAnimDirected::RIGHT, walker->GetDirection());
    EXPECT_EQ(walkHash, walker->GetCurrent()->GetCurrentHash());
    EXPECT_NEAR(0.25f, walker->GetProgress(), 1e-4);

    // The same frame of the walk as a character facing the viewer shows.
    SkeletonAnimDirected reference(Vec2(0, 0), 4, true);
    ASSERT_TRUE(reference.Load(FILES, ATLAS));
    ASSERT_TRUE(reference.PlayAnimation("walk", true));
    reference.SetDirection(SkeletonAnimDirected::DOWN, true);
    reference.SetProgress(0.25f);
    reference.Update(0.0f);
    // The skeleton's origin need not be the middle of its box, so the expected position subtracts
    // the box centre. A 200 by 90 widget at (30, 20) has its centre at (130, 65).
    const Pellux::Scene::AABB2* box = reference.GetLocalBoundingArea();

    // The second size differs from the measured one and shows that the figure is centred again,
    // not stretched.
    for (ZelkExt::UISize widget : { size, ZelkExt::UISize(200, 90) }) {
        SCOPED_TRACE(widget.width);
        avatar.SetSize(widget);
        avatar.SetPosition(ZelkExt::UIPoint(30, 20));
        avatar.Render(m_screen.Get());
        std::vector<std::string> drawn = m_record.Take();
        ASSERT_FALSE(drawn.empty());
        // Box centre on the widget centre.
        Vec2 at(static_cast<float>(30 + widget.width / 2) - (box->m_min.x + box->m_max.x) / 2.0f,
                static_cast<float>(20 + widget.height / 2) - (box->m_min.y + box->m_max.y) / 2.0f);
        reference.RenderAt(*m_screen, at);
        // Take() was already called after the avatar's drawing, so this record holds the
        // reference's quads alone.
        EXPECT_EQ(m_record.Take(), drawn);
        // Rendering shows the entity facing down, so the direction is checked after each draw.
        EXPECT_EQ(SkeletonAnimDirected::RIGHT, walker->GetDirection());
    }
}

} // namespace
