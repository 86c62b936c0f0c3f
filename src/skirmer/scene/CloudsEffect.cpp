/*
 * Drifts a set of clouds, each a cloud image and a shadow image that move by the same step. Seed
 * gives a cloud its speed, image pair, height and place, both when the count is set and when the
 * cloud has left the area. The four sprite pairs are shared by the clouds, which hold a slot index
 * and their own positions and boxes, so Draw can show one sprite at many places.
 */
#include "skirmer/scene/CloudsEffect.h"

#include <string>

#include "skirmer/scene/Director.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/scene/StaticObject.h"
#include "zelk/application/doruvori/DoruvoriTime.h"

namespace Skirmer {
namespace Scene {

namespace {

const char* const CLOUD_IMAGES[CloudsEffect::SLOT_COUNT] = {
    "clouds_atlas/cloud_01.png@linear",
    "clouds_atlas/cloud_02.png@linear",
    "clouds_atlas/cloud_03.png@linear",
    "clouds_atlas/cloud_04.png@linear",
};
// In the same order as CLOUD_IMAGES: the constructor uses one index for both tables, so an entry
// added or moved in one must be changed in the other.
const char* const SHADOW_IMAGES[CloudsEffect::SLOT_COUNT] = {
    "clouds_atlas/cloud_sh_01.png@linear",
    "clouds_atlas/cloud_sh_02.png@linear",
    "clouds_atlas/cloud_sh_03.png@linear",
    "clouds_atlas/cloud_sh_04.png@linear",
};

// Strict overlap: boxes that only touch do not overlap.
bool Overlaps(const Pellux::Scene::AABB2& a, const Pellux::Scene::AABB2& b)
{
    return a.m_min.x < b.m_max.x && a.m_min.y < b.m_max.y && a.m_max.x > b.m_min.x && a.m_max.y > b.m_min.y;
}

// The camera that projects a cloud's height: the director's current one,
// else the renderer's.
const Camera& HeightCamera()
{
    Director* director = Director::Instance();
    const Camera* camera = director ? director->GetCurrentCamera() : nullptr;
    return camera ? *camera : Renderer::s_camera;
}

} // namespace

CloudsEffect::CloudsEffect(const Pellux::Scene::AABB2& area, int count, const Vec2& gameScale,
                           Zelk::SmartPtr<Zelk::RNG> random)
    : Effect(6), m_area(area)
{
    m_heightMin = 300.0f * gameScale.x;
    m_heightMax = 500.0f * gameScale.x;
    m_speedXMin = 4.0f * gameScale.x;
    m_speedXMax = 10.0f * gameScale.x;
    m_speedYMin = 2.0f * gameScale.y;
    m_speedYMax = 6.0f * gameScale.y;
    SetRandomOrSeed(random);
    // Slots may repeat an image; that pair then shows more often.
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const uint32_t k = GetRandom().GetInt() % SLOT_COUNT;
        m_cloudSprites[i] = new Sprite(CLOUD_IMAGES[k], Vec2(0.0f, 0.0f));
        m_shadowSprites[i] = new Sprite(SHADOW_IMAGES[k], Vec2(0.0f, 0.0f));
    }
    // Must follow the speed and height limits, the generator and the sprites, since seeding reads
    // them all.
    SetCloudCount(area, count);
}

CloudsEffect::~CloudsEffect()
{
    for (int i = 0; i < SLOT_COUNT; ++i) {
        delete m_cloudSprites[i];
        delete m_shadowSprites[i];
    }
}

float CloudsEffect::Between(float lo, float hi)
{
    return static_cast<float>(lo + GetRandom().GetDouble() * (static_cast<double>(hi) - lo));
}

float CloudsEffect::SignedBetween(float lo, float hi)
{
    const float speed = Between(lo, hi);
    // Uses a second draw for the sign: 0.3 gives -0.4 and so a negative speed, 0.7 gives 0.4 and a
    // positive one.
    return 2.0 * GetRandom().GetDouble() - 1.0 < 0.0 ? -speed : speed;
}

void CloudsEffect::SetCloudCount(const Pellux::Scene::AABB2& area, int count)
{
    m_area.m_min = area.m_min;
    m_area.m_max = area.m_max;
    m_worldBox.m_min = area.m_min;
    m_worldBox.m_max = area.m_max;
    m_cloudCount = count;
    // A negative count gives an empty list, while m_cloudCount keeps the number as passed.
    m_clouds.resize(count > 0 ? static_cast<size_t>(count) : 0);
    for (Cloud& cloud : m_clouds) Seed(cloud, true);
}

void CloudsEffect::Seed(Cloud& cloud, bool firstPlacement)
{
    const float minX = m_area.m_min.x, minY = m_area.m_min.y;
    const float maxX = m_area.m_max.x, maxY = m_area.m_max.y;

    const float sx = SignedBetween(m_speedXMin, m_speedXMax);
    const float sy = SignedBetween(m_speedYMin, m_speedYMax);
    // Doubled, so at scale 1 a cloud drifts 8 to 20 units per second sideways and 4 to 12 up or
    // down.
    cloud.velocity = Vec2(2.0f * sx, 2.0f * sy);

    cloud.slot = static_cast<int>(GetRandom().GetInt() % static_cast<uint32_t>(m_slotCount));
    // Copies of the sprites' boxes, which were created at the origin. They act as relative boxes
    // until the two Translate calls at the end, and a reseeded cloud starts from clean copies
    // instead of its old world boxes.
    cloud.cloudBox = *m_cloudSprites[cloud.slot]->GetBoundingArea();
    cloud.shadowBox = *m_shadowSprites[cloud.slot]->GetBoundingArea();
    cloud.height = Between(m_heightMin, m_heightMax);

    const float halfW = (cloud.cloudBox.m_max.x - cloud.cloudBox.m_min.x) * 0.5f;
    const float halfH = (cloud.cloudBox.m_max.y - cloud.cloudBox.m_min.y) * 0.5f;
    float x;
    if (firstPlacement) {
        x = Between(minX, maxX + 1.0f - halfW);
    } else {
        // In from the side it drifts away from.
        x = cloud.velocity.x > 0.0f ? minX + 1.0f - halfW : maxX - 1.0f;
    }
    const float y = Between(minY, maxY - halfH);

    cloud.shadowPosition = Vec2(x, y);
    // At 45 degrees a height of 400 puts the cloud about 283 units above its shadow. The offset is
    // worked out only here, so a later change of camera angle does not show until the cloud is
    // seeded again.
    cloud.cloudPosition = Vec2(x, y + HeightCamera().GetHeightOffset(cloud.height));
    cloud.cloudBox.Translate(cloud.cloudPosition);
    cloud.shadowBox.Translate(cloud.shadowPosition);
}

void CloudsEffect::Update(const float& dt)
{
    for (Cloud& cloud : m_clouds) {
        // Both must be out, because the cloud can be past the top edge while its shadow is still
        // inside the area.
        if (!Overlaps(cloud.cloudBox, m_area) && !Overlaps(cloud.shadowBox, m_area)) {
            // Placed again this frame; the drift starts on the next update.
            Seed(cloud, false);
            continue;
        }
        const Vec2 step = cloud.velocity * dt;
        cloud.cloudPosition += step;
        cloud.shadowPosition += step;
        cloud.cloudBox.Translate(step);
        cloud.shadowBox.Translate(step);
    }
}

void CloudsEffect::Draw(Zelk::Surface& target)
{
    const Pellux::Scene::AABB2& view = Renderer::s_camera.m_worldView;
    for (const Cloud& cloud : m_clouds) {
        // Shadows get a pass of their own so that no shadow falls on top of a neighbouring cloud.
        if (Overlaps(cloud.shadowBox, view)) m_shadowSprites[cloud.slot]->DrawAt(target, cloud.shadowPosition);
    }
    for (const Cloud& cloud : m_clouds) {
        // Tested apart from the shadow, since either can be on screen without the other.
        if (Overlaps(cloud.cloudBox, view)) m_cloudSprites[cloud.slot]->DrawAt(target, cloud.cloudPosition);
    }
}

} // namespace Scene
} // namespace Skirmer
