#pragma once
// An area trigger. Every poll interval it asks the world map which moving
// shapes overlap its area and tells its observers: at every poll while
// something is inside, and once more with an empty list when the area has
// just become empty (the leave notice).
#include <memory>
#include <vector>

#include "pellux/patterns/EventDispatcher.h"
#include "pellux/scene/BoundingArea2.h"
#include "skirmer/world/objects/UpdateObject.h"

namespace Skirmer {
namespace Scene {
class CollisionObject;
}

namespace World {

class Sensor;

struct SensorEvent {
    // The world map's shared query result, valid only during the dispatch.
    const std::vector<Scene::CollisionObject*>* m_found;
    Sensor* m_sensor;
};

class Sensor : public UpdateObject, public Pellux::Patterns::EventDispatcher<SensorEvent> {
public:
    class Observer : public Pellux::Patterns::EventHandler<SensorEvent> {
    public:
        bool OnEvent(const SensorEvent& event) override { return OnSensorEvent(event); }
        virtual bool OnSensorEvent(const SensorEvent&) { return true; }
    };

    static constexpr float DEFAULT_POLL_INTERVAL = 0.2f;

    // Takes ownership of the area; the first poll comes after a random part
    // of the poll interval, so sensors made together poll apart.
    explicit Sensor(Pellux::Scene::BoundingArea2* area);
    ~Sensor() override;
    Sensor(const Sensor&) = delete;
    Sensor& operator=(const Sensor&) = delete;

    void Update(float dt) override;
    // Sends one event to every observer, in order; the answers are ignored.
    virtual void Dispatch(const std::vector<Scene::CollisionObject*>& found);

    // The timer becomes a random part of the poll interval.
    void RandomizePhase();
    // Observers are not owned.
    void AddObserver(Observer* observer) { AddHandler(observer); }
    // Appends an observer that the sensor deletes with itself.
    void AdoptObserver(Observer* observer)
    {
        m_owned.emplace_back(observer);
        AddHandler(observer);
    }

    const Pellux::Scene::BoundingArea2* GetArea() const { return m_area; }
    float GetTimer() const { return m_timer; }
    bool IsOccupied() const { return m_occupied; }

    // Restarts the sensors' shared random sequence (tests).
    static void SeedRandom(unsigned seed);

    float m_pollInterval = DEFAULT_POLL_INTERVAL;
    // While false the sensor neither polls nor counts down.
    bool m_active = true;

private:
    void Poll();

    Pellux::Scene::BoundingArea2* m_area; // owned
    std::vector<std::unique_ptr<Observer>> m_owned;
    float m_timer;
    bool m_occupied = false;
};

} // namespace World
} // namespace Skirmer
