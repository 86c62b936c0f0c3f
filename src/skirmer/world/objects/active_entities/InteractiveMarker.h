#pragma once
// A marker the player can tap (a citizen's talk bubble, the statue's glow):
// a press inside its visual goes to its observer. It listens to touches only
// while touch is enabled and the world is not paused.
//
// Built into the game library with the input dispatchers it listens to.
#include "skirmer/io/EventHandlers.h"
#include "skirmer/world/objects/active_entities/Marker.h"

namespace Skirmer {
namespace World {

class InteractiveMarker : public Marker, public Io::TouchEventHandler {
public:
    class Observer {
    public:
        virtual ~Observer() {}
        virtual void OnAttached() {}
        // The press point in screen pixels.
        virtual void OnMarkerTouched(const Vec2& point) = 0;
        virtual void OnDetached() {}
    };

    InteractiveMarker(const char* file, const Vec2& position, int layer, bool depthSorted,
                      const char* atlas = nullptr);
    ~InteractiveMarker() override;

    // The previous observer is told and, when asked, deleted; the new one
    // (owned from now on) is told it is attached.
    void SetObserver(Observer* observer, bool deletePrevious);
    Observer* GetObserver() const { return m_observer; }
    void SetTouchEnabled(bool enabled);
    bool IsTouchEnabled() const { return m_touchEnabled; }

    void OnPause() override;
    void OnResume() override;
    // A press inside the visual's screen box reaches the observer; every
    // press is answered true when there is an observer.
    bool OnEvent(const Io::TouchEvent& event) override;

private:
    void Listen(bool on);

    Observer* m_observer = nullptr;
    bool m_touchEnabled = false;
    bool m_listening = false; // in the dispatcher's list
};

} // namespace World
} // namespace Skirmer
