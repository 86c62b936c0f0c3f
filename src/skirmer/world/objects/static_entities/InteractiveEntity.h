#pragma once
// Something the player uses by standing next to it. Walking into its trigger
// announces it (game event 35 with its name; the play screen shows its pad
// images) and turns it solid; walking out of the leave area, 1.2 times the
// trigger, announces it again (event 37) and re-arms the trigger. Pressing
// the pad button calls Interact.
#include <string>

#include "skirmer/world/objects/active_entities/ActiveEntity.h"
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/surface/Surface.h"

namespace Pellux {
namespace Scene {
class BoundingArea2;
}
} // namespace Pellux

namespace Skirmer {
namespace World {

class InteractiveEntity : public ActiveEntity {
public:
    static const float LEAVE_SCALE;

    // Both shapes are local (relative to the position) and copied.
    InteractiveEntity(const Vec2& position, const Pellux::Scene::BoundingArea2& interactionShape,
                      const Pellux::Scene::BoundingArea2& bodyShape, const std::string& name, const char* padButton,
                      const char* padBackground);
    ~InteractiveEntity() override;

    Scene::CollisionObject* GetCollisionObject() override { return m_collision; }
    void Update(float dt) override;
    virtual void OnPlayerReached();
    virtual void Interact() = 0;
    virtual void OnPlayerLeft();

    // Off: a solid body without announcements; on: the trigger again. No
    // event is sent either way.
    void SetInteractionEnabled(bool enabled);
    bool IsInteractionEnabled() const { return m_interactionEnabled; }
    bool IsArmed() const;
    const std::string& GetName() const { return m_name; }
    const Pellux::Scene::BoundingArea2& GetLeaveArea() const { return *m_leaveArea; }
    Zelk::SmartPtr<Zelk::Surface> GetPadButtonImage() const { return m_padButton; }
    Zelk::SmartPtr<Zelk::Surface> GetPadBackgroundImage() const { return m_padBackground; }

    static void OnContact(Scene::CollisionObject* other, Scene::CollisionObject* own);

private:
    void Arm();
    void MakeSolid();

    Scene::CollisionObject* m_collision = nullptr;
    Pellux::Scene::BoundingArea2* m_bodyShape = nullptr;
    Pellux::Scene::BoundingArea2* m_interactionShape = nullptr;
    Pellux::Scene::BoundingArea2* m_leaveArea = nullptr;
    std::string m_name;
    Zelk::SmartPtr<Zelk::Surface> m_padButton;
    Zelk::SmartPtr<Zelk::Surface> m_padBackground;
    bool m_interactionEnabled = true;
};

} // namespace World
} // namespace Skirmer
