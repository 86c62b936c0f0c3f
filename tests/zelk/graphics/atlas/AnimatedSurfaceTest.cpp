// Animated images: the XML flip-book, built-in timing, the Lua driver (taken
// only from the resource archive) and refused descriptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AtlasPacker.h"
#include "PakPacker.h"
#include "support/TestSupport.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/Lua.h"
#include "zelk/graphics/animated/AnimImageLoader.h"
#include "zelk/graphics/animated/AnimatedSurface.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"

using namespace Zelk;

namespace {

// Builds a small resource archive of PNG frames, XML descriptions and Lua scripts, mounts it, and
// steps the animated surfaces loaded from it. SetUp writes the archive before mounting it and
// creates the asset dictionary last; the tests then go through Load, advance with Update, and read
// back the frame, time left, alpha and draw offset. The frame images are 4 x 2, 6 x 3 and 8 x 4,
// so the width reported by an animation tells which frame is showing.
std::vector<uint8_t> Png(int w, int h)
{
    AtlasPack::Bytes rgba(static_cast<size_t>(w) * h * 4, 200), png;
    EXPECT_TRUE(AtlasPack::EncodePng(w, h, rgba, png));
    return png;
}

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The attributes are pasted into the opening tag unescaped, so callers pass finished text such as
// loop="yes". An empty string gives a root without attributes.
std::string Anim(const std::string& rootAttributes, const std::string& frames)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<anim " + rootAttributes + ">" + frames + "</anim>";
}

// Times are written in milliseconds but read back in seconds: time="100" shows up in the tests as
// 0.1.
const char* const THREE_FRAMES = R"(<frame image="f/0.png" time="100"/><frame image="f/1.png" time="100"/><frame image="f/2.png" time="100"/>)";

// The global counter makes each Update try one binding, so the branches here and the expected rows
// in ScriptDrivesTheFrames must be changed together. The counter survives between calls because
// the script's state lives as long as the animation uses it.
const char* const SCRIPT = R"(
calls = 0
function Update(dt)
    calls = calls + 1
    if calls == 1 then SetAlpha(128) end
    if calls == 2 then SetAlpha(300) end
    if calls == 3 then SetFrame(NumFrames() - 1) end
    if calls == 4 then SetFrame(-3) end
    if calls == 5 then SetFrame(FrameTime(1) * 10 + 0.9) end
    if calls == 6 then SetFrame(7) end
    if calls == 7 then return FrameNum() end
    if calls == 8 then SetAlpha(FrameTime(9) + 5) end
    if calls == 9 then SetFrame() end
    return 1
end
function SetState(s)
    -- No library is opened for these scripts, not even error().
    if s == 2 then local missing = nil; return missing.state end
    SetAlpha(s)
end
)";

class AnimatedSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Entry names double as asset names for Load. Some entries are bad on purpose: missing.xml
        // names f/9.png, which is not packed, broken.xml stops inside an attribute, and self.xml
        // uses itself as a frame.
        std::vector<PakPack::Entry> entries = {
            { "f/0.png", Png(4, 2) },
            { "f/1.png", Png(6, 3) },
            { "f/2.png", Png(8, 4) },
            { "anim/plain.xml", Text(Anim("", THREE_FRAMES)) },
            { "anim/loop.xml", Text(Anim("loop=\"yes\"", THREE_FRAMES)) },
            { "anim/caps.xml", Text(Anim("loop=\"TRUE\"", THREE_FRAMES)) },
            { "anim/times.xml", Text(Anim("loop=\"\" script=\"\"",
                                          R"(<frame image="f/0.png" time="80"/><frame image="f/1.png" x="5" y="-3"/>)"
                                          R"(<frame image="f/2.png" time="" x=""/>)")) },
            { "anim/scripted.xml", Text(Anim("script=\"anim/drive.lua\"", THREE_FRAMES)) },
            { "anim/drive.lua", Text(SCRIPT) },
            { "anim/saved.xml", Text(Anim("script=\"save/drive.lua\"", THREE_FRAMES)) },
            { "save/drive.lua", Text("function Update(dt) return 1 end SetAlpha(7)") },
            { "anim/noframes.xml", Text(Anim("", "<other image=\"f/0.png\"/>")) },
            { "anim/missing.xml", Text(Anim("", R"(<frame image="f/0.png"/><frame image="f/9.png"/>)")) },
            { "anim/broken.xml", Text("<?xml version=\"1.0\"?><anim><frame image=") },
            { "anim/self.xml", Text(Anim("", R"(<frame image="anim/self.xml"/>)")) },
        };
        std::vector<uint8_t> pak;
        ASSERT_TRUE(PakPack::BuildArchive(entries, PakPack::Options(), pak));
        ASSERT_TRUE(TestSupport::MakeDirs("app/native/save"));
        ASSERT_TRUE(TestSupport::WriteFileBytes("app/native/res.pak", pak));
        Vfs::Init();
        ASSERT_NE(Vfs::MountPak("res.pak", "", 0), nullptr);
        g_assetDict = new AssetDict();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the dictionary goes while the file system is
        // still up.
        g_assetDict = nullptr;
        Vfs::Shutdown();
    }

    // Gives null both when the dictionary refuses the asset and when it returns another kind of
    // surface, so tests assert the result before using it. The returned pointer is built while the
    // local one still holds the surface.
    SmartPtr<AnimatedSurface> Load(const char* name)
    {
        SmartPtr<Surface> s = AssetDict::Get<Surface>(name);
        return SmartPtr<AnimatedSurface>(dynamic_cast<AnimatedSurface*>(s.Get()));
    }

    // A fixture member, so it is constructed before SetUp writes any file and destroyed after
    // TearDown.
    TestSupport::ScopedTempDir m_dir;
};

TEST_F(AnimatedSurfaceTest, FramesStepWithTimeAndStopAtTheEnd)
{
    SmartPtr<AnimatedSurface> a = Load("anim/plain.xml");
    ASSERT_TRUE(a);
    ASSERT_EQ(a->GetFrameCount(), 3u);
    EXPECT_FALSE(a->m_loop);
    EXPECT_EQ(a->GetWidth(), 4);
    EXPECT_TRUE(a->Update(0.05f));
    EXPECT_EQ(a->GetCurrentFrame(), 0u);
    // 0.1 s less the 0.05 s step leaves 0.05 s on frame 0.
    EXPECT_NEAR(a->GetTimeLeft(), 0.05f, 1e-6f);
    // The overshoot is dropped: frame 1 starts with its full time.
    EXPECT_TRUE(a->Update(0.07f));
    EXPECT_EQ(a->GetCurrentFrame(), 1u);
    // The 0.07 s step overran the remaining 0.05 s by 0.02 s; carrying that over would leave 0.08
    // s here.
    EXPECT_NEAR(a->GetTimeLeft(), 0.1f, 1e-6f);
    EXPECT_EQ(a->GetWidth(), 6);
    EXPECT_EQ(a->GetPixelData(), a->GetFrame(1).surface->GetPixelData());
    // A long step advances one frame only.
    EXPECT_TRUE(a->Update(5.0f));
    EXPECT_EQ(a->GetCurrentFrame(), 2u);
    // The last frame's 0.1 s is used up and nothing loops, so Update reports the end and goes on
    // reporting it without leaving frame 2.
    EXPECT_FALSE(a->Update(0.2f));
    EXPECT_FALSE(a->Update(0.01f));
    EXPECT_EQ(a->GetCurrentFrame(), 2u);
    // Showing a frame again refills its time.
    a->SetFrame(0);
    EXPECT_TRUE(a->Update(0.01f));
    // An index past the end changes nothing.
    a->SetFrame(3);
    EXPECT_EQ(a->GetCurrentFrame(), 0u);
}

TEST_F(AnimatedSurfaceTest, LoopAttribute)
{
    SmartPtr<AnimatedSurface> loop = Load("anim/loop.xml");
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->m_loop);
    // Starting on the last frame lets a single 0.2 s step, longer than its 0.1 s, show the wrap to
    // frame 0.
    loop->SetFrame(2);
    EXPECT_TRUE(loop->Update(0.2f));
    EXPECT_EQ(loop->GetCurrentFrame(), 0u);
    // Capitals are not a boolean: loop stays off.
    SmartPtr<AnimatedSurface> caps = Load("anim/caps.xml");
    ASSERT_TRUE(caps);
    EXPECT_FALSE(caps->m_loop);
}

TEST_F(AnimatedSurfaceTest, MissingTimesAndOffsets)
{
    SmartPtr<AnimatedSurface> a = Load("anim/times.xml");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetScript(), nullptr);
    // Frame 1 has no time attribute and frame 2 an empty one; both read 0.08 s, the same as the 80
    // ms given for frame 0.
    EXPECT_NEAR(a->GetFrame(1).time, 0.08f, 1e-6f);
    EXPECT_NEAR(a->GetFrame(2).time, 0.08f, 1e-6f);
    EXPECT_EQ(a->GetFrame(1).x, 5);
    EXPECT_EQ(a->GetFrame(1).y, -3);
    EXPECT_EQ(a->GetFrame(2).x, 0);
    // Showing a frame also makes its x and y the draw offset of the whole animation.
    a->SetFrame(1);
    EXPECT_EQ(a->m_drawOffset.x, 5);
    EXPECT_EQ(a->m_drawOffset.y, -3);

    // A copy shares the frames, starts at frame 0 and has no script.
    AnimatedSurface copy(*a);
    EXPECT_EQ(copy.GetFrameCount(), 3u);
    // The source is on frame 1 at this point, so 0 shows that the position is not copied.
    EXPECT_EQ(copy.GetCurrentFrame(), 0u);
    EXPECT_EQ(copy.GetFrame(2).surface, a->GetFrame(2).surface);
}

TEST_F(AnimatedSurfaceTest, ScriptDrivesTheFrames)
{
    SmartPtr<AnimatedSurface> a = Load("anim/scripted.xml");
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->GetScript());
    // Kept to check after the calls that the Lua stack is back to empty; a leftover value per
    // update would pile up over a long animation.
    lua_State* state = a->GetScript()->GetState();
    struct Step {
        bool result;
        uint32_t frame;
        uint8_t alpha;
    };
    // One row for each of the first six updates, in the order of the script's counter. Alpha is
    // stored in a byte, so 300 becomes 300 - 256 = 44. The fifth call passes 0.1 * 10 + 0.9 = 1.9
    // and lands on frame 1, so fractions are cut and not rounded.
    const Step steps[] = {
        { true, 0, 128 }, // SetAlpha(128)
        { true, 0, 44 },  // SetAlpha(300) wraps
        { true, 2, 44 },  // SetFrame(NumFrames() - 1)
        { true, 0, 44 },  // negative index gives 0
        { true, 1, 44 },  // FrameTime(1) is 0.1 s
        { true, 1, 44 },  // index past the end: nothing
    };
    for (size_t i = 0; i < 6; ++i) {
        // Ten seconds is far beyond a frame's 0.1 s, so any built-in stepping would show up as an
        // unexpected frame.
        EXPECT_EQ(a->Update(10.0f), steps[i].result) << i;
        EXPECT_EQ(a->GetCurrentFrame(), steps[i].frame) << i;
        EXPECT_EQ(a->m_alpha, steps[i].alpha) << i;
        EXPECT_EQ(lua_gettop(state), 0) << i;
    }
    // Returning FrameNum() (1) counts as running; the built-in timing is off.
    EXPECT_TRUE(a->Update(10.0f));
    EXPECT_EQ(a->GetCurrentFrame(), 1u);
    // FrameTime of a missing frame is 0.
    EXPECT_TRUE(a->Update(0.0f));
    EXPECT_EQ(a->m_alpha, 5);
    // A script error (SetFrame without its number) ends the animation.
    EXPECT_FALSE(a->Update(0.0f));
    EXPECT_EQ(lua_gettop(state), 0);

    // Null means success and a non-null result is the error text. The state still works after the
    // failed Update above.
    EXPECT_EQ(a->SetState(77), nullptr);
    EXPECT_EQ(a->m_alpha, 77);
    const char* error = a->SetState(2);
    ASSERT_NE(error, nullptr);
    // State 2 makes the script index a nil local, and this is part of Lua's own message for that.
    EXPECT_NE(std::string(error).find("attempt to index"), std::string::npos);
    EXPECT_EQ(lua_gettop(state), 0);
    // An animation without a script also answers with an error text.
    EXPECT_NE(Load("anim/plain.xml")->SetState(1), nullptr);
}

TEST_F(AnimatedSurfaceTest, ScriptsFromSaveStorageAreNotRun)
{
    // The save directory mounted in front, as the game does, holds a script
    // under the same name as the archive's.
    ASSERT_TRUE(TestSupport::MakeDirs("data"));
    Vfs::MountSaveFolder("data", "save/", VfsMount::FLAG_FALL_THROUGH);
    ASSERT_TRUE(TestSupport::WriteFileText("data/save_drive.lua", "function Update(dt) return 1 end SetAlpha(9)"));

    SmartPtr<AnimatedSurface> a = Load("anim/saved.xml");
    ASSERT_TRUE(a);
    // Untouched alpha shows that neither script ran: the archive's would have set 7 and the saved
    // one 9.
    EXPECT_EQ(a->m_alpha, 255);
    // False also rules out both Update functions, which return 1, and the built-in timing, which
    // would still have 0.09 s left on frame 0.
    EXPECT_FALSE(a->Update(0.01f));
}

TEST_F(AnimatedSurfaceTest, RefusedDescriptions)
{
    // One bad frame refuses the whole animation: missing.xml has a good first frame and still
    // gives nothing.
    for (const char* name : { "anim/noframes.xml", "anim/missing.xml", "anim/broken.xml", "anim/self.xml" })
        EXPECT_FALSE(AssetDict::Get<Surface>(name)) << name;
    // Without the dictionary frames load straight from files.
    g_assetDict = nullptr;
    SmartPtr<Surface> plain = ImageLoader::LoadImage(NarrowString("anim/plain.xml"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetWidth(), 4);
}

} // namespace
