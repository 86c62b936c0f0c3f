#pragma once
// A headless GL context with the engine started on it at a render scale of 1
// and the built archive mounted, for the tests that draw the game's pictures
// and compare them with checked-in screenshots. When it goes it resets the
// camera, drops the asset dictionary, shuts the file system down and stops
// the engine, in that order, also after a start that failed half-way.
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "SceneTestSupport.h"
#include "skirmer/scene/Renderer.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/vfs/Vfs.h"

namespace SceneTest {

class GlArchiveContext {
public:
    GlArchiveContext(int width, int height) : m_context(width, height) {}
    ~GlArchiveContext()
    {
        Skirmer::Scene::Renderer::s_camera = Skirmer::Scene::Camera();
        Zelk::g_assetDict = nullptr;
        Zelk::Vfs::Shutdown();
        m_context.ShutdownEngine();
    }
    GlArchiveContext(const GlArchiveContext&) = delete;
    GlArchiveContext& operator=(const GlArchiveContext&) = delete;

    // Fails when there is no GL context or the archive at path cannot be
    // opened.
    ::testing::AssertionResult Start(const char* archivePath)
    {
        if (!m_context.IsValid()) return ::testing::AssertionFailure() << m_context.Error();
        Zelk::OpenGLBatcher::s_renderScale = 1.0f;
        m_context.InitEngine();
        return MountBuiltArchive(archivePath);
    }

    TestSupport::GlTestContext& Context() { return m_context; }

private:
    TestSupport::GlTestContext m_context;
};

} // namespace SceneTest
