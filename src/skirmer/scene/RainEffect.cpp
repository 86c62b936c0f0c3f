/*
 * Simulates drops that each have a world ground point and a separate height, in a box given
 * relative to the view's corner. Update moves a falling drop, runs the splash timer of a landed
 * one, or hands it to Place when it is outside the box or its splash is over. Place wraps or
 * restarts it and sets its speed, and Draw projects the height onto the screen and picks an image
 * or a plain shape. The camera in Renderer is shared by all three, so it should be current before
 * each call.
 */
#include "skirmer/scene/RainEffect.h"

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

namespace {

using namespace RainMath;

void LoadImages(const std::vector<std::string>& names, std::vector<Zelk::SmartPtr<Zelk::Surface>>& images)
{
    AtlasManager* atlases = AtlasManager::Instance();
    for (const std::string& name : names) {
        // A failed lookup still adds a null entry, because Draw finds images by index and a gap
        // would shift the later ones.
        images.push_back(atlases ? atlases->GetSurface(name.c_str()) : Zelk::SmartPtr<Zelk::Surface>());
    }
}

} // namespace

RainEffect::RainEffect(const Pellux::Scene::AABB2& area, int count, const Params& params, float gameScale,
                       Zelk::SmartPtr<Zelk::RNG> random)
    : Effect(6), m_params(params), m_gameScale(gameScale), m_area(area)
{
    // The generator, the scaled parameters and the area must all be ready before SetDropCount,
    // whose Place calls read them.
    SetRandomOrSeed(random);
    m_params.speedMin *= gameScale;
    m_params.speedMax *= gameScale;
    m_params.heightMin *= gameScale;
    m_params.heightMax *= gameScale;
    m_params.streakLength *= gameScale;
    // Starting from an empty box at the origin makes the first Update count as a camera jump,
    // unless both corners of the real box lie within 20 units of it.
    m_lastBox.m_min = m_lastBox.m_max = Vec2(0.0f, 0.0f);
    m_worldBox = area;
    m_localBox = area;
    LoadImages(m_params.dropImages, m_dropImages);
    LoadImages(m_params.splashImages, m_splashImages);
    SetDropCount(count);
}

RainEffect::RainEffect(const Pellux::Scene::AABB2& area, int count) : RainEffect(area, count, Params()) {}

RainEffect::~RainEffect() {}

int RainEffect::GetImageCount() const
{
    int found = 0;
    for (const std::vector<Zelk::SmartPtr<Zelk::Surface>>* images : {&m_dropImages, &m_splashImages})
        for (const Zelk::SmartPtr<Zelk::Surface>& image : *images)
            if (image) ++found;
    return found;
}

float RainEffect::Between(double lo, double hi)
{
    return static_cast<float>(lo + GetRandom().GetDouble() * (hi - lo));
}

void RainEffect::SetDropCount(int n)
{
    // Zero or a negative count leaves no drops.
    m_drops.assign(n > 0 ? static_cast<size_t>(n) : 0, Drop());
    for (Drop& drop : m_drops) Place(drop, true);
}

void RainEffect::SetHeightRange(float min, float max)
{
    // Drops already in the air keep their height; the new range counts from their next restart.
    m_params.heightMin = min * m_gameScale;
    m_params.heightMax = max * m_gameScale;
}

float RainEffect::DepthAt(float relativeY) const
{
    const float height = m_area.m_max.y - m_area.m_min.y;
    // Gives 0 at the top edge of the box and 1 at the bottom, unclamped outside it; a box without
    // height gives 0.
    return height > 0.0f ? (relativeY - m_area.m_min.y) / height : 0.0f;
}

float RainEffect::SpeedAt(float relativeY)
{
    if (m_params.speedByDepth) {
        // With speeds 300 to 800, a drop halfway down the box gets 550. No random number is drawn
        // on this path.
        return m_params.speedMin + DepthAt(relativeY) * (m_params.speedMax - m_params.speedMin);
    }
    return Between(m_params.speedMin, m_params.speedMax);
}

void RainEffect::Aim(Drop& drop, float speed)
{
    // The inverse is stored so that Place can later change the speed without recomputing the
    // direction. At angle 0.2 and speed 500 the velocity is about -99 in x and -490 in z.
    drop.inverseSpeed = speed != 0.0f ? 1.0f / speed : 0.0f;
    drop.velocity = Pellux::Math::Vector3<float>(-std::sin(m_params.angle), 0.0f, -std::cos(m_params.angle)) * speed;
    drop.splashTimer = 0.0f;
}

void RainEffect::Place(Drop& drop, bool fresh)
{
    const Vec2 viewMin = Renderer::s_camera.m_worldView.m_min;
    const float width = m_area.m_max.x - m_area.m_min.x;
    const float height = m_area.m_max.y - m_area.m_min.y;
    if (!fresh) {
        // Each wrap shifts one axis by one box size and returns. A drop out on both axes, or still
        // outside, is handled again in the next Update; one whose splash is over keeps its timer
        // and restarts once it is inside.
        const Vec2 relative = drop.position - viewMin;
        // Sideways out of the box: over to the far side, nothing else changes.
        if (relative.x < m_area.m_min.x) {
            drop.position.x += width;
            return;
        }
        if (relative.x > m_area.m_max.x) {
            drop.position.x -= width;
            return;
        }
        // Vertically out: over to the far side, keeping its height and timer.
        if (relative.y < m_area.m_min.y || relative.y > m_area.m_max.y) {
            drop.position.y += relative.y < m_area.m_min.y ? height : -height;
            if (m_params.speedByDepth) {
                const float speed = SpeedAt(drop.position.y - viewMin.y);
                // Velocity times the old inverse speed is the unit direction, which then takes the
                // speed of the new depth.
                drop.velocity = drop.velocity * drop.inverseSpeed * speed;
                drop.inverseSpeed = speed != 0.0f ? 1.0f / speed : 0.0f;
            }
            return;
        }
    }
    // Fresh drops are spread over every height from the ground up; a drop
    // whose splash is over starts again in the start-height range.
    drop.position.x = Between(m_area.m_min.x, m_area.m_max.x);
    drop.position.y = Between(m_area.m_min.y, m_area.m_max.y);
    drop.height = fresh ? static_cast<float>(GetRandom().GetDouble() * m_params.heightMax)
                        : Between(m_params.heightMin, m_params.heightMax);
    // The point was drawn relative to the view; from here on it is a world point, and SpeedAt
    // needs the corner taken off again.
    drop.position += viewMin;
    Aim(drop, SpeedAt(drop.position.y - viewMin.y));
}

void RainEffect::Update(const float& dt)
{
    Pellux::Scene::AABB2 box = m_area;
    box.Translate(Renderer::s_camera.m_worldView.m_min);
    // A camera jump of more than 20 units scatters the drops placed now.
    const bool moved = SquaredDistance(box.m_min, m_lastBox.m_min) > 400.0f ||
                       SquaredDistance(box.m_max, m_lastBox.m_max) > 400.0f;
    // Stored only after the comparison above, which needs the box of the previous update.
    m_lastBox = box;
    for (Drop& drop : m_drops) {
        // A jump by itself moves no drop: those still inside the new box carry on, and only the
        // ones outside it or done splashing are placed again.
        if (drop.splashTimer > m_params.splashDuration || !Inside(box, drop.position)) {
            Place(drop, moved);
        } else if (drop.height > 0.0f) {
            drop.position.x += dt * drop.velocity.x;
            drop.position.y += dt * drop.velocity.y;
            // The last step may take the height below zero; it stays there, and the splash timer
            // starts with the next update.
            drop.height += dt * drop.velocity.z;
        } else {
            drop.splashTimer += dt;
        }
    }
}

void RainEffect::Draw(Zelk::Surface& target)
{
    const Camera& camera = Renderer::s_camera;
    const Pellux::Scene::AABB2& view = camera.m_worldView;
    const int splashFrames = m_params.splashFrames;
    // Whole sequences only: 7 images at 3 frames each give 2 sequences, and the last image is not
    // used.
    const int sequences = splashFrames > 0 ? static_cast<int>(m_splashImages.size()) / splashFrames : 0;
    for (const Drop& drop : m_drops) {
        const Vec2 projected(drop.position.x, drop.position.y + camera.GetHeightOffset(drop.height));
        // The projected point is tested, so a drop high up can show while its ground point is
        // outside the view.
        if (!Inside(view, projected)) continue;
        const Vec2 s = projected - view.m_min;
        // The clamp keeps the image indexes below in range when a ground point lies outside the
        // box, as it can after a camera move.
        const float depth = std::min(1.0f, std::max(0.0f, DepthAt(drop.position.y - view.m_min.y)));

        if (drop.height > 0.0f) {
            Zelk::Surface* image = nullptr;
            if (!m_dropImages.empty()) {
                image = m_dropImages[Nearest((m_dropImages.size() - 1) * depth)].Get();
            }
            if (image) {
                const int w = image->m_width, h = image->m_height;
                if (m_params.angle == 0.0f) {
                    // The drop's point is the bottom centre of the image, whereas a splash is
                    // centred on it.
                    target.Blit(s.x - (w >> 1), s.y - h, image, nullptr);
                } else {
                    Zelk::TriangleEngine::Blit(&target, image, s.x, s.y, m_params.angle, 1.0f, 1.0f,
                                               static_cast<float>(w >> 1), static_cast<float>(h),
                                               Zelk::TriangleEngine::FLIP_NONE, Zelk::Rect{0, 0, w, h});
                }
                continue;
            }
            // A streak back along the screen direction of the fall, longer
            // for nearer drops.
            Vec2 direction(drop.velocity.x, drop.velocity.y + camera.GetHeightOffset(drop.velocity.z));
            const float length = direction.Length();
            // A direction of almost no length would blow up in the division, so it becomes zero
            // and the streak shrinks to a point.
            direction = length > 1.1920929e-7f ? direction / length : Vec2(0.0f, 0.0f);
            const Vec2 end = s - direction * (m_params.streakLength * depth);
            target.DrawLine(s.x, s.y, end.x, end.y, m_params.color);
            continue;
        }

        // A duration of zero counts as a finished splash instead of dividing by zero.
        const float progress = m_params.splashDuration > 0.0f ? drop.splashTimer / m_params.splashDuration : 1.0f;
        Zelk::Surface* image = nullptr;
        if (sequences > 0) {
            const int sequence = Nearest((sequences - 1) * depth);
            // A long time step can carry the timer past the duration: with 4 frames and progress
            // 1.2, 3.6 rounds to 4 and is cut to 3.
            const int frame = std::min(Nearest((splashFrames - 1) * progress), splashFrames - 1);
            image = m_splashImages[sequence * splashFrames + frame].Get();
        }
        if (image) {
            target.Blit(s.x - (image->m_width >> 1), s.y - (image->m_height >> 1), image, nullptr);
        } else {
            // Without a splash image a ring grows from radius 1 to 6 over the splash.
            target.DrawCircle(s.x, s.y, 1.0f + progress * 5.0f, m_params.color);
        }
    }
}

void RainEffect::Start()
{
    if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance()) {
        m_loop = sound->Play(SoundConstants::ID_SFX_RAIN_LOOP, true, true);
    }
}

void RainEffect::Stop()
{
    if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance()) sound->Stop(m_loop);
}

} // namespace Scene
} // namespace Skirmer
