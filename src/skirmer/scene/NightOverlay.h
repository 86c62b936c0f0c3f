#pragma once
// Night over the view: a translucent dark blue covers the screen except a
// spot, which by default follows the camera position (kept on the player).
// Whatever the render queue draws after it stays undimmed. Plays the night
// loop while running.
#include <string>

#include "pellux/scene/AABB2.h"
#include "skirmer/scene/Effect.h"
#include "skirmer/sfx/SoundManager.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {
namespace Scene {

class NightOverlay : public Effect {
public:
    struct Params {
        Zelk::Color color = Zelk::Color(0, 0, 99, 207);
        bool followCamera = true; // the spot is the camera position, renewed every update
        std::string spotImage;    // the spot's top-left quarter
    };

    NightOverlay(const Pellux::Scene::AABB2& area, const Params& params);
    // The default settings.
    explicit NightOverlay(const Pellux::Scene::AABB2& area);
    // Releases the image and the loop handle; the sound is not stopped.
    ~NightOverlay() override;

    void SetFollowCamera(bool follow) { m_followCamera = follow; }
    // A world point.
    void SetSpotPosition(const Vec2& p) { m_spotPoint = p; }
    // A point of the view, kept as the world point under it now.
    void SetSpotScreenPosition(const Vec2& p);
    const Vec2& GetSpotPosition() const { return m_spotPoint; }
    bool HasSpotImage() const { return m_spot.Get() != nullptr; }

    void Update(const float& dt) override;
    void Draw(Zelk::Surface& target) override;
    void Start() override;
    void Stop() override;

    const Sfx::SoundHandle& GetLoopChannel() const { return m_loop; }

private:
    Zelk::SmartPtr<Zelk::Surface> m_spot;
    Vec2 m_spotPoint;
    Zelk::Color m_color;
    bool m_followCamera;
    std::string m_spotImage;
    Pellux::Scene::AABB2 m_area;
    Sfx::SoundHandle m_loop;
};

} // namespace Scene
} // namespace Skirmer
