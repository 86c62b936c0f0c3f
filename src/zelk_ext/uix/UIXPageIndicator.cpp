/*
 * Shows a scroller's position as a row or column of segments, one of them lit. Each update first
 * advances the fades, then turns the scroller's smoothed offset into a page; SelectPage() flips
 * just the segments whose target disagrees, so a flip begins to show on the next update. A current
 * page of -1 stands for none and makes the next selection go through.
 */
#include "zelk_ext/uix/UIXPageIndicator.h"

#include <algorithm>
#include <cmath>

#include "zelk_ext/uix/UIXScrolledComponent.h"

namespace ZelkExt {

// A segment.

UIXPageIndicator::IndicatorSegment::IndicatorSegment(const char* idleImage, const char* selectedImage,
                                                     float fadeTime)
    : UIPanel(UIPoint(0, 0)), m_idleImage(new UIImage(UIPoint(0, 0))), m_selectedImage(new UIImage(UIPoint(0, 0))),
      m_fadeTime(fadeTime), m_remaining(0.0f), m_targetAlpha(0.0f), m_currentAlpha(0.0f)
{
    const UIAlignment centred(ALIGN_CENTER, ALIGN_CENTER);
    m_selectedImage->SetImage(selectedImage);
    m_selectedImage->SetAlignment(centred, false);
    m_idleImage->SetImage(idleImage);
    m_idleImage->SetAlignment(centred, false);
    // The idle picture is drawn over the selected one.
    AddChild(m_selectedImage);
    AddChild(m_idleImage);
    // Matches the initial m_currentAlpha: Update() sets the picture's alpha only during a fade or
    // when current and target differ.
    m_selectedImage->SetAlpha(0.0f);
}

UIXPageIndicator::IndicatorSegment::~IndicatorSegment() {}

// Swapping elapsed and remaining time keeps the alpha continuous. With a fade of 1 s and 0.75 s to
// go toward 1, the alpha is 0.25; after the flip 0.25 s remain toward 0, which again gives 0.25.
void UIXPageIndicator::IndicatorSegment::Flip()
{
    m_remaining = m_fadeTime - m_remaining;
    m_targetAlpha = 1.0f - m_targetAlpha;
}

void UIXPageIndicator::IndicatorSegment::ApplyAlpha() { m_selectedImage->SetAlpha(m_currentAlpha); }

void UIXPageIndicator::IndicatorSegment::Update(float dt)
{
    UIPanel::Update(dt);
    if (m_remaining > 0.0f) {
        m_remaining = std::max(m_remaining - dt, 0.0f);
        // The share of the fade still to go; a fade time shortened (or set
        // to 0) during a fade ends or cuts it rather than overshooting.
        float k = m_fadeTime > 0.0f ? std::min(m_remaining / m_fadeTime, 1.0f) : 0.0f;
        // With a quarter of the fade to go toward 1, k is 0.25 and the alpha 0.75.
        m_currentAlpha = k * (1.0f - m_targetAlpha) + (1.0f - k) * m_targetAlpha;
        ApplyAlpha();
    } else if (m_currentAlpha != m_targetAlpha) {
        // With a fade time of 0 a flip leaves nothing remaining, so the alpha jumps to its target
        // here.
        m_currentAlpha = m_targetAlpha;
        ApplyAlpha();
    }
}

// The indicator.

UIXPageIndicator::UIXPageIndicator(int orientation, const char* idleImage, const char* selectedImage,
                                   int32_t pageCount)
    : m_scroller(nullptr), m_idleImage(idleImage ? idleImage : ""), m_selectedImage(selectedImage ? selectedImage : ""),
      m_hasIdleImage(idleImage != nullptr), m_hasSelectedImage(selectedImage != nullptr), m_fadeTime(0.0f),
      m_currentPage(-1)
{
    SetOrientation(orientation);
    // The segments must exist before SelectPage() can flip one.
    SetPageCount(pageCount);
    SelectPage(0);
}

UIXPageIndicator::~UIXPageIndicator() { m_scroller = nullptr; }

UIXPageIndicator::IndicatorSegment* UIXPageIndicator::GetSegment(int32_t page) const
{
    if (page < 0 || page >= GetPageCount()) return nullptr;
    // The cast relies on the children being the segments that SetPageCount() adds.
    return static_cast<IndicatorSegment*>(m_children[static_cast<size_t>(page)]);
}

void UIXPageIndicator::SetPageCount(int32_t count)
{
    if (count == GetPageCount()) return;
    RemoveAllChildren(true);
    SetSize(UISize(0, 0));
    for (int32_t i = 0; i < count; ++i) {
        UIList::AddChild(new IndicatorSegment(m_hasIdleImage ? m_idleImage.c_str() : nullptr,
                                              m_hasSelectedImage ? m_selectedImage.c_str() : nullptr, m_fadeTime));
    }
    // The new segments all start unlit, so the old page number must go, or SelectPage() would
    // return early and light nothing.
    m_currentPage = -1;
    UpdateCurrentPage();
}

void UIXPageIndicator::SetFadeTime(float seconds)
{
    if (seconds == m_fadeTime) return;
    for (int32_t i = 0; i < GetPageCount(); ++i) GetSegment(i)->SetFadeTime(seconds);
    m_fadeTime = seconds;
}

void UIXPageIndicator::SetScrolledComponent(UIXScrolledComponent* scroller)
{
    m_scroller = scroller;
    UpdateCurrentPage();
}

void UIXPageIndicator::Update(float dt)
{
    UIList::Update(dt);
    UpdateCurrentPage();
}

void UIXPageIndicator::UpdateCurrentPage()
{
    if (!m_scroller || !m_scroller->GetContent()) return;
    const UIXVector& offset = m_scroller->GetScrollOffset();
    const UIComponent* content = m_scroller->GetContent();
    const int32_t dx = content->GetWidth() - m_scroller->GetWidth();
    const int32_t dy = content->GetHeight() - m_scroller->GetHeight();
    const int32_t range = static_cast<int32_t>(std::sqrt(static_cast<float>(dx) * dx + static_cast<float>(dy) * dy));
    // The length drops the sign of the offsets, which are negative while scrolled.
    const float scrolled = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // A content without a range stays on the first page rather than dividing
    // by zero.
    float progress = range > 0 ? scrolled / static_cast<float>(range) : 0.0f;
    // Written as a negation so that NaN ends up as 0 too.
    if (!(progress >= 0.0f)) progress = 0.0f;
    if (progress > 1.0f) progress = 1.0f;
    // Rounds to the nearest page: with 5 pages, a range of 800 and 400 scrolled, 0.5 + 0.5 * 4 is
    // 2.5, which gives page 2.
    const int32_t page = static_cast<int32_t>(0.5f + progress * static_cast<float>(GetPageCount() - 1));
    SelectPage(page);
}

void UIXPageIndicator::SelectPage(int32_t page)
{
    if (page == m_currentPage) return;
    m_currentPage = page;
    for (int32_t i = 0; i < GetPageCount(); ++i) {
        IndicatorSegment* segment = GetSegment(i);
        // The exact comparison works because the target starts at 0 and Flip() only swaps it
        // between 0 and 1.
        const bool lit = segment->GetTargetAlpha() == 1.0f;
        if (lit != (i == page)) segment->Flip();
    }
}

} // namespace ZelkExt
