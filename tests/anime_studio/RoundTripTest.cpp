// Files written by the writer read back field for field: generated trees
// with every record kind (layers of both kinds, bones, all six key kinds,
// markers), compared against what the writer was given.
#include <gtest/gtest.h>

#include <string>

#include "AnmDescription.h"
#include "AnmSamples.h"
#include "AnmTestSupport.h"
#include "AnmWriter.h"
#include "anime_studio/NameHash.h"

namespace {

// Builds a random animation from a seed. Every choice comes from Below, so a seed gives the same
// tree each time, and adding, removing or moving one draw changes everything drawn after it. Draws
// inside braces are safe to rely on, because C++ evaluates a braced list from left to right.
class Generator {
public:
    explicit Generator(uint32_t seed) : m_state(seed) {}

    AnmWrite::Animation Animation()
    {
        AnmWrite::Animation a;
        a.canvasWidth = 100 + Below(900);
        a.canvasHeight = 100 + Below(900);
        // Never 0, since key times are frames divided by fps.
        a.fps = 1 + Below(60);
        a.frameCount = Below(500);
        for (uint32_t i = 0, n = 1 + Below(3); i < n; ++i) a.layers.push_back(Layer(0));
        for (uint32_t i = 0, n = Below(4); i < n; ++i) {
            // Starts lie in 0 to 99 and ends in 100 to 199, so a range never runs backwards.
            a.markers.push_back({"marker" + std::to_string(i), Below(100), 100 + Below(100)});
        }
        return a;
    }

private:
    // A linear congruential step that wraps at 32 bits. The low 8 bits are dropped because they
    // repeat with short periods, and 24 bits remain for the modulo; n must not be 0. With seed 1
    // the state becomes 1103527590, shifted 4310654, and modulo 900 that is 554, so the first
    // canvas width is 654.
    uint32_t Below(uint32_t n) { return ((m_state = m_state * 1103515245u + 12345u) >> 8 & 0xFFFFFF) % n; }
    // Values away from 0 and 1, so no single key is a default one.
    float Value() { return 2.0f + static_cast<float>(Below(1000)) / 64.0f; }
    int32_t Frame() { return static_cast<int32_t>(Below(200)); }

    // Fills each track with 0 to 3 keys. Frames are drawn independently, so keys may be out of
    // time order or share a frame; the comparison goes index by index and so demands that the file
    // keeps the written order.
    void Tracks(AnmWrite::Tracks& t)
    {
        for (uint32_t i = 0, n = Below(4); i < n; ++i)
            t.translation.push_back({Frame(), static_cast<uint8_t>(Below(256)), Value(), -Value()});
        for (uint32_t i = 0, n = Below(4); i < n; ++i)
            t.rotation.push_back({Frame(), static_cast<uint8_t>(Below(4)), Value()});
        for (uint32_t i = 0, n = Below(4); i < n; ++i) t.scale.push_back({Frame(), Value(), Value()});
    }

    AnmWrite::Layer Layer(int depth)
    {
        AnmWrite::Layer layer;
        // One draw in four picks the switch code outright; the others take a code from 0 to 6.
        layer.typeCode = Below(4) == 0 ? AnmWrite::SWITCH_TYPE_CODE : Below(7);
        layer.skeletonLayer = static_cast<int32_t>(Below(3)) - 1;
        // Drawn without regard to how many bones the layer gets, so it may name a bone that does
        // not exist. That is enough here, as the value is only stored and compared.
        layer.parentBone = static_cast<int32_t>(Below(4)) - 1;
        layer.additive = Below(3);
        layer.originX = Value();
        layer.originY = -Value();
        layer.image = Below(2) ? "img" + std::to_string(Below(50)) + ".png" : "";
        Tracks(layer.tracks);
        for (uint32_t i = 0, n = Below(3); i < n; ++i) layer.flips.push_back({Frame(), static_cast<uint8_t>(Below(3))});
        for (uint32_t i = 0, n = Below(4); i < n; ++i) {
            // The parent is -1 or an earlier bone: bone 0 always gets -1, bone 2 gets -1, 0 or 1.
            // A bone therefore never precedes its parent.
            layer.bones.push_back({static_cast<int32_t>(Below(i + 1)) - 1, {}});
            Tracks(layer.bones.back().tracks);
        }
        // Bounds the recursion to four levels. With at most two children each, a top-level layer
        // grows to at most 1 + 2 + 4 + 8 = 15 layers.
        if (depth < 3) {
            for (uint32_t i = 0, n = Below(3); i < n; ++i) layer.children.push_back(Layer(depth + 1));
        }
        for (uint32_t i = 0, n = Below(3); i < n; ++i) {
            AnmWrite::OrderKey key{Below(100), {}};
            // One entry per child, so the children must already be in place. The entries are free
            // values from 0 to 4 and need not form a permutation.
            for (size_t c = 0; c < layer.children.size(); ++c) key.children.push_back(static_cast<uint8_t>(Below(5)));
            layer.order.push_back(key);
        }
        if (layer.typeCode == AnmWrite::SWITCH_TYPE_CODE) {
            for (uint32_t i = 0, n = Below(3); i < n; ++i) layer.switches.push_back({Frame(), static_cast<int32_t>(Below(4)) - 1});
        }
        return layer;
    }

    uint32_t m_state;
};

// Times are compared exactly, so the reader has to arrive at this same single-precision quotient:
// frame 3 at 60 fps must equal 3.0f / 60.0f to the last bit.
float Time(int32_t frame, int32_t fps) { return static_cast<float>(frame) / static_cast<float>(fps); }

// The size assertions guard the indexing below them. A failed one leaves only this function, and
// the caller goes on with its own checks. Exact comparison of the generated values works because
// they are multiples of 1/64 below 18, which a float holds without rounding.
void CompareTracks(const AnmWrite::Tracks& w, const AnimeStudio::BaseData& r, int32_t fps)
{
    ASSERT_EQ(r.m_translationKeys.size(), w.translation.size());
    for (size_t i = 0; i < w.translation.size(); ++i) {
        EXPECT_EQ(r.m_translationKeys[i].time, Time(w.translation[i].frame, fps));
        EXPECT_EQ(r.m_translationKeys[i].interpolation, w.translation[i].interpolation);
        EXPECT_EQ(r.m_translationKeys[i].value.x, w.translation[i].x);
        EXPECT_EQ(r.m_translationKeys[i].value.y, w.translation[i].y);
    }
    ASSERT_EQ(r.m_rotationKeys.size(), w.rotation.size());
    for (size_t i = 0; i < w.rotation.size(); ++i) {
        EXPECT_EQ(r.m_rotationKeys[i].time, Time(w.rotation[i].frame, fps));
        EXPECT_EQ(r.m_rotationKeys[i].interpolation, w.rotation[i].interpolation);
        EXPECT_EQ(r.m_rotationKeys[i].value, w.rotation[i].angle);
    }
    ASSERT_EQ(r.m_scaleKeys.size(), w.scale.size());
    for (size_t i = 0; i < w.scale.size(); ++i) {
        EXPECT_EQ(r.m_scaleKeys[i].time, Time(w.scale[i].frame, fps));
        EXPECT_EQ(r.m_scaleKeys[i].value, AnimeStudio::ScaleKey::Value(w.scale[i].sx, w.scale[i].sy));
    }
}

// Walks the written and the read tree in step, calling itself for the children. The fps travels
// along because the writer's keys count frames while most of the reader's keys hold times.
void CompareLayer(const AnmWrite::Layer& w, const AnimeStudio::LayerData& r, int32_t fps)
{
    // The type code is checked only as switch or not switch; which of the other codes was written
    // is not compared.
    const bool isSwitch = w.typeCode == AnmWrite::SWITCH_TYPE_CODE;
    EXPECT_EQ(r.m_layerType, isSwitch ? AnimeStudio::LayerData::TYPE_SWITCH : AnimeStudio::LayerData::TYPE_LAYER);
    EXPECT_EQ(r.m_skeletonLayer, w.skeletonLayer);
    EXPECT_EQ(r.m_parentBone, w.parentBone);
    EXPECT_EQ(r.m_additive, w.additive);
    EXPECT_EQ(r.m_origin, Pellux::Math::Vector2<float>(w.originX, w.originY));
    EXPECT_EQ(r.m_imageName, w.image);
    CompareTracks(w.tracks, r, fps);
    ASSERT_EQ(r.m_flipKeys.size(), w.flips.size());
    for (size_t i = 0; i < w.flips.size(); ++i) {
        EXPECT_EQ(r.m_flipKeys[i].time, Time(w.flips[i].frame, fps));
        EXPECT_EQ(r.m_flipKeys[i].value, w.flips[i].value);
    }
    ASSERT_EQ(r.m_bones.size(), w.bones.size());
    for (size_t i = 0; i < w.bones.size(); ++i) {
        EXPECT_EQ(r.m_bones[i]->m_parentBone, w.bones[i].parent);
        CompareTracks(w.bones[i].tracks, *r.m_bones[i], fps);
    }
    ASSERT_EQ(r.m_children.size(), w.children.size());
    for (size_t i = 0; i < w.children.size(); ++i) {
        // The writer has no such field: the reader has to derive it from the type of the parent.
        EXPECT_EQ(r.m_children[i]->m_switchMember, isSwitch);
        CompareLayer(w.children[i], *r.m_children[i], fps);
    }
    ASSERT_EQ(r.m_orderKeys.size(), w.order.size());
    for (size_t i = 0; i < w.order.size(); ++i) {
        // Order keys keep their frame number, unlike the other keys, which are turned into times.
        EXPECT_EQ(r.m_orderKeys[i].frame, w.order[i].frame);
        EXPECT_EQ(r.m_orderKeys[i].children, w.order[i].children);
    }
    if (isSwitch) {
        // The downcast relies on the reader creating a LayerSwitchData for each layer with the
        // switch code.
        const auto& sw = static_cast<const AnimeStudio::LayerSwitchData&>(r);
        ASSERT_EQ(sw.m_switchKeys.size(), w.switches.size());
        for (size_t i = 0; i < w.switches.size(); ++i) {
            EXPECT_EQ(sw.m_switchKeys[i].time, Time(w.switches[i].frame, fps));
            EXPECT_EQ(sw.m_switchKeys[i].child, w.switches[i].child);
        }
    }
}

void Compare(const AnmWrite::Animation& w, const AnimeStudio::AnimationData& r)
{
    EXPECT_EQ(r.m_canvasWidth, w.canvasWidth);
    EXPECT_EQ(r.m_canvasHeight, w.canvasHeight);
    EXPECT_EQ(r.m_fps, w.fps);
    EXPECT_EQ(r.m_frameCount, w.frameCount);
    ASSERT_EQ(r.m_layers.size(), w.layers.size());
    for (size_t i = 0; i < w.layers.size(); ++i) CompareLayer(w.layers[i], *r.m_layers[i], w.fps);
    ASSERT_EQ(r.m_markers.size(), w.markers.size());
    for (const AnmWrite::Marker& marker : w.markers) {
        // Looked up by the hash of the name, so the order of the markers is not compared.
        // Generated names differ within an animation, which keeps each lookup unambiguous.
        const AnimeStudio::MarkerRange* range = r.FindMarker(AnimeStudio::NameHash(marker.name));
        ASSERT_NE(range, nullptr) << marker.name;
        EXPECT_EQ(range->start, marker.start);
        EXPECT_EQ(range->end, marker.end);
    }
}

} // namespace

TEST(AnimationRoundTrip, GeneratedTreesReadBackFieldForField)
{
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // A new generator for each seed lets a failing seed, shown by the trace, be run alone with
        // the same result.
        const AnmWrite::Animation written = Generator(seed).Animation();
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(AnmWrite::Write(written, bytes, error)) << error;
        AnimeStudio::AnimationData read;
        ASSERT_TRUE(AnmTest::Load(bytes, read));
        Compare(written, read);
    }
}

// Compares only the number of top-level layers and markers; the fields are covered by the
// generated trees above.
TEST(AnimationRoundTrip, EverySampleDescriptionReadsBack)
{
    for (const AnmWrite::Sample& sample : AnmWrite::Samples()) {
        SCOPED_TRACE(sample.name);
        AnmWrite::Animation written;
        std::string error;
        ASSERT_TRUE(AnmWrite::ParseDescription(sample.description, written, error)) << error;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(AnmWrite::Write(written, bytes, error)) << error;
        AnimeStudio::AnimationData read;
        ASSERT_TRUE(AnmTest::Load(bytes, read));
        EXPECT_EQ(read.m_layers.size(), written.layers.size());
        EXPECT_EQ(read.m_markers.size(), written.markers.size());
    }
}
