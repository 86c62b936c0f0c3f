/*
 * Moves a fixed set of birds in straight lines and places each one again when its box no longer
 * overlaps the area. Spawn does both the first placement, which also creates the figure, and the
 * later re-entries, which reuse it. Update moves position and box by the same step and records
 * visibility in the figure's flags, and Draw goes by those flags alone. Placement, speed and call
 * times come from one generator, so adding, dropping or reordering draws changes the outcome for a
 * given seed.
 */
#include "skirmer/scene/BirdsEffect.h"

#include <cmath>

#include "skirmer/common/AnimConstants.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/sfx/SoundManager.h"
#include "zelk/application/doruvori/DoruvoriTime.h"

namespace Skirmer {
namespace Scene {

namespace {

// The birds' images; the figures load it themselves so they draw (and have
// an extent) without a level atlas that holds them.
const char* const BIRDS_ATLAS = "game/effects/birds_atlas.xml@linear";

// Strict overlap: boxes that only touch do not overlap.
bool Overlaps(const Pellux::Scene::AABB2& a, const Pellux::Scene::AABB2& b)
{
    return a.m_min.x < b.m_max.x && a.m_min.y < b.m_max.y && a.m_max.x > b.m_min.x && a.m_max.y > b.m_min.y;
}

float HalfWidth(const Pellux::Scene::AABB2& box) { return (box.m_max.x - box.m_min.x) * 0.5f; }
float HalfHeight(const Pellux::Scene::AABB2& box) { return (box.m_max.y - box.m_min.y) * 0.5f; }

} // namespace

BirdsEffect::BirdsEffect(const Pellux::Scene::AABB2& area, int count, const Vec2& gameScale,
                         Zelk::SmartPtr<Zelk::RNG> random)
    : Effect(6), m_area(area), m_birdCount(count)
{
    m_worldBox = area;
    // Both bounds are 0, so each bird's height is 0 and the camera offset in Spawn is not applied.
    m_heightMin = 0.0f * gameScale.x;
    m_heightMax = 0.0f * gameScale.x;
    m_speedXMin = 100.0f * gameScale.x;
    m_speedXMax = 120.0f * gameScale.x;
    m_speedYMin = 110.0f * gameScale.y;
    m_speedYMax = 150.0f * gameScale.y;
    // Must come before the loop below, since Spawn draws from this generator.
    SetRandomOrSeed(random);
    // One scratch record places every bird, so each one after the first
    // starts from the box its predecessor left in it.
    Bird scratch;
    scratch.box.m_min = scratch.box.m_max = Vec2(0.0f, 0.0f);
    m_birds.reserve(count > 0 ? count : 0);
    for (int i = 0; i < count; ++i) {
        // The copy pushed in the previous round now owns that figure; Spawn creates a new one for
        // this bird.
        scratch.animation = nullptr;
        Spawn(scratch, true);
        m_birds.push_back(scratch);
    }
}

BirdsEffect::~BirdsEffect()
{
    // Bird has no destructor of its own, so copying records shares the pointer and the figures are
    // freed just here.
    for (Bird& bird : m_birds) delete bird.animation;
}

// Maps one draw linearly onto the range: for 5 to 10, a draw of 0.25 gives 6.25. Equal bounds
// still use up a draw.
float BirdsEffect::Between(float lo, float hi)
{
    return static_cast<float>(lo + GetRandom().GetDouble() * (static_cast<double>(hi) - lo));
}

void BirdsEffect::Spawn(Bird& bird, bool firstPlacement)
{
    const float minX = m_area.m_min.x, minY = m_area.m_min.y;
    const float maxX = m_area.m_max.x, maxY = m_area.m_max.y;
    const float midY = minY + (maxY - minY) * 0.5f;

    bird.height = Between(m_heightMin, m_heightMax);
    bird.callTimer = Between(m_callMin, m_callMax);
    if (firstPlacement) {
        // The remainder is 0 or 1 and picks the figure file. It is drawn at first placement only,
        // so a bird keeps its figure and its sideways direction for life.
        bird.kind = static_cast<int>(GetRandom().GetInt() % static_cast<uint32_t>(m_kindCount));
        bird.animation = new SkeletonAnim(Vec2(0.0f, 0.0f), 0, false);
        bird.animation->Load(AnimConstants::GAME_EFFECT_BIRD_FILES[bird.kind], BIRDS_ATLAS);
        bird.animation->PrepareAnimation(AnimConstants::GAME_EFFECT_BIRD_ANIM_ID_FLY);
        bird.animation->PlayAnimation(AnimConstants::GAME_EFFECT_BIRD_ANIM_ID_FLY, true);
        // A random start in the fly cycle keeps the birds from flapping in step.
        bird.animation->SetProgress(static_cast<float>(GetRandom().GetDouble()));
        // The box still holds what the scratch record had before: zero size for the first bird,
        // the predecessor's size for later ones. Only the size matters here, so the predecessor's
        // position does no harm.
        const float halfW = HalfWidth(bird.box), halfH = HalfHeight(bird.box);
        bird.position.x = Between(minX, maxX + 1.0f - halfW);
        bird.position.y = Between(minY, maxY - halfH);
    }

    // The figure's extent doubled about its centre.
    const Pellux::Scene::AABB2& figure = *bird.animation->GetBoundingArea();
    // Adding the full size on both sides of the centre doubles the box: a figure from -10 to 10
    // has centre 0 and size 20, which gives -20 to 20. The box is still relative to the figure's
    // origin until the Translate at the end.
    const Vec2 centre = (figure.m_min + figure.m_max) * 0.5f;
    const Vec2 size = figure.m_max - figure.m_min;
    bird.box.m_min = centre - size;
    bird.box.m_max = centre + size;

    bird.velocity.x = Between(m_speedXMin, m_speedXMax);
    if (bird.kind == 0) bird.velocity.x = -bird.velocity.x;
    // Negative because y grows downward, so each bird climbs the screen.
    bird.velocity.y = -Between(m_speedYMin, m_speedYMax);

    if (!firstPlacement) {
        const float halfW = HalfWidth(bird.box), halfH = HalfHeight(bird.box);
        // The faster axis decides the entry edge. At scale 1 the sideways speed is 100 to 120 and
        // the climb 110 to 150, so a bird at 115 and 112 enters from a side, while one at 105 and
        // 130 enters from below.
        if (std::fabs(bird.velocity.x) > std::fabs(bird.velocity.y)) {
            // In from the side it flies away from, in the lower half.
            bird.position.x = bird.velocity.x > 0.0f ? minX + 1.0f - halfW : maxX - 1.0f;
            bird.position.y = Between(midY, maxY - halfH);
        } else {
            // In from below.
            bird.position.x = Between(minX, maxX + 1.0f - halfW);
            // For a figure centred on its origin the top of the box lands at maxY - 1, one unit
            // inside the area. Without that unit the strict overlap test would fail and the next
            // update would place the bird again.
            bird.position.y = maxY - 1.0f + halfH;
        }
    }

    if (bird.height != 0.0f) {
        Director* director = Director::Instance();
        const Camera* camera = director ? director->GetCurrentCamera() : nullptr;
        if (camera) bird.position.y += camera->GetHeightOffset(bird.height);
    }
    // Must stay last: it turns the relative box into a world box, and the position has to be final
    // by then.
    bird.box.Translate(bird.position);
}

void BirdsEffect::Update(const float& dt)
{
    const Pellux::Scene::AABB2& view = Renderer::s_camera.m_worldView;
    for (Bird& bird : m_birds) {
        if (!Overlaps(bird.box, m_area)) {
            // Re-entered this frame; the move starts on the next update.
            Spawn(bird, false);
            continue;
        }
        const Vec2 step = bird.velocity * dt;
        bird.position += step;
        bird.box.Translate(step);

        // Tested after the move, so the flags that Draw reads match the position it draws at.
        if (!Overlaps(bird.box, view)) {
            // Off screen: neither animated nor heard.
            bird.animation->m_flags |= RenderObject::CULLED;
            continue;
        }
        bird.animation->m_flags = (bird.animation->m_flags | RenderObject::IN_VIEW) & ~RenderObject::CULLED;
        bird.animation->Update(dt);
        // Reached only for birds in view, so the countdown pauses off screen and resumes where it
        // stopped.
        if (bird.callTimer > 0.0f) {
            bird.callTimer -= dt;
            if (bird.callTimer <= 0.0f) {
                // A fresh wait of 5 to 10 seconds; the time by which the old one overran is
                // dropped.
                bird.callTimer = Between(m_callMin, m_callMax);
                ++m_calls;
                if (Sfx::SoundManager* sound = Sfx::SoundManager::Instance()) {
                    sound->Play(SoundConstants::ID_SFX_SEAGULL, false, true);
                }
            }
        }
    }
}

void BirdsEffect::Draw(Zelk::Surface& target)
{
    for (Bird& bird : m_birds) {
        if (bird.animation->m_flags & RenderObject::CULLED) continue;
        bird.animation->RenderAt(target, bird.position);
    }
}

} // namespace Scene
} // namespace Skirmer
