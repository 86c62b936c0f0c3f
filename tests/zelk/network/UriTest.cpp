/*
 * Pins down how Uri splits text into parts and puts them together again. Parse undoes
 * percent-encoding in the path, while the builders encode afresh, each with its own set of bytes
 * left alone. The tables therefore compare the stored parts and the rebuilt strings separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zelk/network/Uri.h"

using Zelk::Uri;

namespace {

// One input and the seven parts expected from it; an empty string stands for a part that is
// absent.
struct ParseCase {
    const char* text;
    const char* scheme;
    const char* userInfo;
    const char* host;
    const char* port;
    const char* path;
    const char* query;
    const char* fragment;
};

} // namespace

// Some rows look alike but differ: a lone slash after the host gives an empty path, yet with a
// query behind it the path is "/". Incomplete or invalid escapes such as %4 and %zz stay as
// written.
TEST(UriTest, ParseSplitsIntoSevenParts)
{
    const std::vector<ParseCase> cases = {
        {"s://h:8080/f/d.x?q=1&r=2", "s", "", "h", "8080", "/f/d.x", "q=1&r=2", ""},
        {"s://u@h:81/p?a=b#f", "s", "u", "h", "81", "/p", "a=b", "f"},
        {"s://h/", "s", "", "h", "", "", "", ""},
        {"s://h", "s", "", "h", "", "", "", ""},
        {"s://h/?q", "s", "", "h", "", "/", "q", ""},
        {"m:x@y", "m", "", "", "", "x@y", "", ""},
        {"s:/a//b", "", "", "", "", "", "", ""},
        {"no colon at all", "", "", "", "", "", "", ""},
        {"", "", "", "", "", "", "", ""},
        {"s:", "s", "", "", "", "", "", ""},
        {"s://h/p#f?x", "s", "", "h", "", "/p", "", "f?x"},
        {"s://h/a%20b", "s", "", "h", "", "/a b", "", ""},
        {"s://h/a%2Fb%2f", "s", "", "h", "", "/a/b/", "", ""},
        {"s://h/p%4", "s", "", "h", "", "/p%4", "", ""},
        {"s://h/p%zz", "s", "", "h", "", "/p%zz", "", ""},
        {"s://h:/p?#", "s", "", "h", "", "/p", "", ""},
        {"s://u@", "s", "u", "", "", "", "", ""},
        {"s://h/a@b", "s", "", "h", "", "/a@b", "", ""},
        {"s:p?a//b", "s", "", "", "", "p", "a//b", ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        Uri uri;
        // A leftover path shows that Parse resets parts the new text lacks, even when the text is
        // rejected.
        uri.SetPath("stale");
        uri.Parse(c.text);
        EXPECT_EQ(c.scheme, uri.GetScheme());
        EXPECT_EQ(c.userInfo, uri.GetUserInfo());
        EXPECT_EQ(c.host, uri.GetHost());
        EXPECT_EQ(c.port, uri.GetPort());
        EXPECT_EQ(c.path, uri.GetPath());
        EXPECT_EQ(c.query, uri.GetQuery());
        EXPECT_EQ(c.fragment, uri.GetFragment());
    }
}

TEST(UriTest, EncodeKeepsUnreservedAndChosenBytes)
{
    EXPECT_EQ("a%20b~", Uri::Encode("a b~"));
    EXPECT_EQ("%c3%a9-._~AZaz09", Uri::Encode("\xc3\xa9-._~AZaz09"));
    EXPECT_EQ("%2f%3a%3d", Uri::Encode("/:="));
    // The second argument names extra bytes to leave alone, so only the equals sign is encoded.
    EXPECT_EQ("/:%3d", Uri::Encode("/:=", "/:"));
    // Stops at the first zero byte.
    EXPECT_EQ("ab", Uri::Encode(Zelk::NarrowString("ab\0cd", 5)));
}

// GetAuthority keeps the @ that ToString writes as %40, and a slash in the query becomes %2f only
// in ToString. A space is encoded in the query and fragment but not in the path.
TEST(UriTest, BuildersReencodeTheParts)
{
    struct Case {
        const char* text;
        const char* authority;
        const char* target;
        const char* print;
    };
    const std::vector<Case> cases = {
        {"s://h/p?x=/y", "h", "/p?x=/y", "s://h/p?x=%2fy"},
        {"s://u@h/p", "u@h", "/p", "s://u%40h/p"},
        {"s://h:81/a%20b?a b=%25#f g", "h:81", "/a b?a%20b=%#f%20g", "s://h:81/a b?a%20b=%#f%20g"},
        {"m:x@y", "", "x@y", "m:x@y"},
        {"", "", "", ":"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Uri uri(c.text);
        EXPECT_EQ(c.authority, uri.GetAuthority());
        EXPECT_EQ(c.target, uri.GetPathQueryFragment());
        EXPECT_EQ(c.print, uri.ToString());
    }
}

TEST(UriTest, AddQueryParameterEncodesAndJoins)
{
    Uri uri("http://h/p");
    uri.AddQueryParameter("a b", "1&2");
    uri.AddQueryParameter("c", "");
    EXPECT_EQ("a%20b=1%262&c=", uri.GetQuery());
    // The stored %26 must come out unchanged; encoding the percent sign again would give 1%25262.
    EXPECT_EQ("/p?a%20b=1%262&c=", uri.GetPathQueryFragment());
}

TEST(UriTest, ClearAndCopyCoverAllParts)
{
    Uri uri("s://u@h:1/p?q#f");
    // Copied before Clear, so the last check fails if the two objects share their parts.
    Uri copy = uri;
    uri.Clear();
    EXPECT_EQ(":", uri.ToString());
    EXPECT_EQ("s://u%40h:1/p?q#f", copy.ToString());
}
