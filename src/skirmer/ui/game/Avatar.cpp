/*
 * Draws a world entity's own animation object inside a widget, so the world and the interface
 * share one animation state. The constructor stores the name and measures the idle pose once;
 * Render looks the entity up again by name on each call, so no pointer to it is kept between
 * frames. Both save what they change on the animation, turn it to the viewer, use its bounding box
 * and put the saved values back. DefaultBridge covers that borrowed stretch.
 */
#include "skirmer/ui/game/Avatar.h"

#include "anime_studio/AnimeBridge.h"
#include "anime_studio/Animation.h"
#include "skirmer/common/AnimConstants.h"
#include "skirmer/scene/SkeletonAnimDirected.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/Entity.h"

namespace Skirmer {
namespace Ui {

namespace {

// Facing toward the viewer.
const int FACING_VIEWER = Scene::SkeletonAnimDirected::DOWN;

// Installs the default drawing bridge while it lives and puts a custom one
// back afterwards.
class DefaultBridge {
public:
    // ResetApi's result is kept as the bridge to put back; null means there is nothing to restore.
    DefaultBridge() : m_custom(AnimeStudio::AnimeBridge::ResetApi()) {}
    ~DefaultBridge()
    {
        if (m_custom) AnimeStudio::AnimeBridge::SetApi(m_custom);
    }
    // A copy would put the custom bridge back a second time, possibly in the middle of another
    // scope.
    DefaultBridge(const DefaultBridge&) = delete;
    DefaultBridge& operator=(const DefaultBridge&) = delete;

private:
    AnimeStudio::AnimeBridge::AbstractApi* m_custom;
};

} // namespace

Avatar::Avatar(const char* entityName) : m_entityName(entityName ? entityName : "") { Measure(); }

Scene::SkeletonAnimDirected* Avatar::FindAnimation() const
{
    World::WorldMap* world = World::WorldMap::Instance();
    World::Entity* entity = world ? world->GetEntityByName(m_entityName) : nullptr;
    Scene::SkeletonAnimDirected* anim =
        entity ? dynamic_cast<Scene::SkeletonAnimDirected*>(entity->GetRenderObject()) : nullptr;
    // Callers use GetCurrent() and its GetAnimation() unchecked, so both are tested here.
    if (!anim || !anim->GetCurrent() || !anim->GetCurrent()->GetAnimation()) return nullptr;
    return anim;
}

void Avatar::Measure()
{
    Scene::SkeletonAnimDirected* anim = FindAnimation();
    if (!anim) return;
    // Read everything to be restored before the first change below; afterwards the animation
    // describes the idle pose instead.
    const uint32_t hash = anim->GetCurrent()->GetCurrentHash();
    const bool loop = anim->GetCurrent()->GetAnimation()->m_loop;
    const float progress = anim->GetProgress();
    const int facing = anim->GetDirection();
    {
        DefaultBridge bridge;
        anim->SetDirection(FACING_VIEWER, false);
        anim->PlayAnimation(AnimConstants::GAME_PLAYER_ANIM_ID_IDLE_0, false);
        anim->SetProgress(0.0f);
        // A zero time step applies the new pose without advancing it, so the box read next belongs
        // to frame zero of the idle.
        anim->Update(0.0f);
        const Pellux::Scene::AABB2* box = anim->GetLocalBoundingArea();
        // Halving, truncating and doubling gives an even size: a box 51 wide becomes 2 * 25 = 50.
        // Render's m_width / 2 then loses nothing.
        SetSize(ZelkExt::UISize(2 * static_cast<int>((box->m_max.x - box->m_min.x) / 2.0f),
                                2 * static_cast<int>((box->m_max.y - box->m_min.y) / 2.0f)));
        // Back to what the world was playing.
        anim->PlayAnimationByHash(hash, loop);
        anim->SetDirection(facing, false);
        anim->SetProgress(progress);
        anim->Update(0.0f);
    }
}

void Avatar::Render(Zelk::Surface* target)
{
    if (!target || !m_visible) return;
    Scene::SkeletonAnimDirected* anim = FindAnimation();
    // Measure runs only from the constructor, so an avatar built before its entity was ready stays
    // 0 x 0 and is skipped here unless it is given a size.
    if (!anim || m_width <= 0 || m_height <= 0) return;
    const int facing = anim->GetDirection();
    DefaultBridge bridge;
    // The viewer's facing takes over the playing animation at the same
    // moment of its cycle.
    anim->SetDirection(FACING_VIEWER, true);
    anim->Update(0.0f);
    const Pellux::Scene::AABB2* box = anim->GetLocalBoundingArea();
    const ZelkExt::UIPoint corner = GetScreenOrigin();
    // Puts the box's centre, not the entity's origin, on the widget's centre. With corner.x 100,
    // width 50 and a box from -10 to 40, x is 125 - 15 = 110.
    const Scene::SkeletonAnimDirected::Vec2 position(
        static_cast<float>(corner.x + m_width / 2) - (box->m_min.x + box->m_max.x) / 2.0f,
        static_cast<float>(corner.y + m_height / 2) - (box->m_min.y + box->m_max.y) / 2.0f);
    anim->RenderAt(*target, position);
    anim->SetDirection(facing, false);
}

} // namespace Ui
} // namespace Skirmer
