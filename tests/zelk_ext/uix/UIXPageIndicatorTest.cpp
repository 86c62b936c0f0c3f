// Page indicators following a scrolled view: the page picked at fractional
// scroll positions, the cross-fade of the highlight (also turned around
// halfway), page counts changed, and the segments' pictures.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UIDrawRecord.h"
#include "UITestWidgets.h"
#include "zelk/base/AssetDict.h"
#include "zelk_ext/uix/UIXPageIndicator.h"
#include "zelk_ext/uix/UIXScrolledComponent.h"

namespace {

using namespace ZelkExt;
using UITest::MakeSurface;
using Zelk::SmartPtr;
// The drawing fixtures name a function Box too.
using Leaf = class UITest::Box;

// Keys under which SetUp stores the two pictures. The idle one is 8 x 8 and the lit one 12 x 12,
// so a segment takes the size of the lit picture.
const char* const IDLE = "dots/idle.png";
const char* const LIT = "dots/lit.png";

// A view 100 x 100 over a content 700 x 100: a scroll range of 600 across.
class PageIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zelk::g_assetDict = new Zelk::AssetDict();
        Zelk::g_assetDict->Insert<Zelk::Surface>(IDLE, MakeSurface(8, 8), true);
        Zelk::g_assetDict->Insert<Zelk::Surface>(LIT, MakeSurface(12, 12), true);
        m_view.reset(new UIXScrolledComponent());
        m_view->SetSize(UISize(100, 100));
        m_view->SetContent(new Leaf("content", nullptr, UIPoint(), UISize(700, 100)), true);
    }
    void TearDown() override
    {
        m_view.reset();
        Zelk::g_assetDict = nullptr;
    }

    // Passing false makes the view jump instead of gliding, so the offset is exact at once and the
    // view needs no update before the indicator reads it.
    void ScrollTo(float x) { m_view->ScrollTo(UIXVector(x, 0), false); }

    // Indicators get this as a raw pointer. They are locals of the test bodies, so they are gone
    // before TearDown destroys the view.
    std::unique_ptr<UIXScrolledComponent> m_view;
};

// The alpha of each segment's selected picture; it must agree with the
// segment's own record.
std::vector<float> Alphas(const UIXPageIndicator& indicator)
{
    std::vector<float> alphas;
    for (int32_t i = 0; i < indicator.GetPageCount(); ++i) {
        const UIXPageIndicator::IndicatorSegment* segment = indicator.GetSegment(i);
        // An EXPECT rather than an ASSERT, because a fatal check can only be used in a function
        // returning void.
        EXPECT_FLOAT_EQ(segment->GetSelectedImage()->GetAlpha(), segment->GetCurrentAlpha()) << "segment " << i;
        alphas.push_back(segment->GetCurrentAlpha());
    }
    return alphas;
}

void ExpectAlphas(const UIXPageIndicator& indicator, const std::vector<float>& expected, const char* when)
{
    std::vector<float> alphas = Alphas(indicator);
    // Fatal, since the loop below indexes alphas by the size of expected. It leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(alphas.size(), expected.size()) << when;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-5) << when << ", segment " << i;
}

// The expected pages fit progress times (pages - 1), rounded with halves going up, where progress
// is -offset / 600. With 5 pages, -75 gives 0.125 * 4 = 0.5 and so page 1, while -74 gives about
// 0.493 and page 0. A single page multiplies by 0 and stays on page 0.
TEST_F(PageIndicatorTest, ScrollOffsetPicksThePage)
{
    struct Case {
        float offset;
        int32_t pages;
        int32_t page;
    };
    // Progress 0.25 of three pages lands exactly on the boundary to page 1.
    const Case cases[] = {
        {0, 3, 0},    {-150, 3, 1}, {-300, 3, 1},  {-450, 3, 2}, {-600, 3, 2}, {-149, 3, 0},
        {-89, 5, 1},  {-90, 5, 1},  {-74, 5, 0},   {-75, 5, 1},  {-525, 5, 4}, {-524, 5, 3},
        {-300, 1, 0}, {-600, 2, 1}, {-299, 2, 0},
    };
    for (const Case& c : cases) {
        // Made afresh for each case, so no page carries over from the case before.
        UIXPageIndicator indicator(UIList::HORIZONTAL, IDLE, LIT, c.pages);
        indicator.SetScrolledComponent(m_view.get());
        ScrollTo(c.offset);
        // The view was scrolled after being attached, so it takes an Update to pick the page; a
        // frame of zero length is enough.
        indicator.Update(0.0f);
        EXPECT_EQ(indicator.GetCurrentPage(), c.page) << c.offset << " of " << c.pages << " pages";
    }
}

TEST_F(PageIndicatorTest, ContentThatFitsStaysOnTheFirstPage)
{
    // SetContent hands back the content it replaces and the caller then owns it, hence the delete.
    // The new content is as large as the view, which leaves a scroll range of 0.
    delete m_view->SetContent(new Leaf("small", nullptr, UIPoint(), UISize(100, 100)), true);
    UIXPageIndicator indicator(UIList::HORIZONTAL, IDLE, LIT, 3);
    indicator.SetScrolledComponent(m_view.get());
    indicator.Update(0.1f);
    EXPECT_EQ(indicator.GetCurrentPage(), 0);
    ExpectAlphas(indicator, {1, 0, 0}, "no range");
}

TEST_F(PageIndicatorTest, HighlightCrossFadesAndTurnsBackFromTheAlphaReached)
{
    UIXPageIndicator indicator(UIList::HORIZONTAL, IDLE, LIT, 3);
    ExpectAlphas(indicator, {0, 0, 0}, "before the first update");
    indicator.Update(0.01f);
    ExpectAlphas(indicator, {1, 0, 0}, "page 0 shown at once: made with no fade time");
    // Set only once page 0 is lit. From here a full fade takes 0.2 seconds, so a frame of 0.05
    // moves an alpha by 0.25.
    indicator.SetFadeTime(0.2f);
    indicator.SetScrolledComponent(m_view.get());

    struct Step {
        float offset;
        float dt;
        std::vector<float> alphas;
        const char* when;
    };
    // Turning around keeps the rate rather than starting a new 0.2 second fade: from 0.5, a frame
    // of 0.05 gives 0.75, 0.04 adds 0.2 for 0.95, and the next 0.05 would pass 1 and is held
    // there.
    const Step steps[] = {
        // The page changes after the segments' own fade of that frame.
        {-300, 0.05f, {1, 0, 0}, "page 1 picked"},
        {-300, 0.05f, {0.75f, 0.25f, 0}, "a quarter into the fade"},
        {-300, 0.05f, {0.5f, 0.5f, 0}, "halfway"},
        // Back to page 0: both fades turn around where they are.
        {0, 0.0f, {0.5f, 0.5f, 0}, "page 0 picked again"},
        {0, 0.05f, {0.75f, 0.25f, 0}, "fading back"},
        {0, 0.04f, {0.95f, 0.05f, 0}, "nearly back"},
        {0, 0.05f, {1, 0, 0}, "the fade ends at its target"},
        {-600, 0.1f, {1, 0, 0}, "page 2 picked"},
        {-600, 0.1f, {0.5f, 0, 0.5f}, "the highlight jumps over page 1"},
        {-600, 1.0f, {0, 0, 1}, "done"},
    };
    // One indicator runs through all the rows, so each row starts from the alphas the previous one
    // left; moving or inserting a row changes what the later ones must expect.
    for (const Step& s : steps) {
        ScrollTo(s.offset);
        indicator.Update(s.dt);
        ExpectAlphas(indicator, s.alphas, s.when);
    }
}

TEST_F(PageIndicatorTest, PageCountChangesRebuildTheSegments)
{
    UIXPageIndicator indicator(UIList::HORIZONTAL, IDLE, LIT, 3);
    indicator.Update(0.01f);
    UIXPageIndicator::IndicatorSegment* first = indicator.GetSegment(0);
    indicator.SetPageCount(3);
    EXPECT_EQ(indicator.GetSegment(0), first) << "the same count keeps the segments";
    EXPECT_EQ(indicator.GetCurrentPage(), 0);

    // A different count resets the current page to -1, whereas a new indicator starts on page 0.
    // With no view to follow, Update leaves it at -1 and every segment unlit.
    indicator.SetPageCount(4);
    EXPECT_EQ(indicator.GetPageCount(), 4);
    EXPECT_EQ(indicator.GetCurrentPage(), -1);
    indicator.Update(0.01f);
    ExpectAlphas(indicator, {0, 0, 0, 0}, "no page until a view is followed");
    EXPECT_EQ(indicator.GetSize(), UISize(48, 12)) << "four 12 x 12 segments side by side";
    // Segments made later get the same pictures, the idle one centred on top.
    const UIXPageIndicator::IndicatorSegment* last = indicator.GetSegment(3);
    EXPECT_EQ(last->GetIdleImage()->GetImage(), Zelk::AssetDict::Get<Zelk::Surface>(IDLE));
    // Three segments of 12 pixels put the last one at x = 36, and centring 8 pixels in 12 leaves
    // (12 - 8) / 2 = 2 on each side.
    EXPECT_EQ(last->GetIdleImage()->GetScreenOrigin(), UIPoint(36 + 2, 2));
    EXPECT_EQ(last->GetChildren().back(), last->GetIdleImage());

    // Scrolled before the view is attached, to show that SetScrolledComponent picks the page
    // itself, without an Update: progress 1 times 3 is page 3. One short frame then lights it
    // fully, as no fade time was set.
    ScrollTo(-600);
    indicator.SetScrolledComponent(m_view.get());
    EXPECT_EQ(indicator.GetCurrentPage(), 3);
    indicator.Update(0.01f);
    ExpectAlphas(indicator, {0, 0, 0, 1}, "followed");

    // The view is still followed here, so Update has to cope with an offset but no pages;
    // GetSegment gives null for an index beyond the count.
    indicator.SetPageCount(0);
    EXPECT_EQ(indicator.GetPageCount(), 0);
    indicator.Update(0.01f);
    EXPECT_EQ(indicator.GetSegment(0), nullptr);
}

} // namespace
