// The fog and night veils on the recording batcher: the spot image drawn as
// four mirrored quarters around the spot, four filled rectangles around it,
// the whole screen filled without a spot image, and the night spot that
// follows the camera or stays on its world point.
#include <gtest/gtest.h>

#include <memory>

#include "WeatherTestSupport.h"
#include "skirmer/scene/FogOverlay.h"
#include "skirmer/scene/NightOverlay.h"

namespace {

using namespace Skirmer::Scene;
using namespace WeatherTest;
using SceneTest::RecordedTarget;

const float SPOT_W = 16, SPOT_H = 12;

struct Expected {
    float minX, minY, maxX, maxY;
};

// Four blits then four fills, for a spot centred on (cx, cy) of a 200 x 160
// screen.
void ExpectVeil(const std::vector<Quad>& quads, float cx, float cy, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    ASSERT_EQ(quads.size(), 8u);
    const Expected blits[4] = {{cx - SPOT_W, cy - SPOT_H, cx, cy},
                               {cx, cy - SPOT_H, cx + SPOT_W, cy},
                               {cx - SPOT_W, cy, cx, cy + SPOT_H},
                               {cx, cy, cx + SPOT_W, cy + SPOT_H}};
    // Left-right mirrored quarters start their texture at the right edge,
    // top-bottom mirrored ones at the bottom.
    const bool mirroredU[4] = {false, true, false, true};
    const bool mirroredV[4] = {false, false, true, true};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(quads[i].minX, blits[i].minX);
        EXPECT_FLOAT_EQ(quads[i].minY, blits[i].minY);
        EXPECT_FLOAT_EQ(quads[i].maxX, blits[i].maxX);
        EXPECT_FLOAT_EQ(quads[i].maxY, blits[i].maxY);
        EXPECT_EQ(quads[i].u > 0.0f, mirroredU[i]);
        EXPECT_EQ(quads[i].v > 0.0f, mirroredV[i]);
        EXPECT_EQ(quads[i].a, 255);
    }
    const Expected fills[4] = {{0, 0, 200, cy - SPOT_H},
                               {0, cy + SPOT_H, 200, 160},
                               {0, cy - SPOT_H, cx - SPOT_W, cy + SPOT_H},
                               {cx + SPOT_W, cy - SPOT_H, 200, cy + SPOT_H}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(4 + i);
        const Quad& q = quads[4 + i];
        EXPECT_FLOAT_EQ(q.minX, fills[i].minX);
        EXPECT_FLOAT_EQ(q.minY, fills[i].minY);
        EXPECT_FLOAT_EQ(q.maxX, fills[i].maxX);
        EXPECT_FLOAT_EQ(q.maxY, fills[i].maxY);
        EXPECT_EQ(q.r, r);
        EXPECT_EQ(q.g, g);
        EXPECT_EQ(q.b, b);
        EXPECT_EQ(q.a, a);
    }
}

class SpotVeil : public ::testing::Test {
protected:
    SpotVeil()
    {
        m_images.Add("spot", static_cast<int>(SPOT_W), static_cast<int>(SPOT_H));
        ViewAt(1000, 500);
    }

    std::unique_ptr<FogOverlay> Fog(const std::string& spot)
    {
        FogOverlay::Params params;
        params.spotImage = spot;
        std::unique_ptr<FogOverlay> fog(new FogOverlay(Box(0, 0, 200, 160), params, 1.0f, Seeded(1)));
        fog->SetLayerCount(0);
        return fog;
    }
    std::unique_ptr<NightOverlay> Night(const std::string& spot)
    {
        NightOverlay::Params params;
        params.spotImage = spot;
        return std::unique_ptr<NightOverlay>(new NightOverlay(Box(0, 0, 200, 160), params));
    }

    Images m_images;
    RecordedTarget m_target;
};

TEST_F(SpotVeil, FogAndNightDrawFourMirroredQuartersAndFourFillsAroundTheCentre)
{
    Fog("spot")->Draw(m_target.Surface());
    ExpectVeil(Quads(m_target), 100, 80, 255, 255, 255, 215);

    std::unique_ptr<NightOverlay> night = Night("spot");
    night->Update(0.025f);
    night->Draw(m_target.Surface());
    ExpectVeil(Quads(m_target), 100, 80, 0, 0, 99, 207);
}

TEST_F(SpotVeil, WithoutASpotImageTheWholeScreenIsFilled)
{
    // No name, and a name the atlas manager cannot load.
    for (const char* spot : {"", "missing.png"}) {
        SCOPED_TRACE(spot);
        Fog(spot)->Draw(m_target.Surface());
        const std::vector<Quad> quads = Quads(m_target);
        ASSERT_EQ(quads.size(), 4u);
        EXPECT_EQ(quads[0].minY, 0.0f);
        EXPECT_EQ(quads[0].maxY, 80.0f);
        EXPECT_EQ(quads[1].minY, 80.0f);
        EXPECT_EQ(quads[1].maxY, 160.0f);
        EXPECT_EQ(quads[0].Width(), 200.0f);
        EXPECT_EQ(quads[1].Width(), 200.0f);
        for (const Quad& q : quads) EXPECT_EQ(q.a, 215);
    }
}

TEST_F(SpotVeil, NightSpotFollowsTheCameraOrStaysOnItsWorldPoint)
{
    std::unique_ptr<NightOverlay> night = Night("spot");
    night->Update(0.025f);
    ViewAt(1030, 520);
    night->Draw(m_target.Surface());
    // Not yet updated: the spot is where the camera was.
    ExpectVeil(Quads(m_target), 70, 60, 0, 0, 99, 207);
    night->Update(0.025f);
    night->Draw(m_target.Surface());
    ExpectVeil(Quads(m_target), 100, 80, 0, 0, 99, 207);

    night->SetFollowCamera(false);
    night->SetSpotPosition(Vec2(1060, 560));
    ViewAt(1000, 500);
    night->Update(0.025f);
    night->Draw(m_target.Surface());
    ExpectVeil(Quads(m_target), 60, 60, 0, 0, 99, 207);

    // Given on the screen, kept in the world: the camera walks away from it.
    night->SetSpotScreenPosition(Vec2(10, 20));
    EXPECT_EQ(night->GetSpotPosition(), Vec2(1010, 520));
    ViewAt(990, 500);
    night->Update(0.025f);
    night->Draw(m_target.Surface());
    const std::vector<Quad> quads = Quads(m_target);
    ASSERT_EQ(quads.size(), 8u);
    EXPECT_FLOAT_EQ(quads[3].minX, 20.0f);
    EXPECT_FLOAT_EQ(quads[3].minY, 20.0f);
}

} // namespace
