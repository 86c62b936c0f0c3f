/*
 * XML documents are built from strings, owned buffers, streams and files, then read through
 * XmlIterator cursors. A failed parse gives a null pointer, and a lookup that finds nothing gives
 * an invalid cursor. The typed readers take their target by reference, so the tests preset it with
 * a marker value to show whether it was written. Most tests parse a small literal, move to an
 * element with the helpers below and read its text or attributes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "zelk/base/IOStream.h"
#include "zelk/base/Xml.h"
#include "zelk/network/Uri.h"
#include "zelk/system/Memory.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"

using Zelk::NarrowString;
using Zelk::SmartPtr;
using Zelk::WideString;
using Zelk::Xml;
using Zelk::XmlIterator;

namespace {

SmartPtr<Xml> Parse(const char* text)
{
    return Xml::CreateFromString(text);
}

// The first child element named name under the document's root.
XmlIterator Element(const SmartPtr<Xml>& xml, const char* name)
{
    // Works for a missing name as well: the cursor it returns is then invalid, which several tests
    // rely on.
    return XmlIterator(XmlIterator::Root(xml.Get()), name);
}

// A read-only stream over a byte string that may deliver fewer bytes than
// its length claims.
class MemoryStream : public Zelk::SeekableStream {
public:
    MemoryStream(std::string bytes, uint32_t readLimit)
        : m_bytes(std::move(bytes)), m_limit(readLimit) {}
    // Delivers the smallest of the request, the per-call limit and the bytes left, so it returns 0
    // at the end. Length still reports the full size, which lets a test make the two disagree.
    int32_t Read(void* buffer, uint32_t size) override
    {
        uint32_t n = std::min<uint32_t>({size, m_limit, static_cast<uint32_t>(m_bytes.size() - m_pos)});
        std::memcpy(buffer, m_bytes.data() + m_pos, n);
        m_pos += n;
        return static_cast<int32_t>(n);
    }
    int32_t Write(const void*, uint32_t) override { return 0; }
    // The origin argument is ignored and the offset is taken from the start.
    bool Seek(int32_t offset, int32_t) override { m_pos = static_cast<uint32_t>(offset); return true; }
    uint32_t Tell() override { return m_pos; }
    uint32_t Length() override { return static_cast<uint32_t>(m_bytes.size()); }

private:
    std::string m_bytes;
    uint32_t m_limit;
    uint32_t m_pos = 0;
};

} // namespace

TEST(Xml, RootSkipsDeclarationCommentsAndDoctype)
{
    SmartPtr<Xml> xml = Parse("<?xml version=\"1.0\"?>\n<!-- note -->\n<!DOCTYPE r>\n<r><a/></r>");
    ASSERT_TRUE(xml);
    XmlIterator root = XmlIterator::Root(xml.Get());
    ASSERT_TRUE(root.IsValid());
    EXPECT_STREQ(root.GetName(), "r");
    // The root is the first element, not the first node, so the comment and doctype ahead of it do
    // not get in the way.
    EXPECT_STREQ(root.Child().GetName(), "a");
}

TEST(Xml, MalformedOrEmptyTextGivesNull)
{
    // The cases cover unclosed and mismatched tags, bad attribute quoting, stray markup and text
    // with no element. "<r/><" shows that a complete root does not excuse broken text after it.
    const char* BAD[] = {
        "<r>", "<r></s>", "<r a=\"1></r>", "<r a=1/>", "<<", "text only", "<r/><", "</r>",
    };
    for (const char* text : BAD) {
        EXPECT_FALSE(Parse(text)) << text;
    }
    EXPECT_FALSE(Xml::CreateFromString(NarrowString()));
    // Constructing the object directly gives no null to test, so the parse state is asked for
    // instead.
    EXPECT_FALSE(Xml(NarrowString()).IsParsed());

    // The buffer belongs to the document either way (ASan checks the frees).
    char* bad = new char[3]{'<', 'r', '>'};
    // Neither array has a terminating zero, so the length passed is the only bound on the text.
    EXPECT_FALSE(Xml::CreateFromBuffer(bad, 3));
    char* good = new char[4]{'<', 'r', '/', '>'};
    SmartPtr<Xml> xml = Xml::CreateFromBuffer(good, 4);
    ASSERT_TRUE(xml);
    EXPECT_STREQ(XmlIterator::Root(xml.Get()).GetName(), "r");
}

TEST(Xml, ParserAllocatesThroughTheEngine)
{
    // Parsing comes first because the hooks checked below are global pugixml settings that must be
    // in place once a document has been parsed.
    ASSERT_TRUE(Parse("<r/>"));
    EXPECT_EQ(pugi::get_memory_allocation_function(), &ZelkMalloc);
    EXPECT_EQ(pugi::get_memory_deallocation_function(), &ZelkFree);
}

TEST(Xml, StreamParsesOnlyTheBytesDelivered)
{
    MemoryStream whole("<r><a>1</a></r>", 1000);
    SmartPtr<Xml> xml = Xml::CreateFromStream(&whole);
    ASSERT_TRUE(xml);
    EXPECT_STREQ(Element(xml, "a").GetText(), "1");

    // Length reports 15 bytes but a read delivers only "<r><a>". Parsing has to stop at the
    // delivered count and fail on the open tags, not run on into unfilled buffer.
    MemoryStream truncated("<r><a>1</a></r>", 6);
    EXPECT_FALSE(Xml::CreateFromStream(&truncated));
    MemoryStream empty("", 1000);
    EXPECT_FALSE(Xml::CreateFromStream(&empty));
    EXPECT_FALSE(Xml::CreateFromStream(nullptr));
}

TEST(Xml, LoadsFilesThroughTheFileSystem)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::MakeDirs("data"));
    // The mount turns the prefix save/ into save_ inside data, so this file is opened below as
    // save/doc.xml.
    ASSERT_TRUE(TestSupport::WriteFileText("data/save_doc.xml", "<r><a>x</a></r>"));
    ASSERT_TRUE(TestSupport::WriteFileText("data/save_bad.xml", "<r><a>x</r>"));
    Zelk::Vfs::Init();
    Zelk::Vfs::MountSaveFolder("data", "save/", 0);

    SmartPtr<Xml> xml = Xml::LoadFile("save/doc.xml");
    ASSERT_TRUE(xml);
    EXPECT_STREQ(Element(xml, "a").GetText(), "x");
    EXPECT_FALSE(Xml::LoadFile("save/bad.xml"));
    EXPECT_FALSE(Xml::LoadFile("save/missing.xml"));
    EXPECT_FALSE(Xml::LoadFile(nullptr));
    // The file system is shut down while the temporary directory still exists, since dir is
    // destroyed at the end of the scope.
    Zelk::Vfs::Shutdown();
}

TEST(Xml, DetectsUtf16)
{
    // The leading U+FEFF is the byte order mark from which the encoding is detected.
    const char16_t text[] = u"\xFEFF<r>\u00E9</r>";
    // sizeof counts the closing zero unit, which is subtracted so that it does not become part of
    // the document.
    std::string bytes(reinterpret_cast<const char*>(text), sizeof(text) - sizeof(char16_t));
    MemoryStream stream(bytes, 1000);
    SmartPtr<Xml> xml = Xml::CreateFromStream(&stream);
    ASSERT_TRUE(xml);
    // Text is handed out as UTF-8 whatever the source encoding was, so the single UTF-16 unit
    // becomes two bytes.
    EXPECT_STREQ(XmlIterator::Root(xml.Get()).GetText(), "\xC3\xA9");
}

TEST(XmlIterator, FilteredAndUnfilteredWalks)
{
    SmartPtr<Xml> xml = Parse("<r><a n=\"1\"/>x<b/><a n=\"2\"/><c/><a n=\"3\"/></r>");
    ASSERT_TRUE(xml);

    std::string seen;
    // The name given at construction stays with the cursor, so Next skips the text, b and c nodes
    // between the a elements.
    for (XmlIterator it = Element(xml, "a"); it.IsValid(); it.Next()) {
        seen += it.GetName();
        seen += it.GetAttribute("n");
    }
    EXPECT_EQ(seen, "a1a2a3");

    std::vector<std::string> all;
    // A null name turns the filter off. The walk then visits text nodes too, and the "x" shows up
    // as the empty name in second place.
    for (XmlIterator it(XmlIterator::Root(xml.Get()), nullptr); it.IsValid(); it.Next()) {
        all.push_back(it.GetName());
    }
    EXPECT_EQ(all, (std::vector<std::string>{"a", "", "b", "a", "c", "a"}));

    XmlIterator missing = Element(xml, "zzz");
    EXPECT_FALSE(missing.IsValid());
    // Advancing an invalid cursor is allowed and leaves it invalid, and its getters return null
    // instead of an empty string.
    missing.Next();
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.GetName(), nullptr);
    EXPECT_EQ(missing.GetText(), nullptr);
    EXPECT_EQ(missing.GetAttribute("n"), nullptr);
    EXPECT_FALSE(XmlIterator().IsValid());
    // Invalidity carries over: a child cursor made from an invalid parent, or a root taken from a
    // null document, is invalid too.
    EXPECT_FALSE(XmlIterator(missing, "a").IsValid());
    EXPECT_FALSE(XmlIterator::Root(nullptr).IsValid());
}

TEST(XmlIterator, TextAndAttributeValues)
{
    SmartPtr<Xml> xml = Parse("<r>"
                              "<mixed> one <x/>two</mixed>"
                              "<blank>  \n\t </blank>"
                              "<amp>a &amp; b &#x41;</amp>"
                              "<cdata><![CDATA[<raw>]]></cdata>"
                              "<attrs lf=\"a\nb\" empty=\"\" set=\"v\"/>"
                              "</r>");
    ASSERT_TRUE(xml);
    // Only the first piece of text is returned, with its spaces kept; "two" after the child
    // element is not joined on.
    EXPECT_STREQ(Element(xml, "mixed").GetText(), " one ");
    // Text made only of whitespace reads as empty, not as null, because the element itself exists.
    EXPECT_STREQ(Element(xml, "blank").GetText(), "");
    EXPECT_STREQ(Element(xml, "amp").GetText(), "a & b A");
    EXPECT_STREQ(Element(xml, "cdata").GetText(), "<raw>");

    XmlIterator attrs = Element(xml, "attrs");
    // A line break inside an attribute value is normalized to a space during parsing.
    EXPECT_STREQ(attrs.GetAttribute("lf"), "a b");
    // The second argument decides whether an attribute with an empty value counts as present. It
    // does not help an absent one, and names match by case.
    EXPECT_TRUE(attrs.HasAttribute("empty", true));
    EXPECT_FALSE(attrs.HasAttribute("empty", false));
    EXPECT_TRUE(attrs.HasAttribute("set", false));
    EXPECT_FALSE(attrs.HasAttribute("none", true));
    EXPECT_FALSE(attrs.HasAttribute("SET", true));
}

TEST(XmlIterator, NumberTextReaders)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // The prefix selects the base, so 010 is octal 8 and 0x1f is 31. Leading space is skipped and
    // reading stops at the first character that does not fit, giving 12 for "12abc". With no
    // digits the call fails and the target keeps its 99.
    const Case INTS[] = {
        {"010", true, 8}, {"0x1f", true, 31}, {"12abc", true, 12}, {" -7", true, -7},
        {"abc", false, 99}, {"", false, 99},
    };
    for (const Case& c : INTS) {
        SmartPtr<Xml> xml = Parse((std::string("<r>") + c.text + "</r>").c_str());
        ASSERT_TRUE(xml) << c.text;
        XmlIterator root = XmlIterator::Root(xml.Get());
        int value = 99;
        EXPECT_EQ(root.ReadIntText(value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        int16_t shortValue = 99;
        EXPECT_EQ(root.ReadShortText(shortValue), c.ok) << c.text;
    }

    SmartPtr<Xml> xml = Parse("<r><f>1e3</f><g>-2.25</g><h>abc</h>"
                              "<v>1, 2 ,3</v><w> -1.5 ,0.5,  4 </w><two>1, 2</two><s>-12</s></r>");
    ASSERT_TRUE(xml);
    float f = 7;
    EXPECT_TRUE(Element(xml, "f").ReadFloatText(f));
    // The exponent is not read: "1e3" stops after the 1.
    EXPECT_EQ(f, 1.0f);
    EXPECT_TRUE(Element(xml, "g").ReadFloatText(f));
    EXPECT_EQ(f, -2.25f);
    // Unlike the integer readers, the float reader succeeds on text without digits and stores
    // zero.
    EXPECT_TRUE(Element(xml, "h").ReadFloatText(f));
    EXPECT_EQ(f, 0.0f);

    float x = 9, y = 9, z = 9;
    EXPECT_TRUE(Element(xml, "v").ReadVectorText(x, y, z));
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(z, 3.0f);
    // Spaces may stand on either side of the commas and around the whole list.
    EXPECT_TRUE(Element(xml, "w").ReadVectorText(x, y, z));
    EXPECT_EQ(x, -1.5f);
    EXPECT_EQ(y, 0.5f);
    EXPECT_EQ(z, 4.0f);
    // The targets are reset so that a partial write would show. Two numbers are not enough, and x
    // stays 9 even though its own value could be read.
    x = y = z = 9;
    EXPECT_FALSE(Element(xml, "two").ReadVectorText(x, y, z));
    EXPECT_EQ(x, 9.0f);
    EXPECT_EQ(z, 9.0f);

    int16_t s = 0;
    EXPECT_TRUE(Element(xml, "s").ReadShortText(s));
    EXPECT_EQ(s, -12);
}

// Text accepts only the lowercase words true and false, while attributes also take 1, 0, yes and
// no. Other spellings, including a leading space, leave the target as it was.
TEST(XmlIterator, BooleanWordsDifferForTextAndAttributes)
{
    struct Case {
        const char* word;
        int text;      // -1: left unchanged
        int attribute; // -1: left unchanged
    };
    const Case CASES[] = {
        {"true", 1, 1}, {"false", 0, 0}, {"TRUE", -1, -1}, {"1", -1, 1}, {"0", -1, 0},
        {"yes", -1, 1}, {"no", -1, 0}, {"Yes", -1, -1}, {"", -1, -1}, {" true", -1, -1},
    };
    for (const Case& c : CASES) {
        std::string doc = std::string("<r a=\"") + c.word + "\">" + c.word + "</r>";
        SmartPtr<Xml> xml = Parse(doc.c_str());
        ASSERT_TRUE(xml) << c.word;
        XmlIterator root = XmlIterator::Root(xml.Get());
        // Running from both starting values separates "left unchanged" from "set": the text "1"
        // must end as false from false and as true from true, which no fixed result could satisfy.
        for (bool start : {false, true}) {
            bool fromText = start;
            root.ReadBoolText(fromText);
            EXPECT_EQ(fromText, c.text == -1 ? start : c.text == 1) << c.word;
            bool fromAttribute = start;
            root.ReadBoolAttribute("a", fromAttribute);
            EXPECT_EQ(fromAttribute, c.attribute == -1 ? start : c.attribute == 1) << c.word;
        }
    }
}

TEST(XmlIterator, AttributeReaders)
{
    // The values test the range of each type: 4000000000 is beyond a signed int, and 65535 is the
    // largest value of a 16-bit unsigned one.
    SmartPtr<Xml> xml = Parse("<r i=\"0x10\" neg=\"-3\" u=\"4000000000\" s=\"-300\" us=\"65535\""
                              " f=\"2.5e2\" word=\"abc\" wide=\"\xC3\xA9t\xC3\xA9\"/>");
    ASSERT_TRUE(xml);
    XmlIterator r = XmlIterator::Root(xml.Get());

    int i = 0;
    EXPECT_TRUE(r.ReadIntAttribute("i", i));
    EXPECT_EQ(i, 16);
    EXPECT_TRUE(r.ReadIntAttribute("neg", i));
    EXPECT_EQ(i, -3);
    // A present attribute that holds no number fails like an absent one, and the -3 from the
    // previous read survives.
    EXPECT_FALSE(r.ReadIntAttribute("word", i));
    EXPECT_EQ(i, -3);
    unsigned int u = 0;
    EXPECT_TRUE(r.ReadUIntAttribute("u", u));
    EXPECT_EQ(u, 4000000000u);
    int16_t s = 0;
    EXPECT_TRUE(r.ReadShortAttribute("s", s));
    EXPECT_EQ(s, -300);
    uint16_t us = 0;
    EXPECT_TRUE(r.ReadUShortAttribute("us", us));
    EXPECT_EQ(us, 65535);
    float f = 0;
    EXPECT_TRUE(r.ReadFloatAttribute("f", f));
    // As with element text, the exponent in "2.5e2" is dropped.
    EXPECT_EQ(f, 2.5f);
    NarrowString text;
    EXPECT_TRUE(r.ReadStringAttribute("word", text));
    EXPECT_EQ(text, "abc");
    WideString wide;
    EXPECT_TRUE(r.ReadWideAttribute("wide", wide));
    EXPECT_EQ(wide, WideString(U"\u00E9t\u00E9"));

    // Absent attributes (and invalid cursors) leave every target alone.
    XmlIterator invalid;
    // A valid cursor without the attribute and a cursor on nothing go through the same checks, so
    // callers can preset defaults and skip a validity test.
    for (const XmlIterator& it : {r, invalid}) {
        int ki = 5;
        unsigned int ku = 5;
        int16_t ks = 5;
        uint16_t kus = 5;
        float kf = 5;
        bool kb = true;
        NarrowString kt = "keep";
        WideString kw = U"keep";
        EXPECT_FALSE(it.ReadIntAttribute("none", ki));
        EXPECT_FALSE(it.ReadUIntAttribute("none", ku));
        EXPECT_FALSE(it.ReadShortAttribute("none", ks));
        EXPECT_FALSE(it.ReadUShortAttribute("none", kus));
        EXPECT_FALSE(it.ReadFloatAttribute("none", kf));
        EXPECT_FALSE(it.ReadStringAttribute("none", kt));
        EXPECT_FALSE(it.ReadWideAttribute("none", kw));
        // The boolean reader is called without checking a result, so only the kept value tells
        // that nothing was read.
        it.ReadBoolAttribute("none", kb);
        EXPECT_EQ(ki, 5);
        EXPECT_EQ(ku, 5u);
        EXPECT_EQ(ks, 5);
        EXPECT_EQ(kus, 5);
        EXPECT_EQ(kf, 5.0f);
        EXPECT_TRUE(kb);
        EXPECT_EQ(kt, "keep");
        EXPECT_EQ(kw, WideString(U"keep"));
    }
}

TEST(XmlIterator, MissingElementLeavesTextTargetsUnchanged)
{
    SmartPtr<Xml> xml = Parse("<r><a>5</a></r>");
    ASSERT_TRUE(xml);
    // There is no b element, so this cursor is invalid.
    XmlIterator missing = Element(xml, "b");
    int i = 1;
    int16_t s = 1;
    float f = 1, x = 1, y = 1, z = 1;
    bool b = true;
    NarrowString text = "keep";
    WideString wide = U"keep";
    EXPECT_FALSE(missing.ReadIntText(i));
    EXPECT_FALSE(missing.ReadShortText(s));
    EXPECT_FALSE(missing.ReadFloatText(f));
    EXPECT_FALSE(missing.ReadVectorText(x, y, z));
    EXPECT_FALSE(missing.ReadText(text));
    EXPECT_FALSE(missing.ReadWideText(wide));
    missing.ReadBoolText(b);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_TRUE(b);
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(wide, WideString(U"keep"));

    // The same targets are then read from an element that exists, which shows that they kept their
    // values for lack of an element and not because the readers never write.
    EXPECT_TRUE(Element(xml, "a").ReadText(text));
    EXPECT_EQ(text, "5");
    EXPECT_TRUE(Element(xml, "a").ReadWideText(wide));
    EXPECT_EQ(wide, WideString(U"5"));
}

TEST(XmlIterator, UriReaders)
{
    // The attribute holds every part of a URI once, so a piece assigned to the wrong field would
    // show up below.
    SmartPtr<Xml> xml = Parse("<r href=\"s://u@h:81/p?a=b#f\"><u>http://example.test/a%20b</u></r>");
    ASSERT_TRUE(xml);
    XmlIterator root = XmlIterator::Root(xml.Get());
    Zelk::Uri uri;
    EXPECT_TRUE(root.ReadUriAttribute("href", uri));
    EXPECT_EQ(uri.GetUserInfo(), "u");
    EXPECT_EQ(uri.GetHost(), "h");
    EXPECT_EQ(uri.GetPort(), "81");
    EXPECT_EQ(uri.GetPath(), "/p");
    EXPECT_EQ(uri.GetQuery(), "a=b");
    EXPECT_EQ(uri.GetFragment(), "f");
    EXPECT_TRUE(XmlIterator(root, "u").ReadUriText(uri));
    EXPECT_EQ(uri.GetHost(), "example.test");
    // Percent escapes are decoded in the path, so %20 reads back as a space.
    EXPECT_EQ(uri.GetPath(), "/a b");
    // The second read reuses the object, and the user info left by the first must be gone: a
    // successful read replaces all parts, not just those present in the new text.
    EXPECT_EQ(uri.GetUserInfo(), "");

    EXPECT_FALSE(root.ReadUriAttribute("none", uri));
    EXPECT_FALSE(XmlIterator(root, "missing").ReadUriText(uri));
    // Both failed reads leave the earlier URI in place.
    EXPECT_EQ(uri.GetHost(), "example.test");
}
