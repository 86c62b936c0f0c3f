#pragma once
// Points from the middle of the screen toward the nearest target of one
// kind while that target is off screen: an arrow at the screen border, 10
// pixels in from the edge, and a slowly pulsing icon just inside it. Plain
// objects, not widgets: the play screen updates and draws them over the
// world every frame.
#include <vector>

#include "zelk/base/RefCounter.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {
namespace World {
class Entity;
}

namespace Ui {

class EntityIndicator {
public:
    // Both images through the atlas manager.
    EntityIndicator(const char* iconName, const char* arrowName);
    virtual ~EntityIndicator() {}

    // A change resets the pulse and forgets the target.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    virtual void Reset();
    // Finds the nearest target to the world's player and pulses the icon.
    virtual void Update(const float& dt);
    // Draws while the target is culled from the camera's view.
    virtual void Render(Zelk::Surface& target);
    virtual const std::vector<World::Entity*>& GetTargets() = 0;

    World::Entity* GetTarget() const { return m_target; }
    float GetAngle() const { return m_angle; }
    float GetIconScale() const { return m_iconScale; }

private:
    bool m_enabled;
    Zelk::SmartPtr<Zelk::Surface> m_icon;
    Zelk::SmartPtr<Zelk::Surface> m_arrow;
    float m_angle;
    World::Entity* m_target;
    float m_iconScale;
    bool m_growing;
};

// The nearest living common monster, with a skull.
class EnemyIndicator : public EntityIndicator {
public:
    EnemyIndicator();
    const std::vector<World::Entity*>& GetTargets() override;
};

// The nearest chest or destructible, with a treasure icon.
class DestructibleIndicator : public EntityIndicator {
public:
    DestructibleIndicator();
    const std::vector<World::Entity*>& GetTargets() override;
};

} // namespace Ui
} // namespace Skirmer
