// Reading animation files: the byte layout, what the reader keeps and drops,
// and damaged files, which must load as nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AnmSamples.h"
#include "AnmTestSupport.h"
#include "support/TestSupport.h"
#include "anime_studio/NameHash.h"
#include "zelk/vfs/Vfs.h"

using AnimeStudio::AnimationData;
using AnimeStudio::LayerData;

namespace {

// Wraps body in one layer of a 30 fps file, so a key at frame 45 lies at 1.5 s. The marker comes
// after the layer: a reader that takes too many or too few bytes for the layer misses the marker
// table.
std::string OneLayer(const std::string& body)
{
    return "fps 30\nframes 10\nlayer\n" + body + "\nend\nmarker after 1 2\n";
}

// Header fields count too: a refused file must not leave behind the fps or frame count that were
// read before the damage was met.
void ExpectEmpty(const AnimationData& data)
{
    EXPECT_TRUE(data.m_layers.empty());
    EXPECT_TRUE(data.m_markers.empty());
    EXPECT_EQ(data.m_fps, 0);
    EXPECT_EQ(data.m_frameCount, 0u);
}

} // namespace

// The 24 bytes are six 32-bit fields, with the layer count at 16 and the marker count, also 0, at
// 20. A frame count of 0 is accepted, unlike an fps of 0, which has no frame time.
TEST(AnimationFile, HeaderAndMarkerCountAloneAreAWholeFile)
{
    std::vector<uint8_t> bytes = AnmTest::Make("canvas 640 480\nfps 25\nframes 0\n");
    ASSERT_EQ(bytes.size(), 24u);
    AnimationData data;
    ASSERT_TRUE(AnmTest::Load(bytes, data));
    EXPECT_EQ(data.m_canvasWidth, 640);
    EXPECT_EQ(data.m_canvasHeight, 480);
    EXPECT_EQ(data.m_fps, 25);
    EXPECT_FLOAT_EQ(data.m_frameTime, 1.0f / 25.0f);
    EXPECT_TRUE(data.m_layers.empty());
    EXPECT_TRUE(data.m_markers.empty());
}

TEST(AnimationFile, OnlyTypeCodeFiveReadsASwitchRecord)
{
    // 4 and 6 are the neighbours of the switch code 5; they and the lower codes must all come out
    // as TYPE_LAYER, with no switch record expected in the bytes.
    for (uint32_t code : {0u, 1u, 4u, 5u, 6u}) {
        SCOPED_TRACE(code);
        // The switch gets one child layer so that its key, "show 3 0", has a child 0 to name.
        const std::string body = code == 5 ? "switch\nlayer\nend\nshow 3 0\nend\n"
                                           : "layer " + std::to_string(code) + "\nend\n";
        AnimationData data;
        ASSERT_TRUE(AnmTest::Load(AnmTest::Make("fps 30\n" + body + "marker m 1 2\n"), data));
        ASSERT_EQ(data.m_layers.size(), 1u);
        const LayerData& layer = *data.m_layers[0];
        EXPECT_EQ(layer.m_layerType, code == 5 ? LayerData::TYPE_SWITCH : LayerData::TYPE_LAYER);
        // The marker after the layer is only found when the record was read
        // to its exact end.
        EXPECT_NE(data.FindMarker(AnimeStudio::NameHash("m")), nullptr);
        // The cast is valid for code 5 alone, where the type check above expects a switch layer.
        // Frame 3 at 30 fps gives the key time 3 / 30 = 0.1 s.
        if (code == 5) {
            const auto& sw = static_cast<const AnimeStudio::LayerSwitchData&>(layer);
            ASSERT_EQ(sw.m_switchKeys.size(), 1u);
            EXPECT_EQ(sw.m_switchKeys[0].child, 0);
            EXPECT_FLOAT_EQ(sw.m_switchKeys[0].time, 0.1f);
            EXPECT_TRUE(sw.m_children[0]->m_switchMember);
        }
    }
}

TEST(AnimationFile, SingleKeysWithTheDefaultValueAreDropped)
{
    // One track in the sample text, the horizontal global scale it is loaded under, and how many
    // keys of each kind must remain. A lone key equal to the default is dropped, while two such
    // keys both stay.
    struct Case {
        const char* track;
        float scaleX;
        size_t translation, rotation, scale;
    };
    const Case cases[] = {
        {"translate 1 linear 0 0", 1, 0, 0, 0},
        {"translate 1 hold -0 0", 1, 0, 0, 0},   // -0 equals 0
        {"translate 1 linear 0.5 0", 1, 1, 0, 0},
        {"translate 1 linear 0.5 0", 0, 0, 0, 0}, // (0, 0) once scaled
        {"translate 1 linear 0 0\ntranslate 2 linear 0 0", 1, 2, 0, 0},
        {"rotate 1 linear 0", 1, 0, 0, 0},
        {"rotate 1 linear -0", 1, 0, 0, 0},
        {"rotate 1 linear 0.25", 1, 0, 1, 0},
        {"rotate 1 linear nan", 1, 0, 1, 0},     // NaN never equals the default
        {"scale 1 1 1", 1, 0, 0, 0},
        {"scale 1 1 0.5", 1, 0, 0, 1},
        {"scale 1 1 1\nscale 5 1 1", 1, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        // Has to be in force before the load, because the default test sees the scaled value: 0.5
        // * 0 = 0 drops a key that a scale of 1 keeps.
        AnmTest::ScopedGlobalScale scale(c.scaleX, 1.0f);
        AnimationData data;
        // The same track is written twice, once for the layer and once for a bone inside it, so
        // one load checks the rule on both kinds of node.
        ASSERT_TRUE(AnmTest::Load(AnmTest::Make(OneLayer(std::string(c.track) + "\nbone\n" + c.track + "\nend")), data));
        const LayerData& layer = *data.m_layers[0];
        for (const AnimeStudio::BaseData* node : {static_cast<const AnimeStudio::BaseData*>(&layer),
                                                  static_cast<const AnimeStudio::BaseData*>(layer.m_bones[0].Get())}) {
            EXPECT_EQ(node->m_translationKeys.size(), c.translation);
            EXPECT_EQ(node->m_rotationKeys.size(), c.rotation);
            EXPECT_EQ(node->m_scaleKeys.size(), c.scale);
        }
    }
    // Flip keys are kept whatever their value.
    AnimationData data;
    ASSERT_TRUE(AnmTest::Load(AnmTest::Make(OneLayer("flip 1 0")), data));
    EXPECT_EQ(data.m_layers[0]->m_flipKeys.size(), 1u);
}

// Key times are frame / 30: 45 gives 1.5 s and 15 gives 0.5 s. Scale and flip keys carry no
// interpolation in the sample text; they come out as linear and hold.
TEST(AnimationFile, KeyRecordsKeepTheirFieldsAndFramesBecomeSeconds)
{
    AnimationData data;
    ASSERT_TRUE(AnmTest::Load(AnmTest::Make(OneLayer("translate 45 hold 0.5 -2\ntranslate 60 200 1 1\n"
                                                     "rotate 15 1 0.75\nrotate 30 linear 1\n"
                                                     "scale 45 2 3\nflip 45 2\norder 45")),
                              data));
    const LayerData& layer = *data.m_layers[0];
    ASSERT_EQ(layer.m_translationKeys.size(), 2u);
    EXPECT_EQ(layer.m_translationKeys[0].time, 1.5f);
    EXPECT_EQ(layer.m_translationKeys[0].interpolation, AnimeStudio::KEY_HOLD);
    EXPECT_EQ(layer.m_translationKeys[0].value, AnimeStudio::TranslationKey::Value(0.5f, -2.0f));
    // An interpolation code of 200 is kept as read, neither refused nor replaced by a default.
    EXPECT_EQ(layer.m_translationKeys[1].interpolation, 200);
    EXPECT_EQ(layer.m_rotationKeys[0].time, 0.5f);
    EXPECT_EQ(layer.m_rotationKeys[0].interpolation, 1);
    EXPECT_EQ(layer.m_rotationKeys[0].value, 0.75f);
    ASSERT_EQ(layer.m_scaleKeys.size(), 1u);
    EXPECT_EQ(layer.m_scaleKeys[0].time, 1.5f);
    EXPECT_EQ(layer.m_scaleKeys[0].interpolation, AnimeStudio::KEY_LINEAR);
    EXPECT_EQ(layer.m_scaleKeys[0].value, AnimeStudio::ScaleKey::Value(2.0f, 3.0f));
    EXPECT_EQ(layer.m_flipKeys[0].time, 1.5f);
    EXPECT_EQ(layer.m_flipKeys[0].value, 2);
    EXPECT_EQ(layer.m_flipKeys[0].interpolation, AnimeStudio::KEY_HOLD);
    ASSERT_EQ(layer.m_orderKeys.size(), 1u);
    EXPECT_EQ(layer.m_orderKeys[0].frame, 45u); // order frames stay frame numbers
}

// The factors differ per axis, so swapped or shared factors would show: the origin (0.25, -1)
// becomes (0.25 * 2, -1 * 0.5) = (0.5, -0.5), and the bone's (-1, 4) becomes (-2, 2). Rotation and
// scale keys are not positions and keep their values.
TEST(AnimationFile, PositionsAreScaledByTheGlobalScaleAsTheyAreRead)
{
    AnmTest::ScopedGlobalScale scale(2.0f, 0.5f);
    AnimationData data;
    ASSERT_TRUE(AnmTest::Load(AnmTest::Make(OneLayer("origin 0.25 -1\ntranslate 1 linear 1 1\n"
                                                     "rotate 1 linear 1\nscale 1 3 3\nbone\ntranslate 1 linear -1 4\nend")),
                              data));
    const LayerData& layer = *data.m_layers[0];
    EXPECT_EQ(layer.m_origin, Pellux::Math::Vector2<float>(0.5f, -0.5f));
    EXPECT_EQ(layer.m_translationKeys[0].value, AnimeStudio::TranslationKey::Value(2.0f, 0.5f));
    EXPECT_EQ(layer.m_bones[0]->m_translationKeys[0].value, AnimeStudio::TranslationKey::Value(-2.0f, 2.0f));
    EXPECT_EQ(layer.m_rotationKeys[0].value, 1.0f);
    EXPECT_EQ(layer.m_scaleKeys[0].value, AnimeStudio::ScaleKey::Value(3.0f, 3.0f));
}

// With unsigned bytes the first hash would be 5381 * 33 + 233 = 177806 instead of 177550, and
// markers with non-ASCII names would no longer be found.
TEST(AnimationFile, MarkerNamesHashTheirBytesAsSignedAndTheFirstOfAHashWins)
{
    // djb2 with 0xE9 counted as -23: 5381 * 33 - 23.
    EXPECT_EQ(AnimeStudio::NameHash("\xE9"), 177550u);
    EXPECT_EQ(AnimeStudio::NameHash("caf\xC3\xA9"), 255153275u);
    EXPECT_EQ(AnimeStudio::NameHash("idle"), 2090359555u);
    // "Ab" and "BA" hash alike.
    ASSERT_EQ(AnimeStudio::NameHash("Ab"), AnimeStudio::NameHash("BA"));

    AnimationData data;
    ASSERT_TRUE(AnmTest::Load(AnmTest::Make("marker Ab 1 5\nmarker BA 7 9\nmarker caf\\xC3\\xA9 3 4\n"
                                            "marker idle 2 8\nmarker idle 9 9\n"),
                              data));
    // Five records leave three entries: BA falls on the hash of Ab (65 * 33 + 98 = 66 * 33 + 65 =
    // 2243 in the last two steps), and the second idle repeats the first.
    EXPECT_EQ(data.m_markers.size(), 3u);
    // Asking for BA yields the range of Ab, 1 to 5, because the earlier record keeps the entry.
    const AnimeStudio::MarkerRange* collided = data.FindMarker(AnimeStudio::NameHash("BA"));
    ASSERT_NE(collided, nullptr);
    EXPECT_EQ(collided->start, 1u);
    EXPECT_EQ(collided->end, 5u);
    ASSERT_NE(data.FindMarker(255153275u), nullptr);
    EXPECT_EQ(data.FindMarker(255153275u)->end, 4u);
    EXPECT_EQ(data.FindMarker(AnimeStudio::NameHash("idle"))->start, 2u);
    EXPECT_EQ(data.FindMarker(AnimeStudio::NameHash("walk")), nullptr);
}

TEST(AnimationFile, OrderRecordsHoldOneBytePerChildModulo256)
{
    AnimationData data;
    std::vector<uint8_t> withKey = AnmTest::Make(OneLayer("layer\nend\nlayer\nend\nlayer\nend\norder 4 2 0 1"));
    std::vector<uint8_t> without = AnmTest::Make(OneLayer("layer\nend\nlayer\nend\nlayer\nend"));
    // The files differ by one order record: 4 bytes of frame and one byte for each of the 3
    // children. The key count is present in both, so it does not add to the difference.
    EXPECT_EQ(withKey.size() - without.size(), 7u);
    ASSERT_TRUE(AnmTest::Load(withKey, data));
    ASSERT_EQ(data.m_layers[0]->m_orderKeys.size(), 1u);
    EXPECT_EQ(data.m_layers[0]->m_orderKeys[0].children, (std::vector<uint8_t>{2, 0, 1}));

    // 256 children: the byte count wraps to 0, a record is its frame alone.
    std::string children;
    // 256 modulo 256 is 0, so each order record below is 4 bytes long. Reading 256 child bytes
    // instead would run past the second record and lose the marker.
    for (int i = 0; i < 256; ++i) children += "layer\nend\n";
    ASSERT_TRUE(AnmTest::Load(AnmTest::Make(OneLayer(children + "order 3\norder 9")), data));
    ASSERT_EQ(data.m_layers[0]->m_children.size(), 256u);
    ASSERT_EQ(data.m_layers[0]->m_orderKeys.size(), 2u);
    EXPECT_TRUE(data.m_layers[0]->m_orderKeys[1].children.empty());
    EXPECT_EQ(data.m_layers[0]->m_orderKeys[1].frame, 9u);
    EXPECT_NE(data.FindMarker(AnimeStudio::NameHash("after")), nullptr);
}

TEST(AnimationFile, ImageNamesEndAtAZeroByteAndEmptyNamesAskForNoImage)
{
    // The table knows "body" and not the longer name, so the image is found only if the name is
    // cut at the zero byte before the look-up.
    AnmTest::ImageTable images({"body"});
    AnimationData data;
    ASSERT_TRUE(AnmTest::Load(AnmTest::Make("layer\nimage body\\x00tail.png\nend\nlayer\nend\n"), data));
    EXPECT_EQ(data.m_layers[0]->m_imageName, "body");
    EXPECT_EQ(data.m_layers[0]->m_image.Get(), images.Find("body"));
    EXPECT_TRUE(data.m_layers[1]->m_imageName.empty());
    EXPECT_TRUE(data.m_layers[1]->m_image.IsNull());
    EXPECT_EQ(images.Requests(), (std::vector<std::string>{"body"}));
}

TEST(AnimationFile, EveryTruncationOfAFileLoadsAsNothing)
{
    const std::vector<uint8_t> bytes = AnmTest::Make(AnmWrite::AsymmetricRig());
    AnimationData data;
    // Loaded whole first, so that the first truncation, size 0, also shows that a failed load
    // clears the tree already held.
    ASSERT_TRUE(AnmTest::Load(bytes, data));
    for (size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        // Sizes run up to one byte short of the file, so a cut inside any field or between two
        // records is covered. The assertion stops at the first size that loads, and the trace
        // names it.
        ASSERT_FALSE(AnmTest::Load(std::vector<uint8_t>(bytes.begin(), bytes.begin() + size), data));
        ExpectEmpty(data);
    }
    // Bytes after the marker table are ignored.
    std::vector<uint8_t> longer = bytes;
    longer.insert(longer.end(), {1, 2, 3});
    EXPECT_TRUE(AnmTest::Load(longer, data));
}

TEST(AnimationFile, ImpossibleFilesAreRefusedWhole)
{
    // Offsets in a file of one layer with an empty image name: the layer
    // count at 16, its translation count at 20 + 4 + 20 + 1.
    const std::vector<uint8_t> plain = AnmTest::Make(OneLayer(""));
    // Overwrites the 32-bit field at offset with value in an otherwise good file.
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    // After the translation count at 45, the empty lists take 4 bytes each, which puts the flip,
    // bone, child and order counts at 57, 61, 65 and 69 and the marker count at 73. A layer count
    // of 2 is modest but still claims a layer the file does not hold.
    const Case patches[] = {
        {"layer count", 16, 0xFFFFFFFFu},
        {"layer count", 16, 2},
        {"key count", 45, 0x10000000u},
        {"flip count", 57, 0xFFFFFFFFu},
        {"bone count", 61, 0x40000000u},
        {"child count", 65, 0x7FFFFFFFu},
        {"order count", 69, 0xFFFFFFFFu},
        {"marker count", 73, 0x20000000u},
        {"zero fps", 8, 0},
    };
    for (const Case& c : patches) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = plain;
        // Stores the value low byte first, as the file does: 0x10000000 becomes 00 00 00 10.
        for (int i = 0; i < 4; ++i) bytes[c.offset + i] = static_cast<uint8_t>(c.value >> (8 * i));
        AnimationData data;
        EXPECT_FALSE(AnmTest::Load(bytes, data));
        ExpectEmpty(data);
    }

    // Nesting and bone chains beyond any art's needs would only exhaust the
    // stack; they are refused, moderate ones load.
    auto nested = [](int depth) {
        // Opens all the layers before closing any, so depth is the number of layers on the one
        // path from the top.
        std::string text;
        for (int i = 0; i < depth; ++i) text += "layer\n";
        for (int i = 0; i < depth; ++i) text += "end\n";
        return text;
    };
    // All the bones sit side by side in one layer and each after the first names the one before
    // it, so the depth comes from the parent links, not from nesting in the file.
    auto chain = [](int bones) {
        std::string text = "layer\nbone\nend\n";
        for (int i = 1; i < bones; ++i) text += "bone " + std::to_string(i - 1) + "\nend\n";
        return text + "end\n";
    };
    AnimationData data;
    EXPECT_TRUE(AnmTest::Load(AnmTest::Make(nested(AnimeStudio::MAX_LAYER_DEPTH)), data));
    // The layer limit is exact: MAX_LAYER_DEPTH levels load and one more is refused.
    EXPECT_FALSE(AnmTest::Load(AnmTest::Make(nested(AnimeStudio::MAX_LAYER_DEPTH + 1)), data));
    EXPECT_TRUE(AnmTest::Load(AnmTest::Make(chain(AnimeStudio::MAX_BONE_DEPTH)), data));
    EXPECT_FALSE(AnmTest::Load(AnmTest::Make(chain(AnimeStudio::MAX_BONE_DEPTH + 2)), data));
}

TEST(AnimationFile, MissingFilesLoadAsNothingAndPresentOnesLoadByPath)
{
    TestSupport::ScopedTempDir dir;
    Zelk::Vfs::Init();
    // The mount must be in place before the load: the file is written below app/native but asked
    // for as anim/rig.anm.
    Zelk::Vfs::MountNative("", "", 0);
    ASSERT_TRUE(TestSupport::MakeDirs("app/native/anim"));
    ASSERT_TRUE(TestSupport::WriteFileBytes("app/native/anim/rig.anm", AnmTest::Make(AnmWrite::AsymmetricRig())));
    AnimationData data;
    EXPECT_TRUE(data.Load("anim/rig.anm"));
    EXPECT_EQ(data.m_layers.size(), 3u);
    // Uses the tree that holds three layers, so a missing file must clear it just as a damaged one
    // does.
    EXPECT_FALSE(data.Load("absent.anm"));
    ExpectEmpty(data);
    Zelk::Vfs::Shutdown();
}
