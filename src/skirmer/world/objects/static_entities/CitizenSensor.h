#pragma once
// An area that turns a tap on the screen into a visit to a named citizen
// (an entity of another kind by that name is left alone). It listens to
// touches from construction until destruction, except while the world is
// paused (the play screen is covered).
#include <string>

#include "pellux/scene/BoundingArea2.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/world/objects/UpdateObject.h"

namespace Skirmer {
namespace World {

class CitizenSensor : public UpdateObject, public Io::TouchEventHandler {
public:
    // Takes ownership of the area (world units) and starts listening.
    CitizenSensor(Pellux::Scene::BoundingArea2* area, const std::string& citizenName);
    ~CitizenSensor() override;
    CitizenSensor(const CitizenSensor&) = delete;
    CitizenSensor& operator=(const CitizenSensor&) = delete;

    void Update(float) override {}
    void OnPause() override;
    void OnResume() override;
    // A press inside the area's screen box (edges included) visits the
    // citizen, when an entity carries its name. Every press is consumed;
    // moves and releases are not.
    bool OnEvent(const Io::TouchEvent& event) override;

    const std::string& GetCitizenName() const { return m_name; }
    const Pellux::Scene::BoundingArea2* GetArea() const { return m_area; }

private:
    Pellux::Scene::BoundingArea2* m_area; // owned
    std::string m_name;
    bool m_listening = true;
};

} // namespace World
} // namespace Skirmer
