/*
 * Slides drops without height through a region and draws each as an image or a streak. Their
 * positions are view coordinates when the camera is not followed and world coordinates when it is,
 * and Place, Update and Draw must all agree on that switch. Update either moves a drop or, once it
 * has left the region, has Place put it back with a new depth, which sets its speed, image and
 * sideways spread.
 */
#include "skirmer/scene/RainOverlay.h"

#include <algorithm>
#include <cmath>

#include "skirmer/common/AtlasManager.h"
#include "skirmer/scene/RainMath.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/sfx/SoundConstants.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/triangle/TriangleEngine.h"

namespace Skirmer {
namespace Scene {

using namespace RainMath;

RainOverlay::RainOverlay(const Pellux::Scene::AABB2& area, int count, const Params& params, float gameScale,
                         Zelk::SmartPtr<Zelk::RNG> random)
    : Effect(6), m_params(params)
{
    // Must come before the drops are placed below, as Place draws from this generator.
    SetRandomOrSeed(random);
    m_params.speedMin *= gameScale;
    m_params.speedMax *= gameScale;
    m_params.streakLength *= gameScale;
    m_lastBox.m_min = m_lastBox.m_max = Vec2(0.0f, 0.0f);
    // Wider than the area so drops enter unseen; with follow camera the
    // margin shrinks by an eighth of the width for the sideways spread.
    const float margin = m_params.followCamera ? 30.0f - (area.m_max.x - area.m_min.x) / 8.0f : 30.0f;
    // The margin can be negative: an area 800 wide gives -70, so the region is 660 wide. At depth
    // 1 Draw pushes a drop on its edge from 330 to 412.5 from the centre, just past the half width
    // of 400.
    m_region.m_min = Vec2(area.m_min.x - margin, area.m_min.y - 30.0f);
    m_region.m_max = Vec2(area.m_max.x + margin, area.m_max.y + 30.0f);
    m_worldBox = m_region;
    m_localBox = m_region;
    AtlasManager* atlases = AtlasManager::Instance();
    for (const std::string& name : m_params.images) {
        // Null entries keep the far to near order intact; a drop that picks one is drawn as a
        // streak.
        m_images.push_back(atlases ? atlases->GetSurface(name.c_str()) : Zelk::SmartPtr<Zelk::Surface>());
    }
    m_drops.assign(count > 0 ? static_cast<size_t>(count) : 0, Drop());
    // Needs the scaled speeds and the region set above.
    for (Drop& drop : m_drops) Place(drop, true);
}

RainOverlay::RainOverlay(const Pellux::Scene::AABB2& area, int count) : RainOverlay(area, count, Params()) {}

RainOverlay::~RainOverlay() {}

float RainOverlay::Between(double lo, double hi)
{
    return static_cast<float>(lo + GetRandom().GetDouble() * (hi - lo));
}

void RainOverlay::Place(Drop& drop, bool fresh)
{
    const Vec2 viewMin = Renderer::s_camera.m_worldView.m_min;
    const float width = m_region.m_max.x - m_region.m_min.x;
    if (!m_params.followCamera) {
        drop.position.x = Between(m_region.m_min.x, m_region.m_max.x);
        // A returning drop starts exactly on the top edge, which Inside accepts, so the next
        // Update moves it on.
        drop.position.y = fresh ? Between(m_region.m_min.y, m_region.m_max.y) : m_region.m_min.y;
    } else if (fresh) {
        drop.position.x = Between(m_region.m_min.x, m_region.m_max.x) + viewMin.x;
        drop.position.y = Between(m_region.m_min.y, m_region.m_max.y) + viewMin.y;
    } else if (drop.position.x < viewMin.x + m_region.m_min.x) {
        // A sideways wrap keeps the drop's height on the screen, so a walking camera does not
        // empty one side.
        drop.position.x += width;
    } else if (drop.position.x > viewMin.x + m_region.m_max.x) {
        drop.position.x -= width;
    } else {
        // Reached when the drop left through the top or the bottom; either way it comes in again
        // at the top edge.
        drop.position.y = viewMin.y + m_region.m_min.y;
        drop.position.x = Between(m_region.m_min.x, m_region.m_max.x) + viewMin.x;
    }
    // Every placing, wraps included, draws a new depth and speed.
    drop.depth = Between(m_params.depthMin, m_params.depthMax);
    const float range = m_params.depthMax - m_params.depthMin;
    const float share = range != 0.0f ? (drop.depth - m_params.depthMin) / range : 0.0f;
    // With the default depths and speeds, depth 0.25 gives 100 + 0.25 * 700 = 275. Equal depth
    // limits give a share of 0 and so the minimum speed.
    const float speed = m_params.speedMin + share * (m_params.speedMax - m_params.speedMin);
    drop.inverseSpeed = speed != 0.0f ? 1.0f / speed : 0.0f;
    drop.velocity = Vec2(-std::sin(m_params.angle), std::cos(m_params.angle)) * speed;
}

void RainOverlay::Update(const float& dt)
{
    Pellux::Scene::AABB2 box = m_region;
    if (m_params.followCamera) box.Translate(Renderer::s_camera.m_worldView.m_min);
    // Without following, the box never changes, so this can be true only in the first update, when
    // the last box is still the empty one at the origin.
    const bool moved = SquaredDistance(box.m_min, m_lastBox.m_min) > 400.0f ||
                       SquaredDistance(box.m_max, m_lastBox.m_max) > 400.0f;
    m_lastBox = box;
    for (Drop& drop : m_drops) {
        // A drop may overshoot the region by one step; it is placed in the next update and does
        // not move in that one.
        if (Inside(box, drop.position)) drop.position += drop.velocity * dt;
        else Place(drop, moved);
    }
}

void RainOverlay::Draw(Zelk::Surface& target)
{
    const Pellux::Scene::AABB2& view = Renderer::s_camera.m_worldView;
    const float centreX = (view.m_min.x + view.m_max.x) * 0.5f;
    const int last = static_cast<int>(m_images.size()) - 1;
    for (const Drop& drop : m_drops) {
        Vec2 p = drop.position;
        if (m_params.followCamera) {
            // Nearer drops are pushed further from the centre line.
            p = Vec2((p.x - view.m_min.x) + (drop.depth * 0.25f) * (p.x - centreX), p.y - view.m_min.y);
        }
        Zelk::Surface* image = nullptr;
        // Depth limits outside 0 to 1 would give an index out of range, hence the clamp. With 3
        // images, depth 0.8 gives 1.6, which rounds to the last one.
        if (last >= 0) image = m_images[std::min(last, std::max(0, Nearest(last * drop.depth)))].Get();
        if (image) {
            if (m_params.angle == 0.0f) {
                target.Blit(p.x, p.y, image, nullptr);
            } else {
                Zelk::TriangleEngine::Blit(&target, image, p.x, p.y, m_params.angle, 1.0f, 1.0f, 0.0f, 0.0f,
                                           Zelk::TriangleEngine::FLIP_NONE,
                                           Zelk::Rect{0, 0, image->m_width, image->m_height});
            }
        } else {
            // Multiplying by the inverse speed leaves only the direction, so slow and fast drops
            // get streaks of the same length.
            const Vec2 end = p - drop.velocity * (m_params.streakLength * drop.inverseSpeed);
            target.DrawLine(p.x, p.y, end.x, end.y, m_params.color);
        }
    }
}

void RainOverlay::Start()
{
    if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance()) {
        m_loop = sound->Play(SoundConstants::ID_SFX_RAIN_LOOP, true, true);
    }
}

void RainOverlay::Stop()
{
    // Uses the handle stored by Start, which is kept afterwards.
    if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance()) sound->Stop(m_loop);
}

} // namespace Scene
} // namespace Skirmer
