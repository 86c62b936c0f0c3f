#include "skirmer/game_states/GalleryScreen.h"

namespace Skirmer {

GalleryScreen::GalleryScreen() : Io::TouchEventHandler(false) {}

void GalleryScreen::OnEnter(AppStateGame*, Machine&, const int&) { RegisterTouch(); }
void GalleryScreen::OnExit(AppStateGame*, Machine&, const int&) { UnregisterTouch(); }
void GalleryScreen::OnCovered(AppStateGame*, Machine&, const int&) { UnregisterTouch(); }
void GalleryScreen::OnUncovered(AppStateGame*, Machine&, const int&) { RegisterTouch(); }

void GalleryScreen::Update(AppStateGame*, Machine&, int dt) { m_gallery.Update(dt * 0.001f); }

void GalleryScreen::Render(Zelk::Surface& target) { m_gallery.Render(target); }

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
