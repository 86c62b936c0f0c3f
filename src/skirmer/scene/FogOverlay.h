#pragma once
// Fog over the view: a translucent colour covers the screen except a spot
// around its centre (where the player stands), and a few fog clouds drift
// slowly down and to the left across it. Works in view coordinates (origin
// at the top-left of the camera's view); with follow camera the clouds live
// in the world around the view and stay put while the camera walks past
// them. Plays the rain loop while running.
#include <string>
#include <vector>

#include "pellux/scene/AABB2.h"
#include "skirmer/scene/Effect.h"
#include "skirmer/sfx/SoundManager.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {
namespace Scene {

class FogOverlay : public Effect {
public:
    struct Params {
        Zelk::Color color = Zelk::Color(255, 255, 255, 215);
        std::string spotImage;               // the spot's top-left quarter
        std::vector<std::string> cloudImages;
        float depthMin = 0.0f, depthMax = 1.0f;
        float speedMin = 10.0f, speedMax = 30.0f; // at depth min and max
        float angle = 0.2f;                  // radians from straight down, towards the left
        bool followCamera = true;
    };

    struct Layer {
        Vec2 velocity;
        Vec2 position;            // top-left corner
        Pellux::Scene::AABB2 box; // the image cut to even sizes, at the position
        float depth = 0.0f;
        float inverseSpeed = 0.0f;
        int image = 0;
    };

    static const int INITIAL_LAYERS = 20;

    // gameScale multiplies the speeds. Draws come from random when given,
    // else from a generator seeded from the clock.
    FogOverlay(const Pellux::Scene::AABB2& area, const Params& params, float gameScale = 1.0f,
               Zelk::SmartPtr<Zelk::RNG> random = Zelk::SmartPtr<Zelk::RNG>());
    // The default settings.
    explicit FogOverlay(const Pellux::Scene::AABB2& area);
    // Releases the images and the loop handle; the sound is not stopped.
    ~FogOverlay() override;

    // n freshly placed clouds in place of all.
    void SetLayerCount(int n);
    // A new area; keeps the first n clouds (adding zeroed ones) and places
    // every one fresh.
    void Reset(const Pellux::Scene::AABB2& area, int n);

    void Update(const float& dt) override;
    void Draw(Zelk::Surface& target) override;
    void Start() override;
    void Stop() override;

    const std::vector<Layer>& GetLayers() const { return m_layers; }
    std::vector<Layer>& GetLayers() { return m_layers; }
    const Params& GetParams() const { return m_params; }
    // The pictures found: the spot and each cloud.
    int GetImageCount() const;
    const Sfx::SoundHandle& GetLoopChannel() const { return m_loop; }

private:
    void Place(Layer& layer, bool fresh);
    float Between(double lo, double hi);

    Params m_params;
    Pellux::Scene::AABB2 m_area;
    Pellux::Scene::AABB2 m_lastBox;
    Sfx::SoundHandle m_loop;
    Zelk::SmartPtr<Zelk::Surface> m_spot;
    std::vector<Zelk::SmartPtr<Zelk::Surface>> m_cloudImages;
    std::vector<Layer> m_layers;
};

} // namespace Scene
} // namespace Skirmer
