#pragma once
// The store's icon-and-number widget: a coin, gem, sword, shield or heart
// icon beside a figure, optionally followed by a change in parentheses
// (green for a gain, red for a loss). Every setter relays it out so it
// always fits its content.
#include <string>

#include "zelk/base/RefCounter.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/ui/UIList.h"

namespace ZelkExt {
class UIImage;
class UILabel;
class UIPanel;
} // namespace ZelkExt

namespace Skirmer {
namespace Ui {

class InventoryStatus : public ZelkExt::UIList {
public:
    // iconLast puts the icon right of the figure.
    explicit InventoryStatus(bool iconLast);

    void SetIcon(const char* name);
    void SetIconImage(const Zelk::SmartPtr<Zelk::Surface>& image);
    // Statuses stacked in a column share one area size so their figures line up.
    void SetIconAreaSize(int width, int height);
    void SetValueColor(const Zelk::Color& color);
    // The figure's own area: at least width x height, the figure centred in
    // it, so rows stacked in a column keep their figures in one place
    // whatever their digits.
    void SetValueWidth(int width, int height);
    void SetValue(int value);
    void SetPrefixedValue(int value, const std::string& prefix);
    void SetValues(int first, int second, char separator);
    void SetDelta(int change);
    void ClearDelta();

    ZelkExt::UIImage* GetIconImage() const { return m_icon; }
    ZelkExt::UIPanel* GetValueArea() const { return m_valueArea; }
    ZelkExt::UILabel* GetValueLabel() const { return m_value; }

    static const Zelk::Color& GainColor();

private:
    void FitIconArea(int width, int height);
    void FitValueArea();
    void Refit();

    ZelkExt::UIPanel* m_iconArea;
    ZelkExt::UIImage* m_icon;
    ZelkExt::UIPanel* m_valueArea;
    ZelkExt::UILabel* m_value;
    ZelkExt::UILabel* m_change;
    bool m_iconLast;
    int m_areaWidth;
    int m_areaHeight;
    int m_valueWidth;
    int m_valueHeight;
};

} // namespace Ui
} // namespace Skirmer
