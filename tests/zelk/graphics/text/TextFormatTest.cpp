// Text formats (inheritance through parent links, insertion, merging), font
// sets and glyph-run measures.
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "zelk/graphics/text/DrawBit.h"
#include "zelk/graphics/text/FontSet.h"
#include "zelk/graphics/text/TextFormat.h"

using Zelk::Color;
using Zelk::SmartPtr;
using Zelk::Text::DrawBit;
using Zelk::Text::DrawBitIt;
using Zelk::Text::FontSet;
using Zelk::Text::Format;

// With no flag set and no parent to ask, the getters answer from the format's own fields, so this
// pins the initial field values.
TEST(TextFormat, DefaultAnswersBlackAndZeros)
{
    Format f;
    EXPECT_EQ(0u, f.m_setFlags);
    EXPECT_EQ(Color(0, 0, 0, 255), f.GetColor());
    EXPECT_TRUE(f.GetFontName().empty());
    EXPECT_EQ(0, f.GetLetterSpacing());
    EXPECT_EQ(0, f.GetLineSpacing());
    EXPECT_EQ(0, f.GetAlignment());
    EXPECT_EQ(0, f.GetProperty32());
    EXPECT_EQ(0u, f.GetWhitespace());
    EXPECT_EQ(0, f.GetProperty128());
    EXPECT_EQ(0, f.GetVerticalAlignment());
    EXPECT_EQ(nullptr, f.m_fontSet.Get());
    EXPECT_EQ(nullptr, f.GetParent());
}

// Each property is looked up separately: a format's own flagged value first, then the nearest
// flagged ancestor, and failing both the raw field of the topmost format.
TEST(TextFormat, UnsetPropertiesComeFromTheNearestAncestorThatSetsThem)
{
    SmartPtr<Format> root = new Format();
    SmartPtr<Format> middle = new Format();
    SmartPtr<Format> child = new Format();
    // A null second argument appends at the lower end, so these two calls build root, middle,
    // child from the top down.
    middle->InsertBetween(root.Get(), nullptr);
    child->InsertBetween(middle.Get(), nullptr);

    root->SetColor(Color(255, 0, 0));
    root->SetLetterSpacing(3);
    root->m_alignment = 2;             // written without its flag
    middle->SetColor(Color(0, 255, 0));
    child->SetAlignment(1);

    EXPECT_EQ(Color(0, 255, 0), child->GetColor());  // middle is nearer than root
    // The walk passes middle, which has a colour but no letter spacing flag, and finds 3 at the
    // root.
    EXPECT_EQ(3, child->GetLetterSpacing());
    EXPECT_EQ(1, child->GetAlignment());             // own flag wins over the parents
    EXPECT_EQ(2, middle->GetAlignment());            // nobody sets it: the root's own field
    EXPECT_EQ(0, child->GetLineSpacing());

    // Nothing resolves downwards: the root keeps its own field.
    EXPECT_EQ(2, root->GetAlignment());
}

// The parent link does not keep its target alive. Whoever builds a chain must hold its formats for
// as long as inherited values are needed.
TEST(TextFormat, DeadParentCountsAsNone)
{
    SmartPtr<Format> child = new Format();
    {
        SmartPtr<Format> parent = new Format();
        parent->SetColor(Color(255, 0, 0));
        child->InsertBetween(parent.Get(), nullptr);
        // Reading the colour does not store it in the child; once the parent is gone, the child is
        // back to its own black.
        EXPECT_EQ(Color(255, 0, 0), child->GetColor());
    }
    EXPECT_EQ(nullptr, child->GetParent());
    EXPECT_EQ(Color(0, 0, 0, 255), child->GetColor());
}

TEST(TextFormat, CopyDropsLinksAndSharesTheFontSet)
{
    SmartPtr<Format> parent = new Format();
    SmartPtr<Format> original = new Format();
    original->InsertBetween(parent.Get(), nullptr);
    original->m_fontSet = new FontSet();
    original->SetFontName("big");
    original->SetWhitespace(3);
    // Writing the field directly does not mark it as set, so the flag has to be added by hand.
    original->m_property32 = 7;
    original->m_setFlags |= Format::FLAG_PROPERTY32;

    // Kept as a raw pointer first, so that the count can be read before a SmartPtr adds its own
    // reference. It must start at 0 and not take over the original's count, or the copy would
    // never be freed.
    Format* fresh = new Format(*original);
    EXPECT_EQ(0, fresh->GetRefCount());
    SmartPtr<Format> copy = fresh;
    EXPECT_EQ(nullptr, copy->GetParent());
    EXPECT_EQ(nullptr, copy->GetChild());
    // The same set object, not a duplicate: a font added through one format is visible through the
    // other.
    EXPECT_EQ(original->m_fontSet.Get(), copy->m_fontSet.Get());
    EXPECT_EQ(original->m_setFlags, copy->m_setFlags);
    EXPECT_EQ("big", copy->GetFontName());
    EXPECT_EQ(3u, copy->GetWhitespace());
    EXPECT_EQ(7, copy->GetProperty32());
}

TEST(TextFormat, InsertBetweenRelinksBothNeighbours)
{
    SmartPtr<Format> p = new Format();
    SmartPtr<Format> c = new Format();
    SmartPtr<Format> m = new Format();
    c->InsertBetween(p.Get(), nullptr);
    // Turns the chain p, c into p, m, c. Four links change hands, two in m and one in each
    // neighbour, and the checks below cover all four.
    m->InsertBetween(p.Get(), c.Get());
    EXPECT_EQ(p.Get(), m->GetParent());
    EXPECT_EQ(c.Get(), m->GetChild());
    EXPECT_EQ(m.Get(), c->GetParent());
    EXPECT_EQ(m.Get(), p->GetChild());

    // Without a parent: m loses its parent, nothing above changes.
    SmartPtr<Format> n = new Format();
    // Takes c away from m: c now has n as its parent, while p goes on pointing to m.
    n->InsertBetween(nullptr, c.Get());
    EXPECT_EQ(nullptr, n->GetParent());
    EXPECT_EQ(n.Get(), c->GetParent());
    EXPECT_EQ(m.Get(), p->GetChild());
}

TEST(TextFormat, InheritFontSetTakesTheParentsSet)
{
    SmartPtr<Format> parent = new Format();
    parent->m_fontSet = new FontSet();
    SmartPtr<Format> child = new Format();
    child->m_fontSet = new FontSet();
    child->InsertBetween(parent.Get(), nullptr);
    // Has to follow the linking, since the set comes from the parent. The child's own set is
    // replaced even though it was not null.
    child->InheritFontSet();
    EXPECT_EQ(parent->m_fontSet.Get(), child->m_fontSet.Get());
}

// Merge flattens a stretch of a chain into one unlinked format. It walks from the leaf upwards,
// with the stop format itself included.
TEST(TextFormat, MergeCollectsFlagsFromLeafUpToStop)
{
    SmartPtr<Format> above = new Format();
    SmartPtr<Format> stop = new Format();
    SmartPtr<Format> leaf = new Format();
    stop->InsertBetween(above.Get(), nullptr);
    leaf->InsertBetween(stop.Get(), nullptr);
    above->SetLineSpacing(9);          // beyond the stop: not merged
    stop->SetColor(Color(10, 20, 30));
    leaf->SetLetterSpacing(4);

    Format target;
    // A leftover flag, there to show that Merge starts from a cleared set and does not add to what
    // the target had.
    target.m_setFlags = Format::FLAG_ALIGNMENT;
    target.Merge(stop.Get(), leaf.Get());
    EXPECT_EQ(Format::FLAG_COLOR | Format::FLAG_LETTER_SPACING, target.m_setFlags);
    // The target has no parent, so the values must have been copied into its own fields and not
    // merely flagged.
    EXPECT_EQ(Color(10, 20, 30), target.GetColor());
    EXPECT_EQ(4, target.GetLetterSpacing());
    EXPECT_EQ(0, target.GetLineSpacing());
    EXPECT_EQ(nullptr, target.m_fontSet.Get());
    EXPECT_EQ(nullptr, target.GetParent());
}

TEST(TextFormat, MergeWithStopOutsideTheChainWalksToTheRoot)
{
    SmartPtr<Format> root = new Format();
    SmartPtr<Format> leaf = new Format();
    leaf->InsertBetween(root.Get(), nullptr);
    root->SetVerticalAlignment(2);
    Format unrelated;

    Format target;
    // The stop is never met on the way up, so the walk ends after the root, whose properties are
    // still merged.
    target.Merge(&unrelated, leaf.Get());
    EXPECT_EQ(Format::FLAG_VERTICAL_ALIGNMENT, target.m_setFlags);
    EXPECT_EQ(2, target.m_verticalAlignment);
}

TEST(FontSet, FirstNameIsTheDefaultAndFirstFontStays)
{
    SmartPtr<Zelk::FontEx> f1 = new Zelk::FontEx();
    SmartPtr<Zelk::FontEx> f2 = new Zelk::FontEx();
    SmartPtr<Zelk::FontEx> f3 = new Zelk::FontEx();
    FontSet set;
    // An empty set has no default to fall back on, so the lookup gives null.
    EXPECT_EQ(nullptr, set.GetFont("A"));
    EXPECT_FALSE(set.HasDefaultFont());

    set.AddFont("A", f1.Get());
    set.AddFont("B", f2.Get());
    // A name already in the set keeps its first font; f3 is neither stored nor counted, which is
    // why the count below is 2.
    set.AddFont("A", f3.Get());
    EXPECT_EQ("A", set.GetDefaultName());
    EXPECT_EQ(f2.Get(), set.GetFont("B"));
    // An unknown name falls back to the default font. HasFont does not fall back, so it is the one
    // to ask whether a name exists.
    EXPECT_EQ(f1.Get(), set.GetFont("never"));
    EXPECT_EQ(f1.Get(), set.GetFont(""));
    EXPECT_EQ(f1.Get(), set.GetFont("A"));
    EXPECT_EQ(2, set.GetFontCount());
    EXPECT_TRUE(set.HasDefaultFont());
    EXPECT_TRUE(set.HasFont("B"));
    EXPECT_FALSE(set.HasFont("C"));
    // The one reference left is the test's own SmartPtr.
    EXPECT_EQ(1, f3->GetRefCount());  // dropped by the set
}

TEST(GlyphRun, WidthAndHeightSpanTheEntriesBeforeTheTerminator)
{
    // Entries need a page because a null page marks the end of a run. Its 4 x 4 size does not
    // matter, as the measures use the placements and rectangles.
    SmartPtr<Zelk::Surface> page = new Zelk::Surface(new Zelk::MemPixelData(4, 4, Zelk::A8));
    struct Case {
        std::vector<Zelk::Rect> glyphs;  // x, y, width, height of each entry's placement
        int32_t width;
        int32_t height;
    };
    // In the third case x runs from -3 to 10 + 2 = 12, a width of 15, and y from 0 to 14 + 12 =
    // 26. The span thus starts at the leftmost glyph, not at 0.
    const Case cases[] = {
        {{}, 0, 0},
        {{{5, 0, 7, 12}}, 7, 12},
        {{{-3, 0, 4, 12}, {10, 14, 2, 12}}, 15, 26},
        {{{0, 0, 5, 10}, {2, 3, 1, 1}}, 5, 10},  // an inner glyph changes nothing
    };
    for (const Case& c : cases) {
        // The extra element stays default-constructed, and its null page makes it the terminator.
        std::vector<DrawBit> run(c.glyphs.size() + 1);
        for (size_t i = 0; i < c.glyphs.size(); ++i)
            run[i] = DrawBit(c.glyphs[i].x, c.glyphs[i].y, page.Get(),
                             Zelk::Rect{0, 0, c.glyphs[i].width, c.glyphs[i].height}, Color());
        EXPECT_EQ(c.width, Zelk::Text::GlyphRunWidth(run.data()));
        EXPECT_EQ(c.height, Zelk::Text::GlyphRunHeight(run.data()));
    }
    // A terminator alone answers its own rectangle size.
    DrawBit lone;
    lone.rect = Zelk::Rect{0, 0, 6, 8};
    EXPECT_EQ(6, Zelk::Text::GlyphRunWidth(&lone));
    EXPECT_EQ(8, Zelk::Text::GlyphRunHeight(&lone));
}

// The last element is reserved for the terminator, so with a count of 3 the cursor can stand on 0
// or 1, and further calls to Next leave it at 1.
TEST(GlyphRun, CursorNeverReachesTheLastElement)
{
    DrawBit bits[3];
    DrawBitIt three(bits, 3);
    three.Next();
    EXPECT_EQ(1, three.GetIndex());
    three.Next();
    three.Next();
    EXPECT_EQ(1, three.GetIndex());
    // With one or two elements there is no second usable entry, so the cursor stays at 0.
    for (int count : {1, 2}) {
        DrawBitIt small(bits, count);
        small.Next();
        EXPECT_EQ(0, small.GetIndex());
    }
    DrawBit d;
    EXPECT_EQ(Color(0, 0, 0, 255), d.color);
    EXPECT_EQ(nullptr, d.page.Get());
}
