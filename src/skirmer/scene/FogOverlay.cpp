/*
 * Drifts a fixed set of cloud images across an area and draws them over a colour veil with an open
 * spot. Update moves a cloud while its box overlaps the area and hands it to Place once it has
 * left, so layers are recycled instead of created and destroyed. Place chooses the position and
 * derives the velocity from the depth; a fresh placement also draws a new depth and image. Both
 * read the renderer's shared camera, so their results depend on the view it holds at that moment.
 */
#include "skirmer/scene/FogOverlay.h"

#include <cmath>

#include "skirmer/common/AtlasManager.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/scene/SpotVeil.h"
#include "skirmer/sfx/SoundConstants.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {
namespace Scene {

namespace {

// Strict overlap: boxes that only touch do not overlap.
bool Overlaps(const Pellux::Scene::AABB2& a, const Pellux::Scene::AABB2& b)
{
    return a.m_min.x < b.m_max.x && a.m_min.y < b.m_max.y && a.m_max.x > b.m_min.x && a.m_max.y > b.m_min.y;
}

// Left squared to spare the root; Update compares it with 20 * 20 = 400.
float SquaredDistance(const Pellux::Math::Vector2<float>& a, const Pellux::Math::Vector2<float>& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Null for an empty name or when there is no atlas manager; the users of the images check for
// that.
Zelk::SmartPtr<Zelk::Surface> LoadImage(const std::string& name)
{
    AtlasManager* atlases = AtlasManager::Instance();
    if (name.empty() || !atlases) return Zelk::SmartPtr<Zelk::Surface>();
    return atlases->GetSurface(name.c_str());
}

} // namespace

FogOverlay::FogOverlay(const Pellux::Scene::AABB2& area, const Params& params, float gameScale,
                       Zelk::SmartPtr<Zelk::RNG> random)
    : Effect(6), m_params(params), m_area(area)
{
    // The generator has to be ready before SetLayerCount below, because placing clouds draws from
    // it.
    SetRandomOrSeed(random);
    // This scales the overlay's own copy, so GetParams reports the scaled speeds.
    m_params.speedMin *= gameScale;
    m_params.speedMax *= gameScale;
    // The first Update compares against this zero box: an area with a corner more than 20 units
    // from the origin counts as a jump.
    m_lastBox.m_min = m_lastBox.m_max = Vec2(0.0f, 0.0f);
    m_spot = LoadImage(m_params.spotImage);
    // Images that were not found keep their null slot, so a layer's image index matches the order
    // of the names.
    for (const std::string& name : m_params.cloudImages) m_cloudImages.push_back(LoadImage(name));
    m_worldBox = area;
    m_localBox = area;
    // Comes last because Place reads the area, the scaled speeds and the image list.
    SetLayerCount(INITIAL_LAYERS);
}

FogOverlay::FogOverlay(const Pellux::Scene::AABB2& area) : FogOverlay(area, Params()) {}

FogOverlay::~FogOverlay() {}

int FogOverlay::GetImageCount() const
{
    int found = m_spot ? 1 : 0;
    for (const Zelk::SmartPtr<Zelk::Surface>& image : m_cloudImages)
        if (image) ++found;
    return found;
}

// Linear blend of the bounds: a draw of 0.25 between 10 and 30 gives 15.
float FogOverlay::Between(double lo, double hi)
{
    return static_cast<float>(lo + GetRandom().GetDouble() * (hi - lo));
}

void FogOverlay::SetLayerCount(int n)
{
    m_worldBox = m_area;
    // A zero or negative count leaves no clouds; the cast would turn a negative one into a huge
    // size.
    m_layers.assign(n > 0 ? static_cast<size_t>(n) : 0, Layer());
    for (Layer& layer : m_layers) Place(layer, true);
}

void FogOverlay::Reset(const Pellux::Scene::AABB2& area, int n)
{
    m_area = area;
    m_worldBox = area;
    m_layers.resize(n > 0 ? static_cast<size_t>(n) : 0);
    for (Layer& layer : m_layers) Place(layer, true);
}

void FogOverlay::Place(Layer& layer, bool fresh)
{
    const Pellux::Scene::AABB2& view = Renderer::s_camera.m_worldView;
    if (fresh) {
        // Depth and image change only on a fresh placement; a recycled cloud keeps both, and with
        // them its speed and size.
        layer.depth = Between(m_params.depthMin, m_params.depthMax);
        const uint32_t count = static_cast<uint32_t>(m_cloudImages.size());
        // The modulo needs a non-zero count. Without images the index stays 0, which Draw rejects
        // against the empty list.
        layer.image = count ? static_cast<int>(GetRandom().GetInt() % count) : 0;
        const Zelk::Surface* image = count ? m_cloudImages[layer.image].Get() : nullptr;
        // Halving drops the odd pixel: an image 101 wide gives a half of 50 and a box 100 wide.
        const float halfW = image ? static_cast<float>(image->m_width >> 1) : 0.0f;
        const float halfH = image ? static_cast<float>(image->m_height >> 1) : 0.0f;
        // The old centre only carries the new size into the box; its corners are overwritten once
        // the position is known.
        const Vec2 centre = (layer.box.m_min + layer.box.m_max) * 0.5f;
        layer.box.m_min = Vec2(centre.x - halfW, centre.y - halfH);
        layer.box.m_max = Vec2(centre.x + halfW, centre.y + halfH);
    }
    const float width = layer.box.m_max.x - layer.box.m_min.x;
    const float height = layer.box.m_max.y - layer.box.m_min.y;
    // Every top-left corner in this region gives a cloud touching the area.
    const Vec2 regionMin(m_area.m_min.x - width, m_area.m_min.y - height);
    const Vec2 regionMax = m_area.m_max;
    // Stays one unit inside both ends, since a cloud exactly at an end would only touch the area
    // and fail the strict overlap test.
    auto randomX = [&]() { return Between(regionMin.x + 1.0, regionMax.x - 1.0); };

    float x, y;
    if (fresh) {
        x = randomX();
        y = Between(regionMin.y, regionMax.y);
        // The region is relative to the view, so following clouds need the view's corner added to
        // become world positions.
        if (m_params.followCamera) {
            x += view.m_min.x;
            y += view.m_min.y;
        }
    } else if (!m_params.followCamera) {
        // Back in just over the top edge.
        x = randomX();
        // With the area's top at 0 and a cloud 100 high this gives y = -99: one unit shows, enough
        // for the next Update to move the cloud instead of placing it again.
        y = regionMin.y + 1.0f;
    } else {
        // Around the moving view: a cloud that fell behind sideways or
        // vertically wraps to the far side; one still level with the view
        // comes back in over its top.
        x = layer.position.x;
        y = layer.position.y;
        // A wrap shifts by the whole region. For an area 0 to 800 wide and a cloud of 100 the
        // region runs from -100 to 800, so with the view at 0 a cloud at -105 goes to 795. One
        // axis is handled per call; a cloud outside on both waits for a later Update for the
        // second.
        if (x < view.m_min.x + regionMin.x) x += regionMax.x - regionMin.x;
        else if (x > view.m_min.x + regionMax.x) x -= regionMax.x - regionMin.x;
        else if (y < view.m_min.y + regionMin.y) y += regionMax.y - regionMin.y;
        else if (y > view.m_min.y + regionMax.y) y -= regionMax.y - regionMin.y;
        else {
            x = randomX() + view.m_min.x;
            y = view.m_min.y + regionMin.y + 1.0f;
        }
    }
    layer.position = Vec2(x, y);
    layer.box.m_min = Vec2(x, y);
    layer.box.m_max = Vec2(x + width, y + height);

    const float range = m_params.depthMax - m_params.depthMin;
    // Equal depth bounds would divide by zero, so the share is then 0 and the minimum speed
    // applies. Otherwise depth 0.5 of 0 to 1 with speeds 10 to 30 gives 20.
    const float share = range != 0.0f ? (layer.depth - m_params.depthMin) / range : 0.0f;
    const float speed = m_params.speedMin + share * (m_params.speedMax - m_params.speedMin);
    layer.inverseSpeed = speed != 0.0f ? 1.0f / speed : 0.0f;
    // With y growing downwards, angle 0 falls straight down; angle 0.2 at speed 10 gives about
    // (-1.99, 9.80) per second.
    layer.velocity = Vec2(-std::sin(m_params.angle), std::cos(m_params.angle)) * speed;
}

void FogOverlay::Update(const float& dt)
{
    Pellux::Scene::AABB2 box = m_area;
    if (m_params.followCamera) box.Translate(Renderer::s_camera.m_worldView.m_min);
    // A camera jump of more than 20 units scatters the clouds placed now.
    const bool moved = SquaredDistance(box.m_min, m_lastBox.m_min) > 400.0f ||
                       SquaredDistance(box.m_max, m_lastBox.m_max) > 400.0f;
    m_lastBox = box;
    for (Layer& layer : m_layers) {
        // The test precedes the move, so a cloud that drifts out in this step is placed again in
        // the next Update. Position and box take the same step to stay aligned.
        if (Overlaps(layer.box, box)) {
            const Vec2 step = layer.velocity * dt;
            layer.position += step;
            layer.box.m_min += step;
            layer.box.m_max += step;
        } else {
            Place(layer, moved);
        }
    }
}

void FogOverlay::Draw(Zelk::Surface& target)
{
    const Camera& camera = Renderer::s_camera;
    const Vec2 viewMin = camera.m_worldView.m_min;
    // The veil goes first so that the clouds lie over it; its centre and extent are converted to
    // view coordinates.
    SpotVeil::Draw(target, m_spot.Get(), camera.m_position - viewMin, camera.m_worldView.m_max - viewMin,
                   m_params.color);
    for (const Layer& layer : m_layers) {
        if (layer.image < 0 || static_cast<size_t>(layer.image) >= m_cloudImages.size()) continue;
        Zelk::Surface* image = m_cloudImages[layer.image].Get();
        if (!image) continue;
        const Vec2 p = m_params.followCamera ? layer.position - viewMin : layer.position;
        target.Blit(p.x, p.y, image, nullptr);
    }
}

void FogOverlay::Start()
{
    if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance()) {
        // The handle is kept because Stop ends the loop through it.
        m_loop = sound->Play(SoundConstants::ID_SFX_RAIN_LOOP, true, true);
    }
}

void FogOverlay::Stop()
{
    if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance()) sound->Stop(m_loop);
}

} // namespace Scene
} // namespace Skirmer
