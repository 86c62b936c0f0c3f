// Lights: the global switch and the hidden flag, which lights count as
// animated, update gating, and the list of live lights.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AnmDescription.h"
#include "AnmWriter.h"
#include "anime_studio/Animation.h"
#include "skirmer/scene/LightObject.h"
#include "support/TestSupport.h"
#include "zelk/vfs/Vfs.h"

namespace {

using namespace Skirmer::Scene;
typedef RenderObject::Vec2 Vec2;

// The ASSERT macros return from this function only, which is why it returns void. After a failure
// SetUp still carries on with its next line, and the test is marked as failed.
void WriteAnm(const std::string& path, const std::string& description)
{
    AnmWrite::Animation animation;
    std::string error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(AnmWrite::ParseDescription(description, animation, error)) << error;
    ASSERT_TRUE(AnmWrite::Write(animation, bytes, error)) << error;
    ASSERT_TRUE(TestSupport::MakeDirs("app/native/glow"));
    ASSERT_TRUE(TestSupport::WriteFileBytes("app/native/" + path, std::vector<unsigned char>(bytes.begin(), bytes.end())));
}

// The marker text is spliced in as it is, so each marker line must bring its own newline. An empty
// string gives a file with no markers.
std::string Glow(const std::string& markers)
{
    return "fps 10\nframes 6\n" + markers +
           "layer\n  image glow.png\n  translate 1 linear 0 0\n  translate 6 linear 1 0\nend\n";
}

class Lights : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zelk::Vfs::Init();
        Zelk::Vfs::MountNative("", "", 0);
        WriteAnm("glow/three.anm", Glow("marker idle 1 3\n"));
        WriteAnm("glow/two.anm", Glow("marker idle 1 2\n"));
        WriteAnm("glow/plain.anm", Glow(""));
        // The switch is static and outlives each light, so it is set to off on both sides of a
        // test to keep one test's setting out of the next.
        LightObject::SetLightsEnabled(false);
    }
    void TearDown() override
    {
        LightObject::SetLightsEnabled(false);
        Zelk::Vfs::Shutdown();
    }

    // Dereferences the animation unchecked, so the light must have one.
    static float Time(LightObject& light) { return light.GetAnimation()->m_currentTime; }

    TestSupport::ScopedTempDir m_dir;
};

TEST_F(Lights, SwitchShowsAndHidesEveryLight)
{
    // Held by pointer so that it can be destroyed halfway through the test while the second light
    // lives on.
    std::unique_ptr<LightObject> early(new LightObject("glow/three.anm", nullptr, Vec2(0, 0), 4, true));
    EXPECT_TRUE(early->m_flags & RenderObject::HIDDEN);
    LightObject::SetLightsEnabled(true);
    EXPECT_FALSE(early->m_flags & RenderObject::HIDDEN);
    LightObject late("glow/three.anm", nullptr, Vec2(0, 0), 4, true);
    EXPECT_FALSE(late.m_flags & RenderObject::HIDDEN);
    ASSERT_EQ(LightObject::s_lights.size(), 2u);
    // The list keeps creation order: the older light is at the front until its destruction removes
    // it.
    EXPECT_EQ(LightObject::s_lights.front(), early.get());

    early.reset();
    ASSERT_EQ(LightObject::s_lights.size(), 1u);
    EXPECT_EQ(LightObject::s_lights.front(), &late);
    LightObject::SetLightsEnabled(false);
    EXPECT_TRUE(late.m_flags & RenderObject::HIDDEN);
}

TEST_F(Lights, OnlyLitVisibleAnimatedLightsAdvance)
{
    struct Case {
        const char* file;
        bool animated;
    };
    const Case cases[] = {
        { "glow/three.anm", true },  // idle spans frames 1 to 3
        { "glow/two.anm", false },   // 1 to 2: one step only
        { "glow/plain.anm", true },  // no idle: the whole file plays
        { "glow/missing.anm", false },
    };
    for (const Case& c : cases) {
        // Built with the switch off, so being animated depends on the file and not on whether the
        // light is lit.
        LightObject light(c.file, nullptr, Vec2(0, 0), 4, true);
        EXPECT_EQ(light.IsAnimated(), c.animated) << c.file;
    }

    LightObject light("glow/three.anm", nullptr, Vec2(0, 0), 4, true);
    ASSERT_TRUE(light.GetAnimation());
    EXPECT_EQ(light.GetCurrentHash(), SkeletonAnim::Hash("idle"));
    // A skipped update must leave the time untouched, so the checks below compare floats exactly.
    const float start = Time(light);
    light.Update(0.05f); // lights off
    EXPECT_EQ(Time(light), start);
    LightObject::SetLightsEnabled(true);
    // With the lights now on, the culled flag alone holds the time still.
    light.m_flags |= RenderObject::CULLED;
    light.Update(0.05f);
    EXPECT_EQ(Time(light), start);
    light.m_flags &= ~RenderObject::CULLED;
    light.Update(0.05f);
    EXPECT_GT(Time(light), start);
    const float lit = Time(light);
    // Switching off after the animation has run must freeze the time where it stands, not rewind
    // it to the start.
    LightObject::SetLightsEnabled(false);
    light.Update(0.05f);
    EXPECT_EQ(Time(light), lit);
}

} // namespace
