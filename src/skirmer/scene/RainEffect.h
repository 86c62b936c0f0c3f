#pragma once
// Rain in the world: drops with a ground point and a height fall at a slant
// through a box riding on the camera's view, drawn with the camera's height
// projection, splash where they land and start again high above a random
// point. A drop that leaves the box sideways or vertically (the camera
// walked) wraps to the far side; a camera jump scatters the drops placed
// again afresh. Plays the rain loop while running.
#include <string>
#include <vector>

#include "pellux/math/Vector3.h"
#include "pellux/scene/AABB2.h"
#include "skirmer/scene/Effect.h"
#include "skirmer/sfx/SoundManager.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {
namespace Scene {

class RainEffect : public Effect {
public:
    struct Params {
        float speedMin = 300.0f, speedMax = 800.0f;
        float heightMin = 200.0f, heightMax = 300.0f; // start height of a respawned drop
        float angle = 0.2f;                           // radians from the vertical
        float streakLength = 30.0f;                   // of the line drawn without drop images
        Zelk::Color color = Zelk::Color(255, 255, 255, 255);
        std::vector<std::string> dropImages;   // far (small) to near (large)
        std::vector<std::string> splashImages; // sequence after sequence, in time order
        int splashFrames = 0;                  // frames in one splash sequence
        float splashDuration = 0.5f;           // seconds
        bool speedByDepth = false;             // speed follows the place in the box
    };

    struct Drop {
        Pellux::Math::Vector3<float> velocity; // y stays 0; z negative while falling
        Vec2 position;         // ground point
        float height = 0.0f;
        float inverseSpeed = 0.0f;
        float splashTimer = 0.0f; // seconds on the ground
    };

    // gameScale multiplies the speeds, start heights and streak length.
    // Draws come from random when given, else from a generator seeded from
    // the clock.
    RainEffect(const Pellux::Scene::AABB2& area, int count, const Params& params,
               float gameScale = 1.0f, Zelk::SmartPtr<Zelk::RNG> random = Zelk::SmartPtr<Zelk::RNG>());
    // The default settings.
    RainEffect(const Pellux::Scene::AABB2& area, int count);
    // Releases the images and the loop handle; the sound is not stopped.
    ~RainEffect() override;

    // n freshly placed drops in place of all.
    void SetDropCount(int n);
    // Start heights, multiplied by the game scale.
    void SetHeightRange(float min, float max);

    void Update(const float& dt) override;
    void Draw(Zelk::Surface& target) override;
    void Start() override;
    void Stop() override;

    const std::vector<Drop>& GetDrops() const { return m_drops; }
    std::vector<Drop>& GetDrops() { return m_drops; }
    const Params& GetParams() const { return m_params; }
    // The pictures found: the drops and the splash frames.
    int GetImageCount() const;
    const Sfx::SoundHandle& GetLoopChannel() const { return m_loop; }

private:
    void Place(Drop& drop, bool fresh);
    void Aim(Drop& drop, float speed);
    float SpeedAt(float relativeY);
    float DepthAt(float relativeY) const;
    float Between(double lo, double hi);

    std::vector<Drop> m_drops;
    std::vector<Zelk::SmartPtr<Zelk::Surface>> m_dropImages;
    std::vector<Zelk::SmartPtr<Zelk::Surface>> m_splashImages;
    Params m_params;
    float m_gameScale;
    Pellux::Scene::AABB2 m_area;
    Pellux::Scene::AABB2 m_lastBox;
    Sfx::SoundHandle m_loop;
};

} // namespace Scene
} // namespace Skirmer
