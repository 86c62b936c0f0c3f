/*
 * Sets up a citizen that rests in its idle animation: the constructor prepares idle and talk and
 * starts idle, which is also the default animation it reports.
 */
#include "skirmer/world/objects/active_entities/StandingCitizen.h"

#include "skirmer/common/AnimConstants.h"
#include "skirmer/scene/SkeletonAnimDirected.h"

namespace Skirmer {
namespace World {

StandingCitizen::StandingCitizen(Kind kind, const Vec2& position, float radius, const char* const files[4],
                                 const char* atlas)
    : Citizen(kind, position, radius, files, atlas)
{
    SetAutomaticFacing(false);
    // Built while the level loads, not at the first conversation.
    if (Scene::SkeletonAnimDirected* skeleton = GetSkeleton()) {
        // Without a skeleton the preparation is skipped, but idle is still requested below.
        skeleton->PrepareAnimation(AnimConstants::GAME_CITIZEN_ANIM_ID_IDLE_0);
        skeleton->PrepareAnimation(AnimConstants::GAME_CITIZEN_ANIM_ID_TALK_0);
    }
    PlayAnimation(AnimConstants::GAME_CITIZEN_ANIM_ID_IDLE_0, true);
}

// Must name the animation the constructor starts, so that start and default agree.
const char* StandingCitizen::GetDefaultAnimationId() const
{
    return AnimConstants::GAME_CITIZEN_ANIM_ID_IDLE_0;
}

} // namespace World
} // namespace Skirmer
