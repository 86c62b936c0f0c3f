#include "skirmer/ui/Popup.h"

#include <algorithm>

#include "skirmer/common/UiFileConstants.h"
#include "zelk_ext/ui/UIFrame.h"
#include "zelk_ext/ui/UIImage.h"

namespace Skirmer {
namespace Ui {

using ZelkExt::UIPoint;
using ZelkExt::UISize;

const Zelk::Color Popup::BACKGROUND_COLOR(0, 0, 0, 215);

namespace {

struct CornerPiece {
    int flag;
    int vertical;
    int horizontal;
    uint16_t flip;
    int xSign;
    int ySign;
};

// In the order the pieces join the border panel; the stored image is the
// bottom-left piece, mirrored for the others.
const CornerPiece CORNERS[] = {
    { Popup::TOP_LEFT, ZelkExt::ALIGN_START, ZelkExt::ALIGN_START, 1, -1, -1 },
    { Popup::BOTTOM_LEFT, ZelkExt::ALIGN_END, ZelkExt::ALIGN_START, 0, -1, +1 },
    { Popup::TOP_RIGHT, ZelkExt::ALIGN_START, ZelkExt::ALIGN_END, 3, +1, -1 },
    { Popup::BOTTOM_RIGHT, ZelkExt::ALIGN_END, ZelkExt::ALIGN_END, 2, +1, +1 },
};

} // namespace

Popup::Popup(int borderFlags)
    : ZelkExt::UIPanel(UIPoint(0, 0)), m_content(nullptr), m_borderPanel(nullptr), m_backgroundPanel(nullptr),
      m_margin(0), m_borderFlags(borderFlags)
{
    const ZelkExt::UIAlignment centre(ZelkExt::ALIGN_CENTER, ZelkExt::ALIGN_CENTER);
    m_borderPanel = new ZelkExt::UIPanel(UIPoint(0, 0));
    m_borderPanel->SetAlignment(centre, false);
    m_backgroundPanel = new ZelkExt::UIPanel(UIPoint(0, 0));
    m_backgroundPanel->SetAlignment(centre, false);
    AddChild(m_borderPanel);
    AddChild(m_backgroundPanel);

    ZelkExt::UIFrame* fill = new ZelkExt::UIFrame(UIPoint(0, 0), BACKGROUND_COLOR);
    fill->SetAlignment(centre, false);
    fill->m_relativeMask = ZelkExt::UIComponent::RELATIVE_WIDTH | ZelkExt::UIComponent::RELATIVE_HEIGHT;
    fill->m_relativeWidth = 1.0f;
    fill->m_relativeHeight = 1.0f;
    m_backgroundPanel->AddChild(fill);

    for (const CornerPiece& corner : CORNERS) {
        if (!(borderFlags & corner.flag)) continue;
        ZelkExt::UIImage* piece = new ZelkExt::UIImage(UIPoint(0, 0));
        piece->SetImage(UiFileConstants::BORDER_CORNER);
        piece->m_flip = corner.flip;
        piece->SetAlignment(ZelkExt::UIAlignment(corner.vertical, corner.horizontal), false);
        piece->SetPosition(UIPoint(corner.xSign * Overhang(piece->GetWidth()),
                                   corner.ySign * Overhang(piece->GetHeight())));
        m_borderPanel->AddChild(piece);
    }
}

ZelkExt::UIComponent* Popup::SetContent(ZelkExt::UIComponent* content, int margin)
{
    if (content == m_content) return nullptr;
    if (content) content->ApplyRelativeLayout(this);
    ZelkExt::UIComponent* previous = m_content;
    if (previous && !m_children.empty() && m_children.back() == previous) {
        m_children.pop_back();
        previous->SetParent(nullptr);
    }
    m_content = content;
    if (content) AddChild(content);
    m_margin = margin;
    Layout();
    return previous;
}

void Popup::Render(Zelk::Surface* target)
{
    // The children stand border, background, content in the list; drawn in
    // that order the corners would vanish under the fill and the content.
    if (!m_visible) return;
    for (ZelkExt::UIComponent* layer : { static_cast<ZelkExt::UIComponent*>(m_backgroundPanel), m_content,
                                         static_cast<ZelkExt::UIComponent*>(m_borderPanel) })
        if (layer && layer->m_visible) layer->Render(target);
}

void Popup::Layout()
{
    if (m_content) {
        const UISize inner(m_content->GetWidth() + m_margin, m_content->GetHeight() + m_margin);
        // The panels never shrink by their own layout: start them anew.
        for (ZelkExt::UIPanel* panel : { m_borderPanel, m_backgroundPanel }) {
            if (panel->GetSize() == inner) continue;
            panel->SetSize(inner);
            panel->Layout();
        }
        // The box shrinks with its content: it is as large as its largest
        // child.
        StoreSize(0, 0);
    }
    ZelkExt::UIPanel::Layout();
}

} // namespace Ui
} // namespace Skirmer
