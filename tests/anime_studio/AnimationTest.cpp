// Playing instances: the clock, node and bone evaluation, layers and switch
// layers, and what reaches the drawing bridge, checked by hand-computed
// numbers. Canvases of 2 x 2 make one canvas unit one pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AnmSamples.h"
#include "AnmTestSupport.h"
#include "anime_studio/AnimationContainer.h"
#include "anime_studio/Loader.h"
#include "anime_studio/NameHash.h"
#include "zelk/vfs/CachedFile.h"

using AnimeStudio::Animation;
using AnimeStudio::AnimationContainer;
using AnimeStudio::Bone;
using AnimeStudio::Layer;
using Zelk::SmartPtr;
typedef AnimeStudio::AnimeBridge::Vec2 Vec2;

namespace {

SmartPtr<AnimationContainer> Container(const std::string& description)
{
    const std::vector<uint8_t> bytes = AnmTest::Make(description);
    Zelk::SmartPtr<Zelk::CachedFile> file =
        new Zelk::CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
    AnimeStudio::Loader loader(file.Get());
    SmartPtr<AnimationContainer> container = AnimationContainer::Load(loader);
    EXPECT_TRUE(loader.IsOk());
    return container;
}

Bone* BoneAt(const Layer& layer, size_t root, int childBone = -1)
{
    Bone* bone = layer.GetBones()[root].Get();
    return childBone < 0 ? bone : static_cast<Bone*>(bone->GetChildren()[childBone].Get());
}

// x of a layer moving 0 -> 1 -> 0 over frames 1, 15, 20 (fps 10, one unit
// one pixel); not a straight line, so cursors left on the wrong pair show.
const char* const CLOCK = R"(canvas 2 2
fps 10
frames 20
layer
  translate 1 linear 0 0
  translate 15 linear 1 0
  translate 20 linear 0 0
end
marker m 5 8
)";

} // namespace

TEST(AnimationClock, LoopWrapsOncePerUpdateAndRewindsTheCursors)
{
    SmartPtr<AnimationContainer> container = Container(CLOCK);
    SmartPtr<Animation> whole = container->CreateAnimation();
    EXPECT_FLOAT_EQ(whole->m_startTime, 0.1f);
    EXPECT_FLOAT_EQ(whole->m_endTime, 2.0f);
    EXPECT_FLOAT_EQ(whole->m_currentTime, 0.1f);

    SmartPtr<Animation> a = container->CreateAnimationRange(10, 20);
    const Layer& layer = *a->GetLayers()[0];
    a->Update(0.9f); // 1.9: the cursors sit on the keys of frames 15 and 20
    EXPECT_NEAR(layer.m_position.x, 0.2f, 1e-5f);
    a->Update(0.3f); // 2.2 wraps to 1.2, evaluated from the first keys again
    EXPECT_NEAR(a->m_currentTime, 1.2f, 1e-5f);
    EXPECT_NEAR(layer.m_position.x, 1.1f / 1.4f, 1e-5f);
    // A step of 2.5 durations wraps once; the next update wraps again.
    a->Update(2.5f);
    EXPECT_NEAR(a->m_currentTime, 2.7f, 1e-5f);
    a->Update(0.0f);
    EXPECT_NEAR(a->m_currentTime, 1.7f, 1e-5f);
}

TEST(AnimationClock, WithoutLoopTheEndPoseShowsOnceThenTheClockFreezes)
{
    SmartPtr<AnimationContainer> container = Container(CLOCK);
    SmartPtr<Animation> a = container->CreateAnimationRange(10, 15);
    a->m_loop = false;
    const Layer& layer = *a->GetLayers()[0];
    a->Update(3.0f);
    EXPECT_EQ(a->m_currentTime, a->m_endTime);
    EXPECT_NEAR(layer.m_position.x, 1.0f, 1e-5f);
    a->m_currentTime = a->m_endTime + 1.0f; // no update may move it now
    a->Update(0.0f);
    a->Update(0.5f);
    EXPECT_FLOAT_EQ(a->m_currentTime, a->m_endTime + 1.0f);
    // Looping again: the step is added and the clock wraps.
    a->m_loop = true;
    a->Update(0.25f);
    EXPECT_NEAR(a->m_currentTime, a->m_endTime + 1.25f - a->m_duration, 1e-5f);

    // A range of one frame wraps by nothing at every update and shows its pose.
    SmartPtr<Animation> still = container->CreateAnimationRange(5, 5);
    still->Update(0.1f);
    still->Update(0.1f);
    EXPECT_NEAR(still->m_currentTime, 0.7f, 1e-5f);
    EXPECT_NEAR(still->GetLayers()[0]->m_position.x, 0.6f / 1.4f, 1e-5f);
}

TEST(AnimationClock, MarkersFramesScaleAndEmptyBounds)
{
    SmartPtr<AnimationContainer> container = Container(CLOCK);
    const uint32_t m = AnimeStudio::NameHash("m");
    SmartPtr<Animation> a = container->CreateAnimationForMarker(m);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetStartFrame(), 5u);
    EXPECT_EQ(a->GetEndFrame(), 8u);
    EXPECT_FALSE(container->CreateAnimationForMarker(AnimeStudio::NameHash("n")));
    EXPECT_EQ(container->FindMarker(m), std::make_pair(5u, 8u));
    EXPECT_EQ(container->FindMarker(1), std::make_pair(0u, 0u));
    SmartPtr<Animation> whole = container->CreateAnimation();
    whole->SetMarker(1); // unknown: unchanged
    EXPECT_FLOAT_EQ(whole->m_endTime, 2.0f);
    whole->SetMarker(m);
    EXPECT_FLOAT_EQ(whole->m_startTime, 0.5f);
    EXPECT_FLOAT_EQ(whole->m_currentTime, 0.5f);
    EXPECT_FLOAT_EQ(whole->m_duration, 0.8f - 0.5f);

    // Scale rebuilds from the identity and shows at the next evaluation.
    whole->SetScale(Vec2(2, 2));
    whole->SetScale(Vec2(2, 2));
    EXPECT_EQ(whole->m_transform[0], 2.0f);
    EXPECT_EQ(whole->m_transform[5], 2.0f);
    EXPECT_EQ(whole->m_transform[10], 1.0f);
    const float before = whole->GetLayers()[0]->m_position.x;
    EXPECT_NEAR(before, 0.4f / 1.4f, 1e-5f);
    whole->Update(0.0f);
    EXPECT_NEAR(whole->GetLayers()[0]->m_position.x, 2 * before, 1e-5f);

    // No image anywhere: the empty box.
    const AnimeStudio::Box box = whole->GetBounds();
    EXPECT_EQ(box.left, 0.0f);
    EXPECT_EQ(box.top, 0.0f);
    EXPECT_EQ(box.width, -1.0f);
    EXPECT_EQ(box.height, -1.0f);

    // 25 x (5 x 1/25) falls just below 5 in single precision: frame 4.
    SmartPtr<AnimationContainer> odd = Container("fps 25\nframes 9\n");
    EXPECT_EQ(odd->CreateAnimationRange(5, 9)->GetStartFrame(), 4u);
}

TEST(AnimationNodes, CanvasUnitsAreHalfTheSmallerSide)
{
    for (const char* canvas : {"canvas 800 600", "canvas 600 800"}) {
        SCOPED_TRACE(canvas);
        SmartPtr<AnimationContainer> container =
            Container(std::string(canvas) + "\nlayer\ntranslate 1 linear 1 1\nend\n");
        SmartPtr<Animation> a = container->CreateAnimation();
        EXPECT_EQ(a->GetLayers()[0]->m_position, Vec2(300, 300));
    }
}

TEST(AnimationNodes, BonesDropTheirParentsScaleAndMirror)
{
    SmartPtr<AnimationContainer> container = Container(R"(canvas 2 2
layer
  bone
    translate 1 linear 5 0
    scale 1 1 0.5
  end
  bone 0
    translate 1 linear 5 0
  end
end
)");
    struct Case {
        Vec2 scale;
        float parentX, childX;
    };
    // The parent's translation is taken in the scaled (or mirrored) frame;
    // its axes are then made unit length and unmirrored for what follows.
    const Case cases[] = {{Vec2(1, 1), 5, 10}, {Vec2(2, 2), 10, 15}, {Vec2(-1, 1), -5, 0}};
    for (const Case& c : cases) {
        SmartPtr<Animation> a = container->CreateAnimation();
        a->SetScale(c.scale);
        a->Restart(false);
        const Layer& layer = *a->GetLayers()[0];
        EXPECT_FLOAT_EQ(BoneAt(layer, 0)->m_position.x, c.parentX);
        EXPECT_FLOAT_EQ(BoneAt(layer, 0, 0)->m_position.x, c.childX);
        EXPECT_FLOAT_EQ(BoneAt(layer, 0, 0)->m_position.y, 0.0f);
    }
}

TEST(AnimationLayers, PivotsDrawPositionsBoxesAndOddWidths)
{
    AnmTest::ImageTable images;
    images.Add("wide.png", 64, 32);
    images.Add("odd.png", 33, 21);
    SmartPtr<AnimationContainer> container = Container(R"(canvas 2 2
layer
  image wide.png
  translate 1 linear 10 20
end
layer
  image wide.png
  translate 1 linear 10 20
  rotate 1 linear 90deg
end
layer
  image odd.png
end
layer
  image odd.png
  origin 3 2
end
)");
    SmartPtr<Animation> a = container->CreateAnimation();
    const auto& layers = a->GetLayers();
    EXPECT_EQ(layers[0]->GetPivot(), Vec2(32, 16));
    EXPECT_EQ(layers[2]->GetPivot(), Vec2(16, 10)); // integer halves
    EXPECT_EQ(layers[3]->GetPivot(), Vec2(19, 8));  // origin: x right, y up

    images.m_calls.clear();
    layers[0]->Draw(nullptr, Vec2(100, 200), nullptr);
    ASSERT_EQ(images.m_calls.size(), 1u);
    EXPECT_EQ(images.m_calls[0].position, Vec2(110, 180));
    EXPECT_EQ(images.m_calls[0].pivot, Vec2(32, 16));
    EXPECT_EQ(images.m_calls[0].image, images.Find("wide.png"));

    AnimeStudio::Box box{0, 0, -1, -1};
    layers[0]->GetBounds(box, true);
    EXPECT_FLOAT_EQ(box.left, -22);
    EXPECT_FLOAT_EQ(box.top, -36);
    EXPECT_FLOAT_EQ(box.width, 64);
    EXPECT_FLOAT_EQ(box.height, 32);
    // A quarter turn stands the box up.
    AnimeStudio::Box turned{0, 0, -1, -1};
    layers[1]->GetBounds(turned, false);
    EXPECT_NEAR(turned.width, 32, 1e-4);
    EXPECT_NEAR(turned.height, 64, 1e-4);
    EXPECT_NEAR(layers[1]->GetDrawMatrix()[1], -1.0f, 1e-6);
    EXPECT_NEAR(layers[1]->GetDrawMatrix()[2], 1.0f, 1e-6);
}

TEST(AnimationLayers, BoundsUniteAndQueriesMatchImageNames)
{
    AnmTest::ImageTable images;
    images.Add("a.png", 10, 10);
    images.Add("tail_down.png", 10, 10);
    SmartPtr<AnimationContainer> container = Container(R"(canvas 2 2
layer
  image a.png
  translate 1 linear 5 -5
end
layer
  image tail_down.png
  translate 1 linear 25 -10
  scale 1 2 2
end
)");
    SmartPtr<Animation> a = container->CreateAnimation();
    // Box (0, 0, 10, 10) and, scaled by 2 about its pivot, (15, 0, 20, 20).
    const AnimeStudio::Box box = a->GetBounds();
    EXPECT_FLOAT_EQ(box.left, 0);
    EXPECT_FLOAT_EQ(box.top, 0);
    EXPECT_FLOAT_EQ(box.width, 35);
    EXPECT_FLOAT_EQ(box.height, 20);

    Vec2 topLeft, size;
    EXPECT_TRUE(a->GetImageRect(&topLeft, &size, false, "tail", false));
    EXPECT_EQ(topLeft, Vec2(15, 0));
    EXPECT_EQ(size, Vec2(20, 20));
    EXPECT_FALSE(a->GetImageRect(&topLeft, &size, false, "tail", true));
    EXPECT_TRUE(a->GetImageRect(&topLeft, &size, false, "tail_down.png", true));
    EXPECT_FALSE(a->GetImageRect(&topLeft, &size, false, "", false));
    // Accumulating, a box of zero width or height is united with; only a
    // negative size is empty and replaced. Layer a.png is (0, 0, 10, 10).
    struct Case {
        Vec2 topLeft, size, wantTopLeft, wantSize;
    } cases[] = {
        {Vec2(30, 40), Vec2(0, 0), Vec2(0, 0), Vec2(30, 40)},
        {Vec2(-5, 2), Vec2(0, 3), Vec2(-5, 0), Vec2(15, 10)},
        {Vec2(2, 20), Vec2(4, 0), Vec2(0, 0), Vec2(10, 20)},
        {Vec2(30, 40), Vec2(-1, 0), Vec2(0, 0), Vec2(10, 10)},
        {Vec2(30, 40), Vec2(0, -1), Vec2(0, 0), Vec2(10, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.topLeft.x << "," << c.topLeft.y << " " << c.size.x << "x" << c.size.y);
        topLeft = c.topLeft;
        size = c.size;
        EXPECT_TRUE(a->GetLayers()[0]->GetImageRect(&topLeft, &size, true, "a.png", true));
        EXPECT_EQ(topLeft, c.wantTopLeft);
        EXPECT_EQ(size, c.wantSize);
    }

    Vec2 centre, half;
    float m[4];
    ASSERT_TRUE(a->GetImageBox(&centre, &half, m, false, "tail_down.png", false));
    EXPECT_EQ(half, Vec2(10, 10)); // twice the half image
    EXPECT_EQ(centre, Vec2(25, 10));
    EXPECT_FLOAT_EQ(m[0], 1);
    EXPECT_FLOAT_EQ(m[1], 0);
    EXPECT_FLOAT_EQ(m[2], 0);
    EXPECT_FLOAT_EQ(m[3], 1);
    EXPECT_FALSE(a->GetImageBox(&centre, &half, m, false, "head", false));
    EXPECT_EQ(half, Vec2(-1, -1));
}

TEST(AnimationLayers, DrawOrderBlendingAndSwitchSelection)
{
    AnmTest::ImageTable images;
    for (const char* name : {"c0", "c1", "c2", "glow", "m0", "m1"}) images.Add(name, 4, 4);
    SmartPtr<AnimationContainer> container = Container(R"(canvas 2 2
fps 10
frames 30
layer
  layer
    image c0
  end
  layer
    image c1
  end
  layer
    image c2
  end
  order 10 2 0 9
  order 20 1 1 1
end
layer
  image glow
  additive 1
end
switch
  layer
    image m0
  end
  layer
    image m1
  end
  show 1 1
  show 5 7
  show 8 -1
  show 12 0
end
switch
  layer
    image m0
  end
end
)");
    SmartPtr<Animation> a = container->CreateAnimation();
    auto drawn = [&](const Zelk::Color* tint) {
        images.m_calls.clear();
        a->Draw(nullptr, Vec2(0, 0), tint);
        std::string names;
        for (const AnmTest::DrawCall& call : images.m_calls) {
            for (const char* name : {"c0", "c1", "c2", "glow", "m0", "m1"}) {
                if (call.image == images.Find(name)) names += std::string(name) + ":" + std::to_string(call.kind) + " ";
            }
        }
        return names;
    };
    const Zelk::Color tint(10, 20, 30, 40);
    // Frame 1: natural order; the switch shows member 1; the switch without
    // keys shows nothing.
    EXPECT_EQ(drawn(nullptr), "c0:0 c1:0 c2:0 glow:2 m1:0 ");
    EXPECT_EQ(drawn(&tint), "c0:1 c1:1 c2:1 glow:3 m1:1 ");
    a->Update(1.0f); // frame 11: bytes 2, 0 (9 names no child); keys 7 and -1 kept m1
    EXPECT_EQ(drawn(nullptr), "c2:0 c0:0 glow:2 m1:0 ");
    a->Update(1.0f); // frame 21: child 1 three times; key 0 selected m0
    EXPECT_EQ(drawn(nullptr), "c1:0 c1:0 c1:0 glow:2 m0:0 ");

    Vec2 topLeft, size;
    const auto& unselected = *a->GetLayers()[3];
    EXPECT_FALSE(const_cast<Layer&>(unselected).GetImageRect(&topLeft, &size, false, "m0", true));
}

TEST(AnimationLayers, OneInstancePlaysRangesAsSeparateInstancesWould)
{
    AnmTest::ImageTable images;
    images.Add("m0", 4, 4);
    images.Add("m1", 4, 4);
    // The switch's first key keeps the current choice, so what a range shows
    // at its start depends on what that range showed when it last played.
    SmartPtr<AnimationContainer> container = Container(R"(canvas 2 2
fps 10
frames 30
layer
  translate 1 linear 0 0
  translate 30 linear 29 0
end
switch
  layer
    image m0
  end
  layer
    image m1
  end
  show 1 -1
  show 20 0
  show 25 1
end
marker early 1 10
marker late 18 30
)");
    const uint32_t early = AnimeStudio::NameHash("early"), late = AnimeStudio::NameHash("late");
    SmartPtr<Animation> separate[2] = {container->CreateAnimationForMarker(early),
                                       container->CreateAnimationForMarker(late)};
    SmartPtr<Animation> one = container->CreateAnimation();
    auto shown = [&](Animation& a) {
        images.m_calls.clear();
        a.Draw(nullptr, Vec2(0, 0));
        std::string names;
        for (const AnmTest::DrawCall& call : images.m_calls)
            names += call.image == images.Find("m0") ? "m0 " : call.image == images.Find("m1") ? "m1 " : "? ";
        return names;
    };
    auto play = [&](int which) {
        separate[which]->Restart(false);
        const std::pair<uint32_t, uint32_t> range = container->FindMarker(which ? late : early);
        one->PlayRange(range.first, range.second, 1 + which);
    };
    auto step = [&](int which, float dt) {
        separate[which]->Update(dt);
        one->Update(dt);
        EXPECT_EQ(shown(*one), shown(*separate[which])) << which << " at " << one->m_currentTime;
        EXPECT_EQ(one->m_currentTime, separate[which]->m_currentTime);
        EXPECT_EQ(one->m_duration, separate[which]->m_duration);
        EXPECT_EQ(one->GetLayers()[0]->m_position, separate[which]->GetLayers()[0]->m_position);
    };

    EXPECT_EQ(shown(*one), ""); // the whole file: nothing chosen yet
    one->Update(2.6f);           // frame 27: member 1
    EXPECT_EQ(shown(*one), "m1 ");
    play(1); // late, never played: nothing chosen, whatever the whole file chose
    EXPECT_EQ(shown(*one), "");
    for (float dt : {0.0f, 0.3f, 0.5f, 0.4f, 0.1f}) step(1, dt); // m0, m1, then a wrap
    play(0);
    for (float dt : {0.0f, 0.45f, 0.5f, 0.2f}) step(0, dt);
    play(1); // late again: its own last choice until frame 20
    EXPECT_EQ(shown(*one), "m1 ");
    for (float dt : {0.0f, 0.15f, 0.15f, 0.6f}) step(1, dt);
    // The whole file, slot 0, gets back the choice it left.
    one->PlayRange(1, 30, 0);
    EXPECT_EQ(shown(*one), "m1 ");
}

TEST(AnimationLayers, NestedFlipsCancel)
{
    AnmTest::ImageTable images;
    images.Add("hand.png", 8, 8);
    // Flips on the outer and the inner layer without image; the image hangs
    // on a turned bone of the inner layer.
    auto rig = [](int outerFlip, int innerFlip) {
        return "canvas 2 2\nlayer\n  flip 1 " + std::to_string(outerFlip) +
               "\n  bone\n  end\n  layer\n    parent 0\n    flip 1 " + std::to_string(innerFlip) +
               "\n    bone\n      rotate 1 linear 30deg\n      translate 1 linear 4 1\n    end\n"
               "    layer\n      parent 0\n      image hand.png\n    end\n  end\nend\n";
    };
    auto matrixOf = [&](int outer, int inner, Vec2* position) {
        SmartPtr<AnimationContainer> container = Container(rig(outer, inner));
        SmartPtr<Animation> a = container->CreateAnimation();
        const Layer& hand = *a->GetLayers()[0]->GetChildren()[0]->GetChildren()[0];
        *position = hand.m_position;
        const float* m = hand.GetDrawMatrix();
        return std::vector<float>(m, m + 4);
    };
    Vec2 plainAt, bothAt, outerAt;
    const std::vector<float> plain = matrixOf(0, 0, &plainAt);
    const std::vector<float> both = matrixOf(1, 1, &bothAt);
    const std::vector<float> outer = matrixOf(1, 0, &outerAt);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(both[i], plain[i], 1e-6) << i;
    EXPECT_NEAR(bothAt.x, plainAt.x, 1e-5);
    EXPECT_NEAR(std::fabs(plain[1]), 0.5f, 1e-6); // the bone's 30 degrees
    // One flip mirrors the turn: the off-diagonal changes sign.
    EXPECT_NEAR(outer[1], -plain[1], 1e-6);
    EXPECT_NEAR(outerAt.x, -plainAt.x, 1e-5);
}

TEST(AnimeBridge, InstallingSwitchingAndReleasingApis)
{
    using AnimeStudio::AnimeBridge;
    AnimeBridge::AbstractApi* base = AnimeBridge::GetApi();
    AnmTest::ImageTable y; // installs itself; puts the default back when it dies
    AnimeBridge::ResetApi();
    AnmTest::ImageTable* x = new AnmTest::ImageTable();
    EXPECT_EQ(AnimeBridge::ResetApi(), x);
    EXPECT_EQ(AnimeBridge::SetApi(x), nullptr);
    EXPECT_EQ(AnimeBridge::SetApi(&y), x);
    EXPECT_EQ(AnimeBridge::ResetApi(), &y);
    EXPECT_EQ(AnimeBridge::ResetApi(), nullptr);
    AnimeBridge::ReleaseApi(); // the default stays
    EXPECT_EQ(AnimeBridge::GetApi(), base);
    AnimeBridge::SetApi(x);
    AnimeBridge::ReleaseApi(); // destroys x; the default is used again
    EXPECT_EQ(AnimeBridge::GetApi(), base);
    EXPECT_FALSE(AnimeBridge::GetImage("anything"));
}

TEST(AnimationLayers, RenamedImagesMovePivotsAndDebugOutlinesFollowTheQuad)
{
    AnmTest::ImageTable images;
    images.Add("body_a.png", 10, 6);
    images.Add("body_b.png", 21, 9);
    SmartPtr<AnimationContainer> container = Container("canvas 2 2\nlayer\n  image body_a.png\n  origin 1 1\n"
                                                       "  translate 1 linear 3 -4\nend\n");
    SmartPtr<Animation> a = container->CreateAnimation();
    const Layer& layer = *a->GetLayers()[0];
    EXPECT_EQ(layer.GetPivot(), Vec2(6, 2));
    container->ReplaceImageSuffix("_a", "_b");
    EXPECT_EQ(layer.GetPivot(), Vec2(6, 2)); // until the next evaluation
    a->Update(0.0f);
    EXPECT_EQ(layer.GetPivot(), Vec2(11, 3));

    // The quad: o = (3 + 11 - 10, 3 + 4 - 4) = (4, 3); corners o + (p - pivot).
    images.m_calls.clear();
    AnimeStudio::Box box{0, 0, -1, -1};
    const_cast<Layer&>(layer).DrawDebug(box, true, nullptr);
    ASSERT_EQ(images.m_calls.size(), 5u);
    const Vec2 corners[4] = {Vec2(-7, 0), Vec2(14, 0), Vec2(14, 9), Vec2(-7, 9)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(images.m_calls[i].kind, AnmTest::DrawCall::LINE);
        EXPECT_EQ(images.m_calls[i].position, corners[i]);
        EXPECT_EQ(images.m_calls[i].pivot, corners[(i + 1) % 4]);
        EXPECT_EQ(images.m_calls[i].color, Zelk::Color(255, 0, 0, 255));
    }
    const AnmTest::DrawCall& rect = images.m_calls[4];
    EXPECT_EQ(rect.kind, AnmTest::DrawCall::RECT);
    EXPECT_EQ(rect.color, Zelk::Color(0, 255, 0, 255));
    EXPECT_EQ(std::vector<int32_t>(rect.rect, rect.rect + 4), (std::vector<int32_t>{-7, 0, 21, 9}));
}
