#pragma once
// Joins the prop creators to the classes they build: the townsfolk (the old
// hag walks, the others stand), the statue, pots, crows, critters and snakes,
// and the level's chest. Until this runs the creators build nothing.
namespace Skirmer {
namespace World {

// Sets every prop creator's maker; safe to call more than once.
void RegisterPropKinds();

} // namespace World
} // namespace Skirmer
