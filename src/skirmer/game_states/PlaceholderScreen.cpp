/*
 * Builds a fixed label from the id and name once, at construction, and draws it through the debug
 * overlay, with screens on row 0 and tutorial steps on row 1, one line lower.
 */
#include "skirmer/game_states/PlaceholderScreen.h"

#include "skirmer/io/ScreenIds.h"
#include "zelk/application/DebugOverlay.h"

namespace Skirmer {

namespace {

const int LABEL_X = 8;
const int LABEL_Y = 8;

void DrawLabel(Zelk::Surface& target, const std::string& label, int row)
{
    // Without an overlay nothing is drawn.
    if (Zelk::DebugOverlay* overlay = Zelk::DebugOverlay::GetInstance())
        overlay->DrawText(target, LABEL_X, LABEL_Y + row * (Zelk::DebugOverlay::GLYPH_HEIGHT + 2), label.c_str());
}

} // namespace

PlaceholderScreen::PlaceholderScreen(int id, const std::string& name)
    : m_id(id), m_label("screen " + std::to_string(id) + " " + name)
{
}

void PlaceholderScreen::Update(ScreenHost*, Machine& machine, int)
{
    // The request is repeated at each update until the machine leaves this screen; with another id
    // the screen asks for no change.
    if (m_id == SCREEN_LOAD) machine.RequestChange(SCREEN_PLAY);
}

void PlaceholderScreen::Render(Zelk::Surface& target) { DrawLabel(target, m_label, 0); }

void PlaceholderScreen::OnResize(int, int) {}

PlaceholderTutorialStep::PlaceholderTutorialStep(int id, const std::string& name)
    : m_label("tutorial " + std::to_string(id) + " " + name)
{
}

void PlaceholderTutorialStep::Render(Zelk::Surface& target) { DrawLabel(target, m_label, 1); }

} // namespace Skirmer
