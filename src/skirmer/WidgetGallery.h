#pragma once
// A small widget tree that the stand-in application shows and drives with
// its input, so scripted runs exercise the widget kit in the real program.
// Every event a gallery widget fires writes a trace line
// "ui <widget name> <event name>".
//
// The root is a panel at the top right of the shapes the stand-in draws,
// at (256, 16), holding a vertical list of two swatches ("swatch-red" above
// "swatch-green", each 64 x 32, 8 pixels apart) and, 80 pixels to the right,
// a "scroller" 96 x 72 whose content is a list of five panels "row-0" to
// "row-4", 80 x 24 each and 8 apart, so it scrolls 80 pixels up. Later
// widgets join the root.
#include <memory>

#include "zelk_ext/ui/UIPanel.h"

namespace Zelk {
class Surface;
}

namespace Skirmer {

class WidgetGallery {
public:
    WidgetGallery();
    WidgetGallery(const WidgetGallery&) = delete;
    WidgetGallery& operator=(const WidgetGallery&) = delete;

    void Update(float seconds);
    void Render(Zelk::Surface& target);
    void TouchDown(int x, int y, int id);
    void TouchUp(int x, int y, int id);
    void TouchMove(int x, int y, int id);

    ZelkExt::UIPanel& Root() { return *m_root; }

    // Registers a tracing callback named name for every event of widget.
    static void Trace(ZelkExt::UIComponent& widget, const char* name);

private:
    std::unique_ptr<ZelkExt::UIPanel> m_root;
};

} // namespace Skirmer
