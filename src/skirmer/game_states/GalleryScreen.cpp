#include "skirmer/game_states/GalleryScreen.h"

#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {

GalleryScreen::GalleryScreen() : Io::TouchEventHandler(false) {}

void GalleryScreen::OnEnter(AppStateGame*, Machine&, const int&) { RegisterTouch(); }
void GalleryScreen::OnExit(AppStateGame*, Machine&, const int&) { UnregisterTouch(); }
void GalleryScreen::OnCovered(AppStateGame*, Machine&, const int&) { UnregisterTouch(); }
void GalleryScreen::OnUncovered(AppStateGame*, Machine&, const int&) { RegisterTouch(); }

void GalleryScreen::Update(AppStateGame*, Machine&, int dt) { m_gallery.Update(dt * 0.001f); }

void GalleryScreen::Render(Zelk::Surface& target)
{
    // A few shapes drawn through the engine, in the top-left corner, away
    // from the centre, which keeps the clear colour.
    target.FillRect(16, 16, 112, 80, Zelk::Color(255, 0, 0));
    target.DrawRect(128.5f, 16.5f, 224.5f, 80.5f, Zelk::Color(255, 255, 255));
    target.FillCircle(64, 160, 40, Zelk::Color(0, 255, 0));
    target.DrawLine(16.5f, 240.5f, 224.5f, 240.5f, Zelk::Color(255, 255, 0));
    m_gallery.Render(target);
}

bool GalleryScreen::OnEvent(const Io::TouchEvent& event)
{
    switch (event.type) {
    case Io::TouchEvent::DOWN: m_gallery.TouchDown(event.x, event.y, event.pointer); break;
    case Io::TouchEvent::UP: m_gallery.TouchUp(event.x, event.y, event.pointer); break;
    default: m_gallery.TouchMove(event.x, event.y, event.pointer); break;
    }
    return true;
}

} // namespace Skirmer
