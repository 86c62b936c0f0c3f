// The sector generator: grid sizes, exit matching between neighbours, the
// closed-side preference, dead ends, duplicates and repeatable seeds.
#include <gtest/gtest.h>

#include <set>

#include "LevelTestSupport.h"
#include "skirmer/world/WorldMapSector.h"

namespace {

using namespace LevelTest;
using Skirmer::World::WorldFactory;
using Skirmer::World::WorldMapSector;
typedef WorldMapSector S;

// An exit box of 10 x 10 centred at (x, y); dir may be empty (no "dir").
std::string Exit(float x, float y, const std::string& dir, const std::string& id = "")
{
    std::string data = (dir.empty() ? "" : "<dir>" + dir + "</dir>") + (id.empty() ? "" : "<id>" + id + "</id>");
    return "<exit><bv><shape type=\"aabb\"><size w=\"10\" h=\"10\"/></shape></bv><transform><position x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/></transform><data>" + data + "</data></exit>";
}

std::string Sector(const std::string& path, const std::string& exits)
{
    return "<MapSector path=\"" + path + "\" width=\"100\" height=\"100\"><Exits>" + exits + "</Exits></MapSector>";
}

// Exits in the middle of each side of a 100 x 100 sector, straddling its edge.
const std::string N = Exit(50, 0, "N"), SO = Exit(50, 100, "S"), E = Exit(100, 50, "E"), W = Exit(0, 50, "W");

std::vector<std::string> Generate(const std::string& map, int* columns = nullptr)
{
    Doc doc(map);
    WorldFactory::SectorRecords records;
    std::vector<WorldMapSector*> placed;
    int c = -1;
    WorldFactory::GenerateSectors(doc.root, records, placed, c);
    if (columns) *columns = c;
    std::vector<std::string> paths;
    for (WorldMapSector* s : placed) paths.push_back(s->GetPath());
    return paths;
}

class SectorGeneratorTest : public LevelFixture {};

TEST_F(SectorGeneratorTest, GridSizeTable)
{
    struct Case {
        const char* attributes;
        int columns, rows;
    } cases[] = {
        {"sectorsAvailable=\"4\"", 2, 2},
        {"sectorsAvailable=\"5\"", 3, 1},
        {"sectorsAvailable=\"10\" sectorsGenerateX=\"4\"", 4, 2},
        {"sectorsAvailable=\"2\" sectorsGenerateY=\"5\"", 2, 5},
        {"sectorsGenerateX=\"3\" sectorsGenerateY=\"2\"", 3, 2},
        {"", 1, 1},
        {"sectorsAvailable=\"-4\" sectorsGenerateX=\"-2\"", 1, 1},
        {"sectorsAvailable=\"1\" sectorsGenerateX=\"9\"", 9, 1},
        {"sectorsAvailable=\"0x10\"", 4, 4},
    };
    for (const Case& c : cases) {
        Doc doc(std::string("<map ") + c.attributes + "/>");
        int columns = 0, rows = 0;
        WorldFactory::GridSize(doc.root, columns, rows);
        EXPECT_EQ(c.columns, columns) << c.attributes;
        EXPECT_EQ(c.rows, rows) << c.attributes;
    }
}

TEST_F(SectorGeneratorTest, ExitAreasMeetOnlyWhenTheyOverlapAfterTheShift)
{
    struct Case {
        const char* what;
        S::Area mine;   // on the placed sector's east side (width 100)
        S::Area theirs; // on the candidate's west side
        bool meets;
    } cases[] = {
        {"straddling the edge", {95, 40, 105, 50}, {-5, 42, 5, 52}, true},
        {"edges touching", {90, 40, 100, 50}, {0, 40, 10, 50}, false},
        {"touching along y", {95, 40, 105, 50}, {-5, 50, 5, 60}, false},
        {"apart", {95, 0, 105, 10}, {-5, 80, 5, 90}, false},
    };
    for (const Case& c : cases) {
        S placed("a", 100, 100), candidate("b", 100, 100);
        placed.AddExit(S::EAST, c.mine, "road");
        candidate.AddExit(S::WEST, c.theirs, "road");
        EXPECT_EQ(c.meets, placed.ExitGroupMatches("road", S::EAST, candidate, false)) << c.what;
        EXPECT_EQ(c.meets, placed.MatchesNeighbour(S::EAST, candidate, false)) << c.what;
    }
}

TEST_F(SectorGeneratorTest, NeighbourTestRules)
{
    const S::Area east{95, 40, 105, 50}, west{-5, 40, 5, 50}, eastLow{95, 80, 105, 90}, south{40, 95, 50, 105};
    S placed("a", 100, 100);
    placed.AddExit(S::EAST, east, "road");
    placed.AddExit(S::EAST, eastLow, "road");
    S candidate("b", 100, 100);
    candidate.AddExit(S::WEST, west, "road");
    // One meeting is enough unless every exit must meet.
    EXPECT_TRUE(placed.MatchesNeighbour(S::EAST, candidate, false));
    EXPECT_FALSE(placed.MatchesNeighbour(S::EAST, candidate, true));
    // A group of another name or side does not line up.
    S renamed("c", 100, 100);
    renamed.AddExit(S::WEST, west, "river");
    EXPECT_FALSE(placed.MatchesNeighbour(S::EAST, renamed, false));
    S wrongSide("d", 100, 100);
    wrongSide.AddExit(S::NORTH, west, "road");
    EXPECT_FALSE(placed.MatchesNeighbour(S::EAST, wrongSide, false));
    // A named group that does not face the candidate is not concerned; the
    // unnamed group must face it.
    S southOnly("e", 100, 100);
    southOnly.AddExit(S::SOUTH, south, "road");
    EXPECT_TRUE(southOnly.MatchesNeighbour(S::EAST, candidate, false));
    S unnamed("f", 100, 100);
    unnamed.AddExit(S::SOUTH, south, nullptr);
    EXPECT_FALSE(unnamed.MatchesNeighbour(S::EAST, candidate, false));
    // A sector without exits accepts anything.
    EXPECT_TRUE(S("g", 10, 10).MatchesNeighbour(S::EAST, candidate, true));
}

TEST_F(SectorGeneratorTest, DirectionsAndClosedSides)
{
    struct Case {
        const char* text;
        int direction;
    } cases[] = {{"N", S::NORTH}, {"north", S::NORTH}, {"s", S::SOUTH}, {"East", S::EAST},
                 {"w", S::WEST},  {"x", 0},           {"", 0},           {nullptr, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.direction, S::DirectionFromName(c.text)) << (c.text ? c.text : "null");

    // An exit without "dir" repeats the side of the exit before it.
    Doc doc(Sector("s", Exit(50, 100, "S") + Exit(80, 100, "") + Exit(100, 50, "E", "road")));
    std::unique_ptr<S> sector = WorldFactory::ReadMapSector(doc.root);
    EXPECT_EQ(2u, sector->GetExits().at("").count(S::SOUTH));
    EXPECT_EQ(S::NORTH | S::WEST, sector->GetClosedSides());
    EXPECT_TRUE(sector->HasOpenSides(S::SOUTH | S::EAST));
    EXPECT_TRUE(sector->LacksExit("road", S::SOUTH));
    EXPECT_FALSE(sector->LacksExit("road", S::EAST));
    EXPECT_TRUE(sector->LacksExit("river", S::EAST));
}

TEST_F(SectorGeneratorTest, CornerPiecesFindTheirCorners)
{
    // Four corner pieces whose exits line up in any arrangement where they
    // meet; the closed-side preference alone puts each in its corner.
    std::string map = "<map sectorsGenerateX=\"2\" sectorsGenerateY=\"2\">" + Sector("br", N + W) +
                      Sector("bl", N + E) + Sector("tr", W + SO) + Sector("tl", E + SO) + "</map>";
    for (unsigned seed = 1; seed <= 12; ++seed) {
        WorldFactory::SetSeed(seed);
        int columns = 0;
        EXPECT_EQ((std::vector<std::string>{"tl", "tr", "bl", "br"}), Generate(map, &columns)) << seed;
        EXPECT_EQ(2, columns);
    }
}

TEST_F(SectorGeneratorTest, DeadEndsAndDuplicates)
{
    // "b" has no west exit, so it can never follow "a" to the east.
    std::string pieces = Sector("a", E + SO) + Sector("b", N);
    int columns = 0;
    WorldFactory::SetSeed(3);
    std::vector<std::string> strict = Generate("<map sectorsGenerateX=\"2\" sectorsGenerateY=\"2\">" + pieces + "</map>", &columns);
    ASSERT_EQ(1u, strict.size());
    EXPECT_EQ("a", strict[0]); // preferred: closed north and west
    EXPECT_EQ(1, columns);
    std::vector<std::string> loose = Generate(
        "<map sectorsGenerateX=\"2\" sectorsGenerateY=\"2\" allowDeadEnds=\"true\">" + pieces + "</map>", &columns);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), loose);
    EXPECT_EQ(2, columns);

    // One sector fills a whole grid only with duplicates; a row left
    // unfinished keeps its cells and the grid's width.
    std::string open = Sector("x", "");
    EXPECT_EQ(1u, Generate("<map sectorsGenerateX=\"3\" sectorsGenerateY=\"2\">" + open + "</map>", &columns).size());
    EXPECT_EQ(1, columns);
    EXPECT_EQ(6u, Generate("<map sectorsGenerateX=\"3\" sectorsGenerateY=\"2\" allowDuplicates=\"yes\">" + open + "</map>",
                           &columns).size());
    EXPECT_EQ(3, columns);
    std::string four = Sector("p", "") + Sector("q", "") + Sector("r", "") + Sector("t", "");
    EXPECT_EQ(4u, Generate("<map sectorsGenerateX=\"3\" sectorsGenerateY=\"2\">" + four + "</map>", &columns).size());
    EXPECT_EQ(3, columns);
    EXPECT_TRUE(Generate("<map sectorsAvailable=\"4\"/>", &columns).empty());
    EXPECT_EQ(0, columns);
}

TEST_F(SectorGeneratorTest, SeedGivesTheSameLevelWhateverTheDocumentOrder)
{
    std::vector<std::string> names = {"a", "b", "c", "d", "e", "f"};
    std::string forward, backward;
    for (size_t i = 0; i < names.size(); ++i) {
        forward += Sector(names[i], "");
        backward += Sector(names[names.size() - 1 - i], "");
    }
    auto map = [](const std::string& body) { return "<map sectorsGenerateX=\"3\" sectorsGenerateY=\"2\">" + body + "</map>"; };
    std::set<std::vector<std::string>> seen;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        WorldFactory::SetSeed(seed);
        std::vector<std::string> first = Generate(map(forward));
        WorldFactory::SetSeed(seed);
        EXPECT_EQ(first, Generate(map(backward))) << seed;
        seen.insert(first);
    }
    // Different seeds lay different levels out.
    EXPECT_GT(seen.size(), 1u);
}

} // namespace
