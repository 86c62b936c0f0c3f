#pragma once
// A flat rain over the view: drops without height slide at a slant through
// a region a little larger than the screen; with follow camera they live in
// the world around the view and nearer drops fan out from the middle of the
// screen. Plays the rain loop while running. The drop count is fixed at
// construction.
#include <string>
#include <vector>

#include "pellux/scene/AABB2.h"
#include "skirmer/scene/Effect.h"
#include "skirmer/sfx/SoundManager.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {
namespace Scene {

class RainOverlay : public Effect {
public:
    struct Params {
        float depthMin = 0.0f, depthMax = 1.0f;    // also picks the image and the spread
        float speedMin = 100.0f, speedMax = 800.0f; // at depth min and max
        float angle = 0.2f;                         // radians from straight down
        float streakLength = 30.0f;                 // of the line drawn without images
        Zelk::Color color = Zelk::Color(255, 255, 255, 255);
        bool followCamera = true;
        std::vector<std::string> images; // far to near
    };

    struct Drop {
        Vec2 velocity;
        Vec2 position;
        float depth = 0.0f;
        float inverseSpeed = 0.0f;
    };

    // gameScale multiplies the speeds and streak length. Draws come from
    // random when given, else from a generator seeded from the clock.
    RainOverlay(const Pellux::Scene::AABB2& area, int count, const Params& params,
                float gameScale = 1.0f, Zelk::SmartPtr<Zelk::RNG> random = Zelk::SmartPtr<Zelk::RNG>());
    // The default settings.
    RainOverlay(const Pellux::Scene::AABB2& area, int count);
    // Releases the images and the loop handle; the sound is not stopped.
    ~RainOverlay() override;

    void Update(const float& dt) override;
    void Draw(Zelk::Surface& target) override;
    void Start() override;
    void Stop() override;

    const std::vector<Drop>& GetDrops() const { return m_drops; }
    std::vector<Drop>& GetDrops() { return m_drops; }
    const Pellux::Scene::AABB2& GetRegion() const { return m_region; }
    const Params& GetParams() const { return m_params; }
    const Sfx::SoundHandle& GetLoopChannel() const { return m_loop; }

private:
    void Place(Drop& drop, bool fresh);
    float Between(double lo, double hi);

    std::vector<Drop> m_drops;
    std::vector<Zelk::SmartPtr<Zelk::Surface>> m_images;
    Params m_params;
    Pellux::Scene::AABB2 m_region;
    Pellux::Scene::AABB2 m_lastBox;
    Sfx::SoundHandle m_loop;
};

} // namespace Scene
} // namespace Skirmer
