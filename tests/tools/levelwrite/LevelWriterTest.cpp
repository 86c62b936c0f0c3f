// The level writer: what a description produces, exits placed across the
// sector edge, the refusal of exits that can never meet, and bad lines.
#include <gtest/gtest.h>

#include <cstdio>

#include <map>
#include <string>

#include "LevelWriter.h"
#include "skirmer/world/factories/IsoSet.h"

namespace {

std::string Text(const LevelWrite::Files& files, const std::string& path)
{
    auto it = files.find(path);
    return it == files.end() ? "" : std::string(it->second.begin(), it->second.end());
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(LevelWriter, WritesMapSectorsAndSets)
{
    LevelWrite::Files files;
    std::string error;
    ASSERT_TRUE(LevelWrite::Build("map m.xml cols 2 rows 1 deadends\n"
                                  "sector a.xml 100 50   # comment\n"
                                  "exit E road 25 20\n"
                                  "layer 4\n"
                                  "fill g.png 0 0 100 50 50 50\n"
                                  "entity Sensor 90 25 box 10 20 handler=NextLevelHandler level=\n"
                                  "sector b.xml 100 50\n"
                                  "exit W road 30 20\n"
                                  "isoset iso/h.isoset h.png - 3 -3\n"
                                  "tile 1 2 3 4 5\n",
                                  files, error))
        << error;
    EXPECT_EQ(4u, files.size());
    std::string map = Text(files, "m.xml");
    EXPECT_NE(std::string::npos, map.find("sectorsGenerateX=\"2\""));
    EXPECT_NE(std::string::npos, map.find("allowDeadEnds=\"true\""));
    // The east exit straddles the edge at x = 100, 32 deep and 20 long.
    EXPECT_NE(std::string::npos, map.find("<size w=\"32\" h=\"20\"/></shape></bv><transform><position x=\"100\" y=\"25\"/>"));
    std::string sector = Text(files, "a.xml");
    EXPECT_EQ(2u, Count(sector, "type=\"Sprite\"")); // 2 x 1 tiles of 50
    EXPECT_NE(std::string::npos, sector.find("<data><handler>NextLevelHandler</handler><level></level></data>"));
    Skirmer::World::IsoSet set;
    ASSERT_TRUE(set.Parse(files["iso/h.isoset"]));
    EXPECT_EQ("h.png", set.m_picture);
    EXPECT_EQ("", set.m_shadow);
    ASSERT_EQ(1u, set.m_tiles.size());
    EXPECT_EQ(5, set.m_tiles[0].depth);
}

TEST(LevelWriter, RefusesExitsThatCanNeverMeet)
{
    struct Case {
        const char* what;
        const char* exits; // of a.xml, then of b.xml after "|"
        bool accepted;
    } cases[] = {
        {"lined up", "exit E road 25 20|exit W road 30 20", true},
        {"apart along the edge", "exit E road 5 8|exit W road 40 8", false},
        {"other name", "exit E road 25 20|exit W river 25 20", false},
        {"no partner side", "exit E road 25 20|exit E road 25 20", false},
        {"unnamed pair", "exit S - 50 20|exit N - 50 20", true},
    };
    for (const Case& c : cases) {
        std::string exits = c.exits;
        size_t bar = exits.find('|');
        std::string description = "map m.xml\nsector a.xml 100 50\n" + exits.substr(0, bar) + "\nsector b.xml 100 50\n" +
                                  exits.substr(bar + 1) + "\n";
        LevelWrite::Files files;
        std::string error;
        EXPECT_EQ(c.accepted, LevelWrite::Build(description, files, error)) << c.what << ": " << error;
        if (!c.accepted) {
            EXPECT_NE(std::string::npos, error.find("can never meet")) << c.what;
        }
    }
}

// The sprites of a sector file by their top-left corner.
std::map<std::pair<int, int>, std::string> Sprites(const std::string& sector)
{
    std::map<std::pair<int, int>, std::string> sprites;
    const std::string head = "<object type=\"Sprite\"><transform><position x=\"";
    for (size_t at = sector.find(head); at != std::string::npos; at = sector.find(head, at + 1)) {
        int x = 0, y = 0;
        char path[256] = {};
        if (std::sscanf(sector.c_str() + at + head.size(),
                        "%d\" y=\"%d\"/><pivot x=\"0\" y=\"0\"/></transform><gfx><path>%255[^<]</path>", &x, &y,
                        path) == 3)
            sprites[std::make_pair(x, y)] = path;
    }
    return sprites;
}

// The ground runs on past the walls of a sector, as far as the margins
// reach, repeating the edge tiles; past a side with an exit the neighbour
// lies, so nothing is added there, nor at the corners beside it.
TEST(LevelWriter, ApronCarriesTheGroundPastClosedSides)
{
    // Two 50 x 50 tiles side by side: a.png on the left, b.png on the right.
    const std::string ground = "layer 1\nfill a.png 0 0 50 50 50 50\nfill b.png 50 0 100 50 50 50\n";
    struct Case {
        const char* what;
        const char* exits;
        const char* apron;
        const char* more; // sectors after a.xml
        std::map<std::pair<int, int>, std::string> added; // beyond the two tiles
    } cases[] = {
        {"closed all round, one tile out", "", "apron 50 40\n", "",
         {{{-50, -50}, "a.png"}, {{0, -50}, "a.png"}, {{50, -50}, "b.png"}, {{100, -50}, "b.png"},
          {{-50, 0}, "a.png"}, {{100, 0}, "b.png"},
          {{-50, 50}, "a.png"}, {{0, 50}, "a.png"}, {{50, 50}, "b.png"}, {{100, 50}, "b.png"}}},
        {"an exit east", "exit E road 25 20\n", "apron 50 50\n", "sector b.xml 100 50\nexit W road 25 20\n",
         {{{-50, -50}, "a.png"}, {{0, -50}, "a.png"}, {{50, -50}, "b.png"},
          {{-50, 0}, "a.png"},
          {{-50, 50}, "a.png"}, {{0, 50}, "a.png"}, {{50, 50}, "b.png"}}},
        {"two tiles out west and east, none up and down", "", "apron 60 0\n", "",
         {{{-100, 0}, "a.png"}, {{-50, 0}, "a.png"}, {{100, 0}, "b.png"}, {{150, 0}, "b.png"}}},
    };
    for (const Case& c : cases) {
        LevelWrite::Files files;
        std::string error;
        const std::string description =
            std::string("map m.xml\nsector a.xml 100 50\n") + c.exits + ground + c.apron + c.more;
        ASSERT_TRUE(LevelWrite::Build(description, files, error)) << c.what << ": " << error;
        std::map<std::pair<int, int>, std::string> expected = c.added;
        expected[std::make_pair(0, 0)] = "a.png";
        expected[std::make_pair(50, 0)] = "b.png";
        EXPECT_EQ(Sprites(Text(files, "a.xml")), expected) << c.what;
    }

    const char* refused[] = {
        "layer 1\napron 50 50\n",                                             // nothing to repeat
        "layer 1\nfill a.png 0 0 50 50 50 50\napron 50 50\n",                // no tile on the east edge
        "layer 1\nfill a.png 0 0 50 50 50 50\nfill b.png 50 0 100 50 25 50\n", // two steps in a layer
        "layer 1\nfill a.png 0 0 100 50 50 50\napron -5 0\n",
        "layer 1\nfill a.png 0 0 100 50 50 50\napron 0 1e9\n",            // would never end
        "layer 1\nfill a.png 0 0 100 50 50 50\napron nan 0\n",
        "apron 50 50\n",                                                       // no layer
    };
    for (const char* lines : refused) {
        LevelWrite::Files files;
        std::string error;
        EXPECT_FALSE(LevelWrite::Build(std::string("map m.xml\nsector a.xml 100 50\n") + lines, files, error)) << lines;
        EXPECT_FALSE(error.empty()) << lines;
    }
}

TEST(LevelWriter, BadLinesNameTheirLine)
{
    const char* cases[] = {
        "sector a.xml 10 10\n",                       // no map
        "map m.xml\nsector ../a.xml 10 10\n",          // leaves the tree
        "map m.xml\nsector save/a.xml 10 10\n",        // the save folder
        "map m.xml\nsector a.xml 0 10\n",              // no size
        "map m.xml\nsector a.xml 10 10\nexit Q x 1 1\n", // no such side
        "map m.xml\nsector a.xml 10 10\nsprite a.png 1 1\n", // no layer
        "map m.xml\nsector a.xml 10 10\nlayer 1\nentity E 1 1 star 3\n",
        "map m.xml\nsector a.xml 10 10\nlayer 1\nentity E 1 1 none novalue\n",
        "map m.xml\n",                                 // a map without sectors
        "isoset a.isoset ../b.png - 0 0\n",
        "tile 1 2 3 4 5\n",
        "wobble\n",
    };
    for (const char* description : cases) {
        LevelWrite::Files files;
        std::string error;
        EXPECT_FALSE(LevelWrite::Build(description, files, error)) << description;
        EXPECT_FALSE(error.empty()) << description;
    }
}

} // namespace
