/*
 * Dims the view around one spot that is kept as a world point. Update renews the point from the
 * camera while following, and Draw turns it back into view coordinates and leaves the painting to
 * SpotVeil. Start stores the loop handle that Stop later needs.
 */
#include "skirmer/scene/NightOverlay.h"

#include "skirmer/common/AtlasManager.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/scene/SpotVeil.h"
#include "skirmer/sfx/SoundConstants.h"

namespace Skirmer {
namespace Scene {

NightOverlay::NightOverlay(const Pellux::Scene::AABB2& area, const Params& params)
    : Effect(6),
      m_spotPoint(0.0f, 0.0f),
      m_color(params.color),
      m_followCamera(params.followCamera),
      m_spotImage(params.spotImage),
      m_area(area)
{
    m_worldBox = area;
    m_localBox = area;
    AtlasManager* atlases = AtlasManager::Instance();
    // Without a name or an atlas manager m_spot stays null, and Draw hands that null on to
    // SpotVeil.
    if (!m_spotImage.empty() && atlases) m_spot = atlases->GetSurface(m_spotImage.c_str());
}

NightOverlay::NightOverlay(const Pellux::Scene::AABB2& area) : NightOverlay(area, Params()) {}

NightOverlay::~NightOverlay() {}

void NightOverlay::SetSpotScreenPosition(const Vec2& p)
{
    // Draw subtracts the view corner added here, so the spot shifts on screen once the camera
    // moves; while following, the next Update overwrites it.
    m_spotPoint = p + Renderer::s_camera.m_worldView.m_min;
}

void NightOverlay::Update(const float&)
{
    if (m_followCamera) m_spotPoint = Renderer::s_camera.m_position;
}

void NightOverlay::Draw(Zelk::Surface& target)
{
    const Pellux::Scene::AABB2& view = Renderer::s_camera.m_worldView;
    SpotVeil::Draw(target, m_spot.Get(), m_spotPoint - view.m_min, view.m_max - view.m_min, m_color);
}

void NightOverlay::Start()
{
    if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance()) {
        m_loop = sound->Play(SoundConstants::ID_SFX_NIGHT_LOOP, true, true);
    }
}

void NightOverlay::Stop()
{
    if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance()) sound->Stop(m_loop);
}

} // namespace Scene
} // namespace Skirmer
