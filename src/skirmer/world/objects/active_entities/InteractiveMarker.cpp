/*
 * Turns presses on a marker's visual into calls to its observer. Enabling touch, pausing and
 * resuming all go through Listen, whose flag keeps registering and unregistering with the touch
 * input paired. Pausing leaves the enabled setting alone, so resuming knows whether to listen
 * again.
 */
#include "skirmer/world/objects/active_entities/InteractiveMarker.h"

#include "skirmer/io/TouchEvent.h"
#include "skirmer/scene/AnimObject.h"
#include "skirmer/scene/Renderer.h"

namespace Skirmer {
namespace World {

InteractiveMarker::InteractiveMarker(const char* file, const Vec2& position, int layer, bool depthSorted,
                                     const char* atlas)
    : Marker(file, position, layer, depthSorted, atlas), Io::TouchEventHandler(false)
{
}

InteractiveMarker::~InteractiveMarker()
{
    delete m_observer;
    Listen(false);
}

void InteractiveMarker::SetObserver(Observer* observer, bool deletePrevious)
{
    if (m_observer) {
        Observer* previous = m_observer;
        // Cleared before the callback, so OnDetached already finds the marker without an observer;
        // likewise the new one is stored only after OnAttached.
        m_observer = nullptr;
        previous->OnDetached();
        if (deletePrevious) delete previous;
    }
    if (observer) observer->OnAttached();
    m_observer = observer;
}

void InteractiveMarker::Listen(bool on)
{
    if (on == m_listening) return;
    m_listening = on;
    if (on) {
        RegisterTouch();
    } else {
        UnregisterTouch();
    }
}

void InteractiveMarker::SetTouchEnabled(bool enabled)
{
    if (enabled == m_touchEnabled) return;
    m_touchEnabled = enabled;
    Listen(enabled);
}

void InteractiveMarker::OnPause()
{
    if (m_touchEnabled) Listen(false);
}

void InteractiveMarker::OnResume()
{
    if (m_touchEnabled) Listen(true);
}

bool InteractiveMarker::OnEvent(const Io::TouchEvent& event)
{
    if (!m_observer || event.type != Io::TouchEvent::DOWN) return false;
    const Vec2 point(static_cast<float>(event.x), static_cast<float>(event.y));
    Scene::AnimObject* visual = GetVisual();
    if (visual && visual->GetBoundingArea()) {
        Pellux::Scene::AABB2 box = *visual->GetBoundingArea();
        // The visual's box is in world coordinates and the press in screen pixels: with the view
        // starting at x 1000, a box at 1250 is tested at 250.
        box.Translate(-Scene::Renderer::s_camera.m_worldView.m_min);
        if (box.Contains(point)) m_observer->OnMarkerTouched(point);
    }
    return true;
}

} // namespace World
} // namespace Skirmer
