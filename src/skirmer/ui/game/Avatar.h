#pragma once
// Shows a character of the running level inside the interface: the named
// world entity's skeletal animation as the world poses it, turned toward the
// viewer and centred in the widget. It borrows the entity's animation for
// each draw and leaves it as it found it.
#include <string>

#include "zelk_ext/ui/UIComponent.h"

namespace Skirmer {
namespace Scene {
class SkeletonAnimDirected;
}

namespace Ui {

class Avatar : public ZelkExt::UIComponent {
public:
    // Sized from the entity's idle pose facing the viewer; an entity that is
    // missing or has no loaded directed animation gives 0 x 0.
    explicit Avatar(const char* entityName);

    void Reserved() override {}
    // Draws nothing while the entity or its animation is missing.
    void Render(Zelk::Surface* target) override;
    // The world updates the animation.
    void Update(float) override {}

private:
    Scene::SkeletonAnimDirected* FindAnimation() const;
    void Measure();

    std::string m_entityName;
};

} // namespace Ui
} // namespace Skirmer
