/*
 * Keeps an icon, a figure and a change text in a horizontal list that is fitted again after each
 * change of content. Icon and figure each sit in a panel of their own, whose requested minimum
 * size is remembered so that later icons and figures are fitted to it too. The setters share one
 * pattern: alter a child, then call Refit; those that affect the icon's area call FitIconArea
 * before that.
 */
#include "skirmer/ui/store/InventoryStatus.h"

#include <algorithm>

#include "skirmer/common/FontConstants.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIPanel.h"

using ZelkExt::UIAlignment;
using ZelkExt::UIPoint;
using ZelkExt::UISize;

namespace Skirmer {
namespace Ui {

namespace {

const UIAlignment CENTERED(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER);

Zelk::WideString Wide(const std::string& text) { return Zelk::WideString(Zelk::NarrowString(text)); }

} // namespace

const Zelk::Color& InventoryStatus::GainColor()
{
    // Built on the first call, so it does not depend on the order in which static objects of
    // different source files are initialised.
    static const Zelk::Color gain(0, 255, 10, 255);
    return gain;
}

InventoryStatus::InventoryStatus(bool iconLast)
    : m_iconArea(nullptr), m_icon(nullptr), m_valueArea(nullptr), m_value(nullptr), m_change(nullptr),
      m_iconLast(iconLast), m_areaWidth(0), m_areaHeight(0), m_valueWidth(0), m_valueHeight(0)
{
    m_icon = new ZelkExt::UIImage(UIPoint(0, 0));
    m_iconArea = new ZelkExt::UIPanel(UIPoint(0, 0));
    m_valueArea = new ZelkExt::UIPanel(UIPoint(0, 0));
    m_value = new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::STORE_FONT_DEFAULT, FontConstants::DEFAULT_FONT_COLOR);
    m_change = new ZelkExt::UILabel(UIPoint(0, 0), FontConstants::STORE_FONT_DEFAULT, FontConstants::DEFAULT_FONT_COLOR);

    m_iconArea->SetAlignment(CENTERED, true);
    m_valueArea->SetAlignment(CENTERED, true);
    m_icon->SetAlignment(CENTERED, true);
    m_value->SetAlignment(CENTERED, true);
    // Lowers the figures onto the icon's baseline.
    const int drop = static_cast<int>(0.11f * static_cast<float>(m_value->GetHeight()));
    m_value->SetPosition(UIPoint(0, drop));
    m_change->SetAlignment(CENTERED, true);
    // The same drop as the figure's, so that both texts stand on one line.
    m_change->SetPosition(UIPoint(0, drop));

    SetOrientation(HORIZONTAL);
    // Scales with the font: a label height of 30 gives a gap of 4 and, above, a drop of 3.
    SetSpacing(SPACING_FIXED, static_cast<int>(0.15f * static_cast<float>(m_value->GetHeight())));

    m_iconArea->AddChild(m_icon);
    m_valueArea->AddChild(m_value);
    // The order of adding is the order in the row. The change follows the figure in both cases,
    // and only the icon's side differs.
    if (m_iconLast) {
        AddChild(m_valueArea);
        AddChild(m_change);
        AddChild(m_iconArea);
    } else {
        AddChild(m_iconArea);
        AddChild(m_valueArea);
        AddChild(m_change);
    }
    FitValueArea();
}

void InventoryStatus::FitIconArea(int width, int height)
{
    // The area never shrinks below the icon; the icon stays centred in it.
    const int w = std::max(width, m_icon->GetWidth());
    // A requested area of 32 x 32 with an icon of 40 x 20 becomes 40 x 32.
    const int h = std::max(height, m_icon->GetHeight());
    m_iconArea->SetSize(UISize(w, h));
    m_iconArea->Layout();
}

void InventoryStatus::FitValueArea()
{
    // The panel grows to its figure where the figure is the larger.
    m_valueArea->SetSize(UISize(m_valueWidth, m_valueHeight));
    m_valueArea->Layout();
}

void InventoryStatus::Refit()
{
    // The value area goes first because the list is laid out around it. Zeroing the list's own
    // size then lets the row shrink when a figure gets shorter, as from 1000 to 5.
    FitValueArea();
    SetSize(UISize(0, 0));
    Layout();
}

void InventoryStatus::SetIcon(const char* name)
{
    m_icon->SetImage(name);
    // Must follow SetImage, since the fit reads the new icon's size; the remembered minimum is 0 x
    // 0 until SetIconAreaSize is called.
    FitIconArea(m_areaWidth, m_areaHeight);
    Refit();
}

void InventoryStatus::SetIconImage(const Zelk::SmartPtr<Zelk::Surface>& image)
{
    m_icon->SetImage(image);
    FitIconArea(m_areaWidth, m_areaHeight);
    Refit();
}

void InventoryStatus::SetIconAreaSize(int width, int height)
{
    // Kept for icons set later, which are fitted to the same area.
    m_areaWidth = width;
    m_areaHeight = height;
    FitIconArea(width, height);
    Refit();
}

void InventoryStatus::SetValueWidth(int width, int height)
{
    // Negative sizes count as 0, which asks for no minimum.
    m_valueWidth = std::max(0, width);
    m_valueHeight = std::max(0, height);
    Refit();
}

void InventoryStatus::SetValueColor(const Zelk::Color& color)
{
    m_value->SetColor(color);
    Refit();
}

void InventoryStatus::SetValue(int value)
{
    m_value->SetText(Wide(std::to_string(value)));
    Refit();
}

void InventoryStatus::SetPrefixedValue(int value, const std::string& prefix)
{
    m_value->SetText(Wide(prefix + std::to_string(value)));
    Refit();
}

void InventoryStatus::SetValues(int first, int second, char separator)
{
    // The values 3 and 10 with '/' read "3/10".
    m_value->SetText(Wide(std::to_string(first) + separator + std::to_string(second)));
    Refit();
}

void InventoryStatus::SetDelta(int change)
{
    // A gain needs its plus sign added, while to_string already supplies the minus: 3 reads "(+3)"
    // and -3 reads "(-3)". Each branch sets the colour as well, so none is left over from an
    // earlier change.
    if (change > 0) {
        m_change->SetText(Wide("(+" + std::to_string(change) + ")"));
        m_change->SetColor(GainColor());
    } else if (change == 0) {
        m_change->SetText(Wide("(0)"));
        m_change->SetColor(FontConstants::DEFAULT_FONT_COLOR);
    } else {
        m_change->SetText(Wide("(" + std::to_string(change) + ")"));
        m_change->SetColor(FontConstants::RED_FONT_COLOR);
    }
    Refit();
}

void InventoryStatus::ClearDelta()
{
    // Only the text is cleared; the colour can stay, because the next SetDelta sets its own.
    m_change->SetText(Zelk::WideString());
    Refit();
}

} // namespace Ui
} // namespace Skirmer
