/*
 * Steps, draws, lays out and feeds touches to a widget tree on behalf of the WidgetScreen
 * template. Each function accepts a null root or display, so a screen may run before its tree is
 * built or without a play screen under it.
 */
#include "skirmer/game_states/WidgetScreen.h"

#include "skirmer/game_states/ScreenWidgets.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/ui/game/Hud.h"
#include "zelk_ext/ui/UIComponent.h"

namespace Skirmer {
namespace WidgetScreenParts {

void Step(ZelkExt::UIComponent* root, int dtMs)
{
    if (root) root->Update(ScreenWidgets::Seconds(dtMs));
}

void Draw(ZelkExt::UIComponent* root, Zelk::Surface& target)
{
    if (root) root->Render(&target);
}

void Relayout(ZelkExt::UIComponent* root)
{
    if (!root) return;
    root->ApplyRelativeLayout(nullptr);
    root->Layout();
}

void Resize(Ui::Hud* hud, int width, int height)
{
    if (hud) hud->OnResize(width, height);
}

// With a tree, ForwardTouch alone decides the result and claimed is ignored.
bool Touch(ZelkExt::UIComponent* root, const Io::TouchEvent& event, bool claimed)
{
    if (root) return ScreenWidgets::ForwardTouch(root, event);
    return claimed && (event.type == Io::TouchEvent::DOWN || event.type == Io::TouchEvent::MOVE ||
                       event.type == Io::TouchEvent::UP);
}

} // namespace WidgetScreenParts
} // namespace Skirmer
