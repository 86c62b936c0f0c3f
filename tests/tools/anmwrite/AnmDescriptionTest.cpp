// The writer's description language: what it accepts and how it reports
// what it does not.
#include <gtest/gtest.h>

#include <cmath>

#include "AnmDescription.h"
#include "AnmWriter.h"

// One description runs through nested blocks, a trailing # comment, keys and markers. The fields
// are read back at the depth the blocks gave them, so a block closed too early or too late shows
// up as a missing child or bone.
TEST(AnmDescription, BlocksValuesAndEscapes)
{
    AnmWrite::Animation a;
    std::string error;
    // The backslashes are doubled so that the parser decodes them and not C++: it receives
    // a\x00b\\c, where the last two backslashes stand for one.
    ASSERT_TRUE(AnmWrite::ParseDescription("canvas 320 200 # comment\nfps 12\nframes 7\n"
                                           "switch\n  parent 2\n  layer 9\n    image a\\x00b\\\\c\n  end\n"
                                           "  bone 4\n    rotate 3 hold 90deg\n  end\n  show 5 0\nend\n"
                                           "marker n\\xE9 2 3\n",
                                           a, error))
        << error;
    EXPECT_EQ(a.canvasWidth, 320);
    EXPECT_EQ(a.fps, 12);
    EXPECT_EQ(a.frameCount, 7u);
    ASSERT_EQ(a.layers.size(), 1u);
    const AnmWrite::Layer& sw = a.layers[0];
    EXPECT_EQ(sw.typeCode, AnmWrite::SWITCH_TYPE_CODE);
    EXPECT_EQ(sw.parentBone, 2);
    EXPECT_EQ(sw.children[0].typeCode, 9u);
    // The length is given because the name holds a zero byte: a, zero, b, backslash and c make 5
    // bytes, and without it the string would end after a.
    EXPECT_EQ(sw.children[0].image, std::string("a\0b\\c", 5));
    EXPECT_EQ(sw.bones[0].parent, 4);
    EXPECT_EQ(sw.bones[0].tracks.rotation[0].interpolation, 3);
    // 90deg comes out in radians, pi / 2 or about 1.5708; the word hold on the same key is what
    // reads back as interpolation 3.
    EXPECT_FLOAT_EQ(sw.bones[0].tracks.rotation[0].angle, static_cast<float>(M_PI / 2));
    EXPECT_EQ(sw.switches[0].frame, 5);
    EXPECT_EQ(a.markers[0].name, "n\xE9");
}

TEST(AnmDescription, ErrorsNameTheLineAndTheReason)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"fps 30\nwobble 3\n", "line 2: unknown command wobble"},
        {"layer\nimage\nend\n", "line 2: image takes 1 arguments"},
        {"image a.png\n", "line 1: only allowed inside a layer"},
        {"layer\nbone\nlayer\n", "line 3: a layer cannot open inside a bone"},
        {"layer\nshow 1 0\nend\n", "line 2: show belongs to switch layers"},
        {"translate 1 linear 0 0\n", "line 1: translate belongs to a layer or a bone"},
        {"layer\nrotate 1 smooth 0\nend\n", "line 2: not a number in range: smooth"},
        {"layer\nflip 1 256\nend\n", "line 2: not a number in range: 256"},
        {"layer\nscale 1 x 1\nend\n", "line 2: not a number: x"},
        {"layer\nimage a\\q\nend\n", "line 2: bad escape in a\\q"},
        {"end\n", "line 1: end without an open layer or bone"},
        {"layer\nmarker m 1 2\n", "line 2: markers belong to the top level"},
        {"layer\n", "a layer or bone is not closed with end"},
    };
    // Whole messages are compared. Lines count from 1, and the last text names none because its
    // open block is noticed only at the end.
    for (const Case& c : cases) {
        AnmWrite::Animation a;
        std::string error;
        EXPECT_FALSE(AnmWrite::ParseDescription(c.text, a, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(AnmWriter, RefusesWhatTheFormatCannotHold)
{
    AnmWrite::Animation a;
    // Filling the structs by hand puts the writer to the test without the parser: the key orders
    // one child while the layer has two.
    a.layers.resize(1);
    a.layers[0].children.resize(2);
    a.layers[0].order.push_back({4, {1}});
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(AnmWrite::Write(a, bytes, error));
    EXPECT_EQ(error, "order key at frame 4 lists 1 children; the layer has 2");
    a.layers[0].order.clear();
    // A marker name of 256 bytes is refused and one of 255 is written, so the limit lies exactly
    // between them.
    a.markers.push_back({std::string(256, 'm'), 1, 2});
    EXPECT_FALSE(AnmWrite::Write(a, bytes, error));
    EXPECT_TRUE(bytes.empty());
    a.markers[0].name.resize(255);
    EXPECT_TRUE(AnmWrite::Write(a, bytes, error));
}
