#pragma once
// A skeletal animation that shows a light (a fireplace's glow, a lit shop
// window). All lights are switched together: the daylight manager turns
// them on at night. A light that is off carries the hidden flag, which the
// render queue skips; it is updated only while on, in view and animated.
//
// The list and the switch have no lock: lights are created on the level
// loader thread while the main thread only shows the loading screen, and
// switched on the main thread, never while a level loads.
#include <list>

#include "skirmer/scene/SkeletonAnim.h"

namespace Skirmer {
namespace Scene {

class LightObject : public SkeletonAnim {
public:
    // Loads the file and plays its "idle" marker in a loop (the whole file
    // when it has none); hidden unless lights are on; joins the list.
    LightObject(const char* anmPath, const char* atlasPath, const Vec2& position, uint32_t layer, bool depthSorted);
    // Leaves the list.
    ~LightObject() override;

    // Switches every light, and those created later, on or off.
    static void SetLightsEnabled(bool on);

    // Advances only while lights are on, the light is not culled and its
    // animation spans more than one frame.
    void Update(float dt) override;

    bool IsAnimated() const { return m_animated; }

    static bool s_lightsEnabled;
    static std::list<LightObject*> s_lights; // every live light, in creation order

private:
    bool m_animated = false;
};

} // namespace Scene
} // namespace Skirmer
