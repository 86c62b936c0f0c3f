/*
 * Draws fixed test shapes with an optional gallery view on top, and passes time and touches to
 * that view. Touches are registered only while the screen is entered and uncovered, so a screen
 * pushed over it does not share them with the gallery. The screen owns the view, and without one
 * it still draws its shapes.
 */
#include "skirmer/game_states/GalleryScreen.h"

#include <utility>

#include "skirmer/io/TouchEvent.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {

GalleryScreen::GalleryScreen(std::unique_ptr<GalleryView> view)
    : Io::TouchEventHandler(false), m_view(std::move(view))
{
}

GalleryScreen::~GalleryScreen() = default;

void GalleryScreen::OnEnter(ScreenHost*, Machine&, const int&) { RegisterTouch(); }
void GalleryScreen::OnExit(ScreenHost*, Machine&, const int&) { UnregisterTouch(); }
void GalleryScreen::OnCovered(ScreenHost*, Machine&, const int&) { UnregisterTouch(); }
void GalleryScreen::OnUncovered(ScreenHost*, Machine&, const int&) { RegisterTouch(); }

void GalleryScreen::Update(ScreenHost*, Machine&, int dt)
{
    // The machine counts milliseconds and the view seconds: 16 becomes 0.016.
    if (m_view) m_view->Update(dt * 0.001f);
}

void GalleryScreen::Render(Zelk::Surface& target)
{
    // A few shapes drawn through the engine, in the top-left corner, away
    // from the centre, which keeps the clear colour.
    target.FillRect(16, 16, 112, 80, Zelk::Color(255, 0, 0));
    target.DrawRect(128.5f, 16.5f, 224.5f, 80.5f, Zelk::Color(255, 255, 255));
    target.FillCircle(64, 160, 40, Zelk::Color(0, 255, 0));
    target.DrawLine(16.5f, 240.5f, 224.5f, 240.5f, Zelk::Color(255, 255, 0));
    if (m_view) m_view->Render(target);
}

bool GalleryScreen::OnEvent(const Io::TouchEvent& event)
{
    // The touch counts as handled even when there is no view to take it.
    if (!m_view) return true;
    switch (event.type) {
    case Io::TouchEvent::DOWN: m_view->TouchDown(event.x, event.y, event.pointer); break;
    case Io::TouchEvent::UP: m_view->TouchUp(event.x, event.y, event.pointer); break;
    // Any type other than DOWN and UP reaches the view as a move.
    default: m_view->TouchMove(event.x, event.y, event.pointer); break;
    }
    return true;
}

} // namespace Skirmer
