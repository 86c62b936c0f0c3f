#pragma once
// The set-up the drawing tests share: a headless GL context with the engine
// on it, the built archive mounted, the game's English texts and a list of
// atlases loaded, a surface over the window and, unless a test draws without
// one, an application whose display is that surface (widgets measure the
// screen through it).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "zelk/application/AbstractApp.h"
#include "zelk/graphics/surface/Surface.h"

namespace TestSupport {

class ArchiveScreenTest : public ::testing::Test {
public:
    enum Flags : unsigned {
        // The archive joins the mounts the test made before set-up (falling
        // through to them) instead of a file system of its own.
        JOIN_MOUNTS = 1,
        NO_APP = 2,
    };

    // The two font atlases every screen's texts are drawn with.
    static std::vector<std::string> FontAtlases();

protected:
    ArchiveScreenTest(int width, int height, std::vector<std::string> atlases = FontAtlases(), unsigned flags = 0);

    // A derived set-up calls this first and returns on a fatal failure.
    void SetUp() override;
    void TearDown() override;

    // A flat-coloured stand-in for one image of the asset dictionary.
    void Paint(const char* name, int width, int height, const Zelk::Color& colour);

    GlTestContext m_context;
    Zelk::SmartPtr<Zelk::Surface> m_screen;
    Zelk::SmartPtr<Zelk::AbstractApp> m_app;

private:
    std::vector<std::string> m_atlases;
    unsigned m_flags;
};

} // namespace TestSupport
