#pragma once
// The bosses' makers, registered with the monster kinds.
namespace Skirmer {
namespace World {

void RegisterBossKinds();

} // namespace World
} // namespace Skirmer
