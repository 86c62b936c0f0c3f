// The registry's "/machine" branch answers from the live display and GL
// capability record at the moment of reading.
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "zelk/application/AbstractApp.h"
#include "zelk/base/Registry.h"
#include "zelk/graphics/batcher/OpenGL.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"

using Zelk::Registry;
using Zelk::SmartPtr;

namespace {

// Adds nothing to the abstract application; it exists so that the second test has an application
// to attach a display to.
class BareApp : public Zelk::AbstractApp {
public:
    BareApp() : Zelk::AbstractApp(0) {}
};

// A display whose orientation value the test sets.
class ScriptedDisplay : public Zelk::Display {
public:
    int GetOrientation() const override { return m_value; }
    // Starts at 15, which the orientation table below reads as 0 degrees, the same answer as with
    // no application.
    int m_value = 15;
};

} // namespace

// The same registry object is read before and after GL is initialised, with no refresh call in
// between, so values cached from the first reads would fail the later comparisons.
TEST(MachineKeys, GlKeysFollowTheCapabilityRecordWithoutRefresh)
{
    SmartPtr<Registry> reg(new Registry());
    // Nothing has initialised GL in this process yet.
    bool glsl = true;
    // Both outputs start at values the empty record does not hold, so the checks pass only if the
    // getters write to them. The getters still return true, because a key with an empty value is
    // not a missing key.
    int32_t size = -1;
    EXPECT_TRUE(reg->GetBool("/machine/gl/glsl", &glsl));
    EXPECT_FALSE(glsl);
    EXPECT_TRUE(reg->GetInt("/machine/gl/texsize", &size));
    EXPECT_EQ(size, 0);
    EXPECT_STREQ(reg->GetStringValue("/machine/gl/vendor"), "");

    TestSupport::GlTestContext gl;
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    gl.InitEngine();
    const Zelk::OpenGL::Caps& caps = Zelk::OpenGL::GetCaps();
    EXPECT_EQ(reg->GetBoolValue("/machine/gl/glsl"), caps.glsl);
    EXPECT_TRUE(reg->GetBoolValue("/machine/gl/glsl"));
    EXPECT_EQ(reg->GetBoolValue("/machine/gl/dxtc"), caps.dxtc);
    EXPECT_EQ(reg->GetBoolValue("/machine/gl/etc"), caps.etc1);
    EXPECT_EQ(reg->GetBoolValue("/machine/gl/pvr"), caps.pvrtc);
    EXPECT_EQ(reg->GetIntValue("/machine/gl/texsize"), caps.maxTextureSize);
    EXPECT_GT(reg->GetIntValue("/machine/gl/texsize"), 0);
    EXPECT_EQ(reg->GetIntValue("/machine/gl/tmu"), caps.textureUnits);
    EXPECT_EQ(std::string(reg->GetStringValue("/machine/gl/renderer")), Zelk::OpenGL::GetRenderer());
    EXPECT_EQ(std::string(reg->GetStringValue("/machine/gl/version")), Zelk::OpenGL::GetVersion());

    // Forcing a capability shows at once; writes are refused.
    Zelk::OpenGL::ForceCompressionCaps(1, -1, -1);
    // The first argument drives the pvr key; 1 makes it read true whatever the driver reported.
    EXPECT_TRUE(reg->GetBoolValue("/machine/gl/pvr"));
    Zelk::OpenGL::ForceCompressionCaps(-1, -1, -1);
    EXPECT_FALSE(reg->SetBool("/machine/gl/pvr", true));
    gl.ShutdownEngine();
}

TEST(MachineKeys, OrientationAndResolutionComeFromTheApplicationDisplay)
{
    // Created before the application and never handed it, so each read has to find the current
    // application and its display by itself.
    SmartPtr<Registry> reg(new Registry());
    // Without an application nothing fails: sizes read 0, orientation 0.
    EXPECT_EQ(reg->GetIntValue("/machine/resolution/x"), 0);
    EXPECT_EQ(reg->GetIntValue("/machine/orientation"), 0);

    SmartPtr<BareApp> app(new BareApp());
    SmartPtr<ScriptedDisplay> display(new ScriptedDisplay());
    display->m_surface = new Zelk::Surface(40, 30, 3);
    app->SetDisplay(display.Get());
    EXPECT_EQ(reg->GetIntValue("/machine/resolution/x"), 40);
    EXPECT_EQ(reg->GetIntValue("/machine/resolution/y"), 30);
    EXPECT_FALSE(reg->SetInt("/machine/resolution/x", 7));
    EXPECT_EQ(reg->GetIntValue("/machine/resolution/x"), 40);

    // The single bits 1, 2, 4 and 8 give 0, 90, 180 and 270 degrees; no bit, or several at once
    // such as 3 or 15, gives 0.
    struct Case {
        int value;
        int degrees;
    } cases[] = {{1, 0}, {2, 90}, {4, 180}, {8, 270}, {15, 0}, {0, 0}, {3, 0}};
    for (const Case& c : cases) {
        display->m_value = c.value;
        EXPECT_EQ(reg->GetIntValue("/machine/orientation"), c.degrees) << c.value;
    }
    // A display rebuilt with another surface is followed without any update.
    display->m_surface = new Zelk::Surface(30, 40, 3);
    EXPECT_EQ(reg->GetIntValue("/machine/resolution/x"), 30);
}
