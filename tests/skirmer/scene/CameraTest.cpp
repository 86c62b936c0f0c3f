// The camera's projection and view boxes, and the renderer's conversion of
// world coordinates to the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "SceneTestSupport.h"
#include "skirmer/scene/Camera.h"
#include "skirmer/scene/Renderer.h"

namespace {

using Skirmer::Scene::Camera;
using Skirmer::Scene::Renderer;
typedef Camera::Vec2 Vec2;
typedef Camera::Vec3 Vec3;

TEST(Camera, HeightOffsetIsTheFloatFactorAt45Degrees)
{
    Camera camera;
    EXPECT_EQ(camera.m_angle, 45.0f);
    EXPECT_EQ(camera.GetHeightOffset(1), -0.70710671f);
    // The factor times the height in single precision, negated: up the screen.
    for (float height : {0.0f, 10.0f, -10.0f, 100.0f, 0.5f}) {
        SCOPED_TRACE(height);
        EXPECT_EQ(camera.GetHeightOffset(height), -(0.70710671f * height));
    }
    EXPECT_FLOAT_EQ(camera.GetHeightOffset(10), -7.071067f);
}

TEST(Camera, ProjectionsAndViewBoxes)
{
    Camera camera;
    camera.SetViewSize(1024, 600);
    EXPECT_EQ(camera.m_worldView.m_min, Vec2(-512, -300));
    EXPECT_EQ(camera.m_worldView.m_max, Vec2(512, 300));

    camera.SetPosition(Vec2(300, 200));
    EXPECT_EQ(camera.m_worldView.m_min, Vec2(-212, -100));
    EXPECT_EQ(camera.ProjectToView(Vec3(300, 200, 0)), Vec2(0, 0));
    EXPECT_EQ(camera.ProjectToWorld(Vec3(5, 100, 10)), Vec2(5, 100 - 0.70710671f * 10));
    EXPECT_EQ(camera.ProjectToView(Vec3(310, 220, 10)), Vec2(10, 220 - 0.70710671f * 10 - 200));

    // A local box off the origin keeps its offset.
    Camera offset;
    offset.m_localView.m_min = Vec2(0, 0);
    offset.m_localView.m_max = Vec2(100, 50);
    offset.SetPosition(Vec2(10, 10));
    EXPECT_EQ(offset.m_worldView.m_min, Vec2(10, 10));
    EXPECT_EQ(offset.m_worldView.m_max, Vec2(110, 60));
}

// The extent of the vertices drawn: min x, min y, max x, max y.
std::array<float, 4> Extent(const std::vector<Zelk::Batcher::Vertex>& vs)
{
    std::array<float, 4> e = {1e9f, 1e9f, -1e9f, -1e9f};
    for (const Zelk::Batcher::Vertex& v : vs) {
        e = {std::min(e[0], v.x), std::min(e[1], v.y), std::max(e[2], v.x), std::max(e[3], v.y)};
    }
    return e;
}

class RendererTest : public ::testing::Test {
protected:
    void TearDown() override { Renderer::s_camera = Camera(); }
    SceneTest::RecordedTarget m_target;
    const Zelk::Color m_white = Zelk::Color(255, 255, 255);
};

TEST_F(RendererTest, TheViewMinimumIsTheTopLeftPixel)
{
    Renderer::s_camera.SetViewSize(1024, 600);
    Renderer::DrawLine(m_target.Surface(), Vec2(-512, -300), Vec2(-500, -300), m_white);
    std::array<float, 4> e = Extent(m_target.Drawn());
    EXPECT_LE(e[0], 0.0f);
    EXPECT_GE(e[0], -1.0f);
    EXPECT_NEAR(e[1] + e[3], 0.0f, 1e-5) << "centred on row 0";
    EXPECT_GE(e[2], 12.0f);
}

TEST_F(RendererTest, IntegerRectanglesTruncateTheViewOrigin)
{
    Camera& camera = Renderer::s_camera;
    camera.m_localView.m_min = camera.m_localView.m_max = Vec2(0, 0);
    camera.SetPosition(Vec2(-10.7f, 3.9f)); // view origin (-10.7, 3.9) -> (-10, 3)
    const Zelk::Rect rect = {0, 10, 4, 2};

    Renderer::FillRect(m_target.Surface(), rect, m_white);
    EXPECT_EQ(Extent(m_target.Drawn()), (std::array<float, 4>{10, 7, 14, 9}));
    // The outline's corners at (10.5, 7.5) and (14.5, 9.5) cover the same pixels.
    Renderer::DrawRect(m_target.Surface(), rect, m_white);
    EXPECT_EQ(Extent(m_target.Drawn()), (std::array<float, 4>{10, 7, 14, 9}));
    // The corner forms subtract the exact origin.
    Renderer::FillRect(m_target.Surface(), Vec2(0, 10), Vec2(4, 12), m_white);
    std::array<float, 4> exact = Extent(m_target.Drawn());
    EXPECT_FLOAT_EQ(exact[0], 10.7f);
    EXPECT_FLOAT_EQ(exact[1], 6.1f);
}

} // namespace
