#pragma once
// One segment per page, side by side or stacked, that highlights the page a
// scrolled component shows: the share of its scroll range already scrolled
// picks the page, and the highlight cross-fades from the old page's segment
// to the new one's over the fade time.
#include <cstdint>

#include "zelk/base/NarrowString.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"

namespace ZelkExt {

class UIXScrolledComponent;

class UIXPageIndicator : public UIList {
public:
    // A segment: the selected picture under the idle one, both centred. Only
    // the selected picture fades, toward alpha 1 while its page is current
    // and 0 otherwise.
    class IndicatorSegment : public UIPanel {
    public:
        IndicatorSegment(const char* idleImage, const char* selectedImage, float fadeTime);
        ~IndicatorSegment() override;

        void Reserved() override {}
        // Moves the selected picture's alpha on by dt toward the target.
        void Update(float dt) override;

        // Turns the fade around; a fade in progress continues from the alpha
        // it reached.
        void Flip();
        // Gives the selected picture the current alpha.
        void ApplyAlpha();
        void SetFadeTime(float seconds) { m_fadeTime = seconds; }

        float GetTargetAlpha() const { return m_targetAlpha; }
        float GetCurrentAlpha() const { return m_currentAlpha; }
        UIImage* GetSelectedImage() const { return m_selectedImage; }
        UIImage* GetIdleImage() const { return m_idleImage; }

    private:
        UIImage* m_idleImage;
        UIImage* m_selectedImage;
        float m_fadeTime;
        float m_remaining;
        float m_targetAlpha;
        float m_currentAlpha;
    };

    // orientation: UIList::VERTICAL or HORIZONTAL; the images are asset
    // names (null: no picture). Page 0 is highlighted fully on the first
    // update.
    UIXPageIndicator(int orientation, const char* idleImage, const char* selectedImage, int32_t pageCount);
    ~UIXPageIndicator() override;

    void Reserved() override {}
    // Fades the segments, then follows the scrolled component.
    void Update(float dt) override;

    // Another count rebuilds the segments with no page highlighted until the
    // page is worked out again; the present count keeps them.
    void SetPageCount(int32_t count);
    // For the fades from now on, of every segment.
    void SetFadeTime(float seconds);
    // The view followed (null: none); it must outlive the link.
    void SetScrolledComponent(UIXScrolledComponent* scroller);

    int32_t GetCurrentPage() const { return m_currentPage; }
    int32_t GetPageCount() const { return static_cast<int32_t>(m_children.size()); }
    IndicatorSegment* GetSegment(int32_t page) const;

private:
    // Picks the page from the scroll offset and flips the segments whose
    // highlight has to change.
    void UpdateCurrentPage();
    // Makes page current and flips the segments that disagree with it.
    void SelectPage(int32_t page);

    UIXScrolledComponent* m_scroller;
    // Copies: segments made later get the same pictures.
    Zelk::NarrowString m_idleImage;
    Zelk::NarrowString m_selectedImage;
    bool m_hasIdleImage;
    bool m_hasSelectedImage;
    float m_fadeTime;
    int32_t m_currentPage;
};

} // namespace ZelkExt
