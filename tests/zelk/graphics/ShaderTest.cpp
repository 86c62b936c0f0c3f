/*
 * Builds the library's shader programs on GL contexts and follows OpenGLShader through its life:
 * sources are set first, the first Use compiles and links, later uses set the samplers without
 * linking again, and a release drops the GL program but keeps the object usable. The last test
 * takes a shader, a texture and the batcher through an engine shutdown and into a second context.
 * GL names belong to a context, so they must read 0 in between and be made anew on the next use.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "GlCallCounter.h"
#include "GlTestUtil.h"
#include "zelk/graphics/batcher/OpenGL.h"
#include "zelk/graphics/batcher/ShaderLibrary.h"

using namespace Zelk;
using namespace GlTest;

TEST(ShaderTest, EveryProgramCompilesAndLinksOnMesa)
{
    TestSupport::GlTestContext ctx;
    ASSERT_TRUE(ctx.IsValid()) << ctx.Error();
    struct Case { const char* name; const NarrowString& vertex; const NarrowString& fragment; bool composite; };
    const Case cases[] = {
        { "colour key", ShaderLibrary::ColorKeyVertex, ShaderLibrary::ColorKeyFragment, false },
        { "texturing", ShaderLibrary::TexturingCommonVertex, ShaderLibrary::TexturingFragment, false },
        { "composite", ShaderLibrary::TexturingCommonVertex, ShaderLibrary::CompositeTexturingFragment, true },
        { "alpha texturing", ShaderLibrary::TexturingCommonVertex, ShaderLibrary::AlphaTexturingFragment, false },
        { "solid", ShaderLibrary::SolidVertex, ShaderLibrary::SolidFragment, false },
        { "debug", ShaderLibrary::DebugVertex, ShaderLibrary::DebugFragment, false },
        { "tint", ShaderLibrary::TintVertex, ShaderLibrary::TintFragment, false },
    };
    for (const Case& c : cases) {
        SmartPtr<OpenGLShader> shader(new OpenGLShader(c.composite));
        shader->SetSources(c.vertex, c.fragment);
        EXPECT_TRUE(shader->Build()) << c.name << ": the link left a message";
        GLint linked = GL_FALSE;
        glGetProgramiv(shader->GetProgram(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << c.name;
        // Attribute 0 is the position in each program, and screen must survive linking: a uniform
        // the linker drops reports -1.
        EXPECT_EQ(glGetAttribLocation(shader->GetProgram(), "inPos"), 0) << c.name;
        EXPECT_NE(glGetUniformLocation(shader->GetProgram(), "screen"), -1) << c.name;
    }
    // The four position preludes all compile with a vertex text.
    for (int i = 0; i < 4; ++i) {
        // Each prelude is put in front of the same vertex text, and the compiled shader object is
        // the caller's to delete.
        uint32_t name = 0;
        ASSERT_TRUE(OpenGLShader::CompileShader(name, OpenGLShader::GetPrelude(i) + ShaderLibrary::SolidVertex,
                                                OpenGLShader::VERTEX_SHADER));
        GLint compiled = GL_FALSE;
        glGetShaderiv(name, GL_COMPILE_STATUS, &compiled);
        EXPECT_EQ(compiled, GL_TRUE) << "prelude " << i;
        glDeleteShader(name);
    }
}

TEST(ShaderTest, LazyBuildSamplersAndRelease)
{
    TestSupport::GlTestContext ctx;
    ASSERT_TRUE(ctx.IsValid()) << ctx.Error();
    GlCallCounter::Reset();
    {
        SmartPtr<OpenGLShader> unused(new OpenGLShader(true));
        unused->SetSources(ShaderLibrary::SolidVertex, ShaderLibrary::SolidFragment);
    }
    EXPECT_EQ(GlCallCounter::Total(), 0) << "a shader never used touches no GL";

    // 7 is a marker: shader type 2 is refused before GL is called, and the output must be left
    // untouched.
    uint32_t name = 7;
    EXPECT_FALSE(OpenGLShader::CompileShader(name, ShaderLibrary::SolidFragment, 2));
    EXPECT_EQ(name, 7u);
    EXPECT_EQ(GlCallCounter::Total(), 0);

    SmartPtr<OpenGLShader> composite(new OpenGLShader(true));
    composite->SetSources(ShaderLibrary::TexturingCommonVertex, ShaderLibrary::CompositeTexturingFragment);
    SmartPtr<OpenGLShader> plain(new OpenGLShader(false));
    plain->SetSources(ShaderLibrary::TexturingCommonVertex, ShaderLibrary::TexturingFragment);
    EXPECT_EQ(composite->GetProgram(), 0u);
    // Alternating the two shaders shows that the samplers are set again on each use, while linking
    // happens in the first round only.
    for (int round = 0; round < 2; ++round) {
        GlCallCounter::Reset();
        composite->Use();
        EXPECT_EQ(GlCallCounter::Count("glUniform1i"), 2) << "tex and tex2 on every use";
        EXPECT_EQ(GlCallCounter::Count("glLinkProgram"), round == 0 ? 1 : 0);
        GLint unit = -1;
        glGetUniformiv(composite->GetProgram(), glGetUniformLocation(composite->GetProgram(), "tex2"), &unit);
        EXPECT_EQ(unit, 1);
        GlCallCounter::Reset();
        plain->Use();
        EXPECT_EQ(GlCallCounter::Count("glUniform1i"), 1);
    }
    OpenGLShader::ReleaseAll();
    EXPECT_EQ(composite->GetProgram(), 0u);
    EXPECT_EQ(plain->GetProgram(), 0u);
    // The sources outlive the release, so Use can build the program again.
    composite->Use();
    EXPECT_NE(composite->GetProgram(), 0u);
}

TEST(ShaderTest, ShutdownThenANewContextRebuildsEverything)
{
    // Shader, pixels and texture are made before a context exists and outlive the first one.
    SmartPtr<OpenGLShader> kept(new OpenGLShader(false));
    kept->SetSources(ShaderLibrary::TintVertex, ShaderLibrary::TintFragment);
    SmartPtr<MemPixelData> pixels(new MemPixelData(1, 1, RGB888));
    pixels->GetData()[0] = 0;
    pixels->GetData()[1] = 0;
    pixels->GetData()[2] = 255;
    SmartPtr<PixelDataGL> texture(new PixelDataGL(pixels.Get()));
    PixelDataGL::s_keepSources = true; // so the texture can come back after the context goes
    {
        TestSupport::GlTestContext first(16, 16);
        ASSERT_TRUE(first.IsValid()) << first.Error();
        first.InitEngine();
        Blit(first.Display(), Rect{ 0, 0, 16, 16 }, texture.Get(), 0, 0, 16, 16);
        g_batcher->Flush();
        EXPECT_EQ(first.ReadWindow(8, 8)[2], 255);
        // Passes the shader through the batcher, so that shutdown also has to release one that is
        // not among the batcher's own programs.
        g_batcher->SetCustomShader(kept.Get());
        g_batcher->SetCustomShader(nullptr);
        // These raw pointers are borrowed from the engine's batcher; shutdown drops it, so they
        // must not be used after that call.
        OpenGLBatcher* batcher = GlBatcher();
        OpenGLShader* texturing = batcher->GetProgram(OpenGLBatcher::PROGRAM_TEXTURING);
        EXPECT_NE(texturing->GetProgram(), 0u);
        // Has to run while the first context is alive, so that the GL objects can be released in
        // it; the closing scope then ends that context.
        first.ShutdownEngine();
        EXPECT_TRUE(g_batcher.IsNull());
        EXPECT_EQ(kept->GetProgram(), 0u);
        EXPECT_FALSE(texture->IsUploaded());
        EXPECT_EQ(texture->GetTextureName(), 0u);
    }
    TestSupport::GlTestContext second(16, 16);
    ASSERT_TRUE(second.IsValid()) << second.Error();
    second.InitEngine();
    Blit(second.Display(), Rect{ 0, 0, 16, 16 }, texture.Get(), 0, 0, 16, 16);
    g_batcher->Flush();
    EXPECT_EQ(second.ReadWindow(8, 8), (Pixel{ 0, 0, 255, 255 }));
    kept->Use();
    GLint linked = GL_FALSE;
    glGetProgramiv(kept->GetProgram(), GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    second.ShutdownEngine();
    // The flag is static and would otherwise carry over into later tests.
    PixelDataGL::s_keepSources = false;
}
