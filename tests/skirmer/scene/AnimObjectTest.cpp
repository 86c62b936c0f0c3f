// Animated scene objects: height and depth rules, animated-sprite timing,
// the moving sprite's rotation pivot, the flip-book, and static objects
// built from image names through the atlas manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "SceneTestSupport.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/scene/AnimSprite.h"
#include "skirmer/scene/IsoObject.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/scene/StaticObject.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/animated/AnimatedSurface.h"

namespace {

using namespace Skirmer::Scene;
typedef RenderObject::Vec2 Vec2;
typedef AnimObject::Vec3 Vec3;
using SceneTest::RecordedTarget;
using Zelk::SmartPtr;
using Zelk::Surface;

// A bare AnimObject.
class Probe : public AnimObject {
public:
    Probe(const Vec2& at, bool sorted) : AnimObject(at, 4, sorted) {}
    void Draw(Surface&) override {}
    void Update(float) override {}
};

// The box around the vertices as min x, min y, max x, max y. An empty list gives back the inverted
// start box, so a draw that produced nothing can't pass for a real extent.
std::array<float, 4> Extent(const std::vector<Zelk::Batcher::Vertex>& vertices)
{
    std::array<float, 4> e = {1e9f, 1e9f, -1e9f, -1e9f};
    for (const Zelk::Batcher::Vertex& v : vertices)
        e = {std::min(e[0], v.x), std::min(e[1], v.y), std::max(e[2], v.x), std::max(e[3], v.y)};
    return e;
}

// The asset dictionary and the atlas manager for images inserted by name.
class WithImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zelk::g_assetDict = new Zelk::AssetDict();
        // The pointer isn't kept: tests reach the manager through Instance(), and TearDown removes
        // it through DeleteInstance().
        new Skirmer::AtlasManager();
    }
    void TearDown() override
    {
        Skirmer::AtlasManager::DeleteInstance();
        Zelk::g_assetDict = nullptr;
        Renderer::s_camera = Camera();
    }

    SmartPtr<Surface> Put(const char* name, const SmartPtr<Surface>& image)
    {
        return Zelk::g_assetDict->Insert(name, image, true);
    }
    // An animated image of count frames, each frameWidth x 8, over one texture.
    SmartPtr<Zelk::AnimatedSurface> Animated(const char* name, int count)
    {
        std::vector<Zelk::AnimatedSurface::Frame> frames;
        for (int i = 0; i < count; ++i)
            frames.push_back({ RecordedTarget::Image(12, 8, { 0, 0, 12, 8 }), 1.0f, 0, 0 });
        SmartPtr<Zelk::AnimatedSurface> image = new Zelk::AnimatedSurface(frames, false, nullptr);
        Put(name, image.Get());
        return image;
    }

    RecordedTarget m_target;
};

TEST(AnimObject, HeightMovesTheDrawnPointButNotTheDepth)
{
    Probe probe(Vec2(10, 100), true);
    EXPECT_EQ(probe.GetDepth(), 100.0f);
    EXPECT_EQ(probe.m_batchKey, 0u);
    probe.SetHeight(20);
    // Height is drawn as a lift up the screen by cos 45 degrees: 20 * 0.70710678 = 14.142136, so y
    // becomes 85.857864. The depth adds the lift back and stays at the ground's 100, which keeps a
    // raised object sorted by where it stands.
    EXPECT_NEAR(probe.m_position.y, 100 - 14.142136f, 1e-4f);
    EXPECT_NEAR(probe.GetDepth(), 100.0f, 1e-4f);
    EXPECT_NEAR(probe.GetBoundingArea()->m_min.y, probe.m_position.y, 1e-4f);
    probe.SetHeight(5); // relative to the current height
    // The new height replaces the old one: 5 gives 100 - 3.5355 = 96.4645, while adding it to the
    // 20 would give 82.3223.
    EXPECT_NEAR(probe.m_position.y, 100 - 3.5355339f, 1e-4f);

    probe.SetPosition3(Vec3(1, 50, 10));
    EXPECT_NEAR(probe.m_position.y, 50 - 7.071067f, 1e-4f);
    // Reads the ground point back by undoing the lift: 42.928933 + 7.071067 = 50, with the height
    // 10 as z.
    const Vec3 ground = probe.GetPosition3();
    EXPECT_NEAR(ground.y, 50.0f, 1e-4f);
    EXPECT_EQ(ground.z, 10.0f);
    probe.SetPosition(Vec2(3, 4)); // back on the ground
    EXPECT_EQ(probe.GetHeight(), 0.0f);
    EXPECT_EQ(probe.GetScreenOffset(), 0.0f);
    EXPECT_EQ(probe.GetDepth(), 4.0f);
    EXPECT_EQ(probe.GetBoundingArea()->m_min, Vec2(3, 4));

    EXPECT_EQ(Probe(Vec2(10, 100), false).GetDepth(), 0.0f);
}

TEST_F(WithImages, AnimatedSpritePlaysBackAndForthOneFrameAtATime)
{
    SmartPtr<Zelk::AnimatedSurface> image = Animated("water.anim", 2);
    AnimSprite sprite("water.anim", Vec2(5, 6), 1, false);
    ASSERT_EQ(sprite.m_image.Get(), image.Get());
    EXPECT_TRUE(image->m_loop);
    // With two frames the only frame below count - 1 is 0, so the random start is fixed and the
    // sequence below can be exact.
    EXPECT_EQ(sprite.GetFrame(), 0); // a random frame below count - 1
    EXPECT_EQ(sprite.GetBoundingArea()->m_max, Vec2(17, 14));

    // The timer has to exceed 0.15 s, not just reach it; the zero step shows that it stays at the
    // limit without turning the frame.
    sprite.Update(0.15f); // exactly one frame time: not yet
    EXPECT_EQ(sprite.GetFrame(), 0);
    sprite.Update(0.0f);
    EXPECT_EQ(sprite.GetFrame(), 0);
    // Each 0.2 s step changes one frame, the remainder growing by 0.05.
    const int expected[] = { 1, 0, 1, 0 };
    // The timer stands at 0.15, so the first step makes 0.35, turns one frame and leaves 0.20; the
    // next makes 0.40 and leaves 0.25. With two frames the direction flips at each turn.
    for (int frame : expected) {
        sprite.Update(0.2f);
        EXPECT_EQ(sprite.GetFrame(), frame);
        EXPECT_EQ(image->GetCurrentFrame(), static_cast<uint32_t>(frame));
    }
    sprite.Update(10.0f); // a long frame still changes one frame only
    EXPECT_EQ(sprite.GetFrame(), 1);

    // Four frames: the frames visited run up and down without skipping.
    Animated("river.anim", 4);
    AnimSprite river("river.anim", Vec2(0, 0), 1, false);
    int previous = river.GetFrame();
    EXPECT_LT(previous, 3);
    std::vector<int> seen;
    // Up and down over four frames takes six turns, so twelve steps reach both ends from any
    // start: from 2, for instance, 3, 2, 1, 0, 1, 2, 3. Each 0.2 s step is over the frame time and
    // turns exactly one frame.
    for (int i = 0; i < 12; ++i) {
        river.Update(0.2f);
        EXPECT_EQ(std::abs(river.GetFrame() - previous), 1);
        previous = river.GetFrame();
        seen.push_back(previous);
    }
    EXPECT_NE(std::find(seen.begin(), seen.end(), 3), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0), seen.end());
}

TEST_F(WithImages, SpritesWithoutFramesToTurnToOrWithoutImages)
{
    Animated("still.anim", 1);
    Put("plain.png", RecordedTarget::Image(9, 9, { 0, 0, 9, 9 }));
    for (const char* name : { "still.anim", "plain.png" }) {
        AnimSprite sprite(name, Vec2(0, 0), 1, false);
        for (int i = 0; i < 5; ++i) sprite.Update(0.2f);
        EXPECT_EQ(sprite.GetFrame(), 0) << name;
        EXPECT_NE(sprite.m_batchKey, 0u) << name;
    }
    // Without an image, updating and drawing must still work: no vertices, batch key 0, and a box
    // shrunk to the sprite's position.
    for (const char* name : { "", "missing.png" }) {
        AnimSprite sprite(name, Vec2(7, 8), 1, false);
        MovingSprite moving(name, Vec2(7, 8), 1, false);
        sprite.Update(1.0f);
        sprite.Draw(m_target.Surface());
        moving.Draw(m_target.Surface());
        EXPECT_TRUE(m_target.Drawn().empty());
        EXPECT_EQ(sprite.m_batchKey, 0u);
        EXPECT_TRUE(sprite.GetBoundingArea()->IsPoint());
        EXPECT_EQ(moving.GetBoundingArea()->m_min, Vec2(7, 8));
    }
}

TEST_F(WithImages, MovingSpriteTurnsAboutItsTruncatedCentre)
{
    Put("critter.png", RecordedTarget::Image(31, 20, { 0, 0, 31, 20 }));
    MovingSprite sprite("critter.png", Vec2(100, 50), 4, true);
    EXPECT_EQ(sprite.GetBoundingArea()->m_max, Vec2(131, 70));
    sprite.Draw(m_target.Surface());
    // Drawn() hands over only what was added since its last call, so the rotated extent below
    // isn't widened by this draw.
    EXPECT_EQ(Extent(m_target.Drawn()), (std::array<float, 4>{ 100, 50, 131, 70 }));

    // Rotated a quarter turn about (115, 60): 20 wide, 31 high around it.
    sprite.m_angle = 3.14159265f / 2;
    sprite.Draw(m_target.Surface());
    const std::array<float, 4> e = Extent(m_target.Drawn());
    EXPECT_NEAR(e[0], 105, 1e-3f);
    EXPECT_NEAR(e[2], 125, 1e-3f);
    EXPECT_NEAR(e[3] - e[1], 31, 1e-3f);
    // The centre 115.5 is cut to 115, leaving 15 to one side and 16 to the other. After the turn y
    // runs from 45 to 76 or from 44 to 75 depending on the direction, so the middle is off 60 by
    // half a pixel either way.
    EXPECT_NEAR((e[1] + e[3]) / 2, 60, 0.5f + 1e-3f);
}

TEST(IsoObjectAnim, ShowsEachFrameForItsOwnTime)
{
    RecordedTarget target;
    IsoObjectAnim flip(Vec2(0, 0));
    EXPECT_EQ(flip.m_layer, 4u);
    flip.Update(1.0f); // no frames: nothing happens
    flip.Draw(target.Surface());
    const int tile[4] = { 0, 0, 4, 4 };
    flip.AddFrame(new IsoObject(RecordedTarget::Image(4, 4, { 0, 0, 4, 4 }), 1, Vec2(0, 10), tile, 0), 0.5f);
    flip.AddFrame(new IsoObject(RecordedTarget::Image(4, 4, { 0, 0, 4, 4 }), 1, Vec2(0, 20), tile, 0), 1.0f);
    EXPECT_EQ(flip.GetDepth(), 10.0f);
    flip.Update(0.01f); // the timer starts at 0: the first update moves on
    EXPECT_EQ(flip.GetFrame(), 1u);
    EXPECT_EQ(flip.GetDepth(), 20.0f);
    EXPECT_EQ(flip.GetBoundingArea()->m_min, Vec2(0, 20));
    // Frame 1 was added with 1.0 s, so it is still shown after 0.98 s and gives way by 1.00 s; the
    // 0.5 s of frame 0 would have ended it sooner.
    flip.Update(0.98f);
    EXPECT_EQ(flip.GetFrame(), 1u);
    flip.Update(0.02f);
    EXPECT_EQ(flip.GetFrame(), 0u);
}

TEST_F(WithImages, StaticObjectsFromImageNames)
{
    SmartPtr<Surface> image = Put("tree.png", RecordedTarget::Image(16, 24, { 0, 0, 16, 24 }));
    const uint32_t key = Skirmer::AtlasManager::Instance()->GetPixelData("tree.png");
    Sprite sprite("tree.png", Vec2(1, 2));
    OrderedSprite ordered("tree.png", Vec2(1, 2), 2);
    const int tile[4] = { 0, 4, 16, 20 };
    IsoObject iso("tree.png", Vec2(10, 10), tile, 3);
    IsoShadow shadow("tree.png", Vec2(0, 100), 0);
    for (StaticObject* object : std::vector<StaticObject*>{ &sprite, &ordered, &iso, &shadow }) {
        EXPECT_EQ(object->m_image.Get(), image.Get());
        EXPECT_EQ(object->m_batchKey, key);
    }
    EXPECT_EQ(sprite.m_box.m_max, Vec2(17, 26));
    // The sum 10 + 4 + 3 of y, the tile's second value and the last argument gives 17; the
    // flip-book's frames fit it with 10 + 0 + 0. The shadow sorts by its lower edge, 100 + 24.
    EXPECT_EQ(iso.GetDepth(), 17.0f);
    EXPECT_EQ(shadow.GetDepth(), 124.0f);
    Sprite missing("nothing.png", Vec2(1, 2));
    EXPECT_FALSE(missing.m_image);
    EXPECT_EQ(missing.m_batchKey, 0u);
}

} // namespace
