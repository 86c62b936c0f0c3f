/*
 * Turns a line-based level description into map files, sector files and isometric sets, first in
 * memory and then on disk. Build reads the lines in order, and each one applies to the last map,
 * sector, layer or set opened before it. Layer contents become XML text at once, while exits stay
 * as data until all sectors are known and can be tested against each other. Maps whose exits pass
 * are rendered into the table of paths and bytes, which WriteFiles then stores under an output
 * folder.
 */
#include "LevelWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <sys/stat.h>

#include "skirmer/world/LevelPath.h"
#include "skirmer/world/WorldMapSector.h"
#include "skirmer/world/factories/IsoSet.h"

namespace LevelWrite {

namespace {

using Skirmer::World::IsoSet;
using Skirmer::World::WorldMapSector;

// Exits are centred on the edge, so half of this, 16 units, lies on each side of it.
const float EXIT_DEPTH = 32.0f; // how far an exit area reaches across its edge
const float MAX_APRON = 4096.0f; // beyond any screen's reach past a wall

struct Exit {
    int direction;
    // dirText is the first letter of the side as written in the description; it goes into the map
    // file and into messages.
    std::string dirText, id;
    float x, y, w, h; // centre and full size in the sector's frame
    // Kept because exits are checked after all lines are read, when the line counter has moved on.
    int line;
};

struct Sector {
    std::string path;
    int width = 0, height = 0;
    std::vector<Exit> exits;
    std::string body; // the layers
    // While true, body ends inside an unclosed layer; the next layer line or SectorXml adds the
    // closing tags.
    bool layerOpen = false;
    // The open layer's filled tiles by their top-left corner, and the step
    // of its fills (0 before the first).
    std::map<std::pair<float, float>, std::string> tiles;
    float stepX = 0, stepY = 0;
};

struct Map {
    // attributes is ready-made XML in which each entry brings its own leading space.
    std::string path, attributes;
    std::vector<Sector> sectors;
};

// Prints up to six significant digits without trailing zeros: 32.0 becomes "32" and 0.5 stays
// "0.5".
std::string Num(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Works character by character on the input, so the ampersands it inserts are not escaped again.
// Apostrophes stay as they are, which suits the double-quoted attributes written here.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

std::string Transform(float x, float y, float px, float py)
{
    return "<transform><position x=\"" + Num(x) + "\" y=\"" + Num(y) + "\"/><pivot x=\"" + Num(px) + "\" y=\"" +
           Num(py) + "\"/></transform>";
}

// Only the path is escaped; type goes in as it stands, and the callers pass fixed words.
std::string Object(const std::string& type, const std::string& path, float x, float y, float px, float py)
{
    return "      <object type=\"" + type + "\">" + Transform(x, y, px, py) + "<gfx><path>" + Escape(path) +
           "</path></gfx></object>\n";
}

// Builds the engine's own view of a sector, so that exit matching and closed sides follow the
// engine's code. AddExit gets half sizes, while Exit keeps full ones. UpdateClosedSides runs after
// the last exit is added, since Apron reads the closed sides from this record.
WorldMapSector Record(const Sector& s)
{
    WorldMapSector record(s.path, s.width, s.height);
    for (const Exit& e : s.exits)
        record.AddExit(e.direction, WorldMapSector::Vec2(e.x, e.y), WorldMapSector::Vec2(e.w / 2, e.h / 2),
                       e.id.c_str());
    record.UpdateClosedSides();
    return record;
}

// Whether some sector of the map can stand on the exit's side of s.
bool CanMeet(const Map& map, const Sector& s, const Exit& e)
{
    WorldMapSector mine = Record(s);
    // The sector itself is among the candidates, so a map with one sector can pass when its own
    // opposite exits match.
    for (const Sector& other : map.sectors) {
        WorldMapSector theirs = Record(other);
        bool met = false;
        switch (e.direction) {
        case WorldMapSector::EAST:
        case WorldMapSector::SOUTH:
            met = mine.ExitGroupMatches(e.id, e.direction, theirs, false);
            break;
        // The question is put from the western or northern sector. For a W exit the other sector
        // is therefore the one asked, with E as the direction and this sector as its neighbour.
        case WorldMapSector::WEST:
        case WorldMapSector::NORTH:
            met = theirs.ExitGroupMatches(e.id, WorldMapSector::Opposite(e.direction), mine, false);
            break;
        }
        if (met) return true;
    }
    return false;
}

// The ring of tiles around s past its closed sides, each a copy of the
// nearest tile along the edge, so that paths and water run on past the wall.
// A corner is filled only where both its sides are closed: past an open side
// lies the neighbouring sector, which brings its own ground.
bool Apron(Sector& s, float marginX, float marginY, std::string& error)
{
    if (s.tiles.empty() || s.stepX <= 0 || s.stepY <= 0) {
        error = "an apron repeats the fills of its layer, and this layer has none";
        return false;
    }
    // Only exits read before the apron line are in the record, so a sector's exit lines have to
    // come before its apron.
    const int closed = Record(s).GetClosedSides();
    // Index of the last tile that starts inside the sector. With width 100 and step 32 this is
    // ceil(3.125) - 1 = 3, the tile at x 96; with width 96 it is 2.
    const int lastI = static_cast<int>(std::ceil(s.width / s.stepX)) - 1;
    const int lastJ = static_cast<int>(std::ceil(s.height / s.stepY)) - 1;
    // Margins are rounded up to whole tiles: a margin of 40 with step 32 adds 2 columns on a side.
    const int outI = static_cast<int>(std::ceil(marginX / s.stepX));
    const int outJ = static_cast<int>(std::ceil(marginY / s.stepY));
    for (int j = -outJ; j <= lastJ + outJ; ++j)
        for (int i = -outI; i <= lastI + outI; ++i) {
            // A tile beyond a corner collects two side bits, one beyond an edge a single bit, and
            // one inside the sector none. If only the west side is closed, the north-west corner
            // masks down to WEST, differs from its own two bits and is skipped.
            int sides = (i < 0 ? WorldMapSector::WEST : 0) | (i > lastI ? WorldMapSector::EAST : 0) |
                        (j < 0 ? WorldMapSector::NORTH : 0) | (j > lastJ ? WorldMapSector::SOUTH : 0);
            if (sides == 0 || (sides & closed) != sides) continue;
            // Clamping finds the nearest edge tile: column -2 takes column 0, and lastI + 1 takes
            // lastI. The lookup needs the exact position, so the fills must lie on multiples of
            // the step. With step 32, a fill from x 0 has a tile at 96, while one from x 16 does
            // not.
            const float edgeX = std::min(std::max(i, 0), lastI) * s.stepX;
            const float edgeY = std::min(std::max(j, 0), lastJ) * s.stepY;
            auto tile = s.tiles.find(std::make_pair(edgeX, edgeY));
            if (tile == s.tiles.end()) {
                error = "an apron needs a tile at " + Num(edgeX) + " " + Num(edgeY) + " on the sector's edge";
                return false;
            }
            // The copy goes into the open layer's text but not into s.tiles, which keeps holding
            // just the fills.
            s.body += Object("Sprite", tile->second, i * s.stepX, j * s.stepY, 0, 0);
        }
    return true;
}

std::string MapXml(const Map& map)
{
    std::string xml = "<map" + map.attributes + ">\n";
    for (const Sector& s : map.sectors) {
        xml += "  <MapSector path=\"" + Escape(s.path) + "\" width=\"" + std::to_string(s.width) + "\" height=\"" +
               std::to_string(s.height) + "\">";
        // A sector without exits gets no Exits element, and an unnamed exit gets no id element.
        if (!s.exits.empty()) {
            xml += "<Exits>\n";
            for (const Exit& e : s.exits)
                xml += "    <exit><bv><shape type=\"aabb\"><size w=\"" + Num(e.w) + "\" h=\"" + Num(e.h) +
                       "\"/></shape></bv>" + Transform(e.x, e.y, 0, 0) + "<data><dir>" + e.dirText + "</dir>" +
                       (e.id.empty() ? "" : "<id>" + Escape(e.id) + "</id>") + "</data></exit>\n";
            xml += "  </Exits>";
        }
        xml += "</MapSector>\n";
    }
    return xml + "</map>\n";
}

// Closes the last layer here, because no further layer line came to do it.
std::string SectorXml(const Sector& s)
{
    return "<sector width=\"" + std::to_string(s.width) + "\" height=\"" + std::to_string(s.height) + "\">\n" +
           s.body + (s.layerOpen ? "    </children>\n  </layer>\n" : "") + "</sector>\n";
}

// A path added again replaces the earlier text.
void Add(Files& files, const std::string& path, const std::string& text)
{
    files[path] = std::vector<unsigned char>(text.begin(), text.end());
}

// Makes each parent in turn: for "out/a/b" first "out", then "out/a", then the whole path. The
// search starts at 1 to pass over the leading slash of an absolute path. Results for parents are
// ignored, since a missing parent makes the last mkdir fail, and a folder that already exists
// counts as success.
bool MakeDirs(const std::string& path)
{
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        mkdir(path.substr(0, at).c_str(), 0755);
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

} // namespace

// Maps are checked and added to files one after another, so after a false return files may already
// hold earlier maps. Use it only when the result is true.
bool Build(const std::string& description, Files& files, std::string& error)
{
    std::vector<Map> maps;
    std::vector<std::pair<std::string, IsoSet>> sets;
    std::istringstream in(description);
    std::string text;
    int number = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, text)) {
        ++number;
        // The comment sign cuts the line wherever it stands, even inside a word, so no path or
        // value can contain it. Words split at white space, so they cannot contain spaces either.
        size_t hash = text.find('#');
        if (hash != std::string::npos) text.resize(hash);
        std::istringstream words(text);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        // Text that does not start with a number reads as 0. The index must exist, which the word
        // counts tested in each branch ensure.
        auto f = [&](size_t i) { return static_cast<float>(std::atof(w[i].c_str())); };
        const std::string& kind = w[0];
        // Looked up anew for each line, because adding a map or sector can move the stored ones in
        // memory. It is null after a map line until that map gets its first sector.
        Sector* sector = maps.empty() || maps.back().sectors.empty() ? nullptr : &maps.back().sectors.back();
        // Every path the game will read must be one it accepts.
        const bool named = kind != "entity" && kind != "layer" && kind != "tile" && kind != "exit" && kind != "apron";
        // The kinds left out have something other than a path as their second word. A light is
        // checked too, since its name ends up below a resource folder.
        if (w.size() > 1 && named && !Skirmer::World::IsSafeLevelPath(w[1]))
            return fail("path " + w[1] + " leaves the resource tree");

        if (kind == "map" && w.size() >= 2) {
            Map map;
            map.path = w[1];
            // Options with a value take the next word through ++i. As the last word of the line,
            // such an option falls through to the unknown option error.
            for (size_t i = 2; i < w.size(); ++i) {
                if (w[i] == "duplicates") map.attributes += " allowDuplicates=\"true\"";
                else if (w[i] == "deadends") map.attributes += " allowDeadEnds=\"true\"";
                else if (w[i] == "matchall") map.attributes += " matchAllExits=\"true\"";
                else if (i + 1 < w.size() && w[i] == "cols") map.attributes += " sectorsGenerateX=\"" + w[++i] + "\"";
                else if (i + 1 < w.size() && w[i] == "rows") map.attributes += " sectorsGenerateY=\"" + w[++i] + "\"";
                else if (i + 1 < w.size() && w[i] == "available") map.attributes += " sectorsAvailable=\"" + w[++i] + "\"";
                else return fail("unknown map option " + w[i]);
            }
            maps.push_back(map);
        } else if (kind == "sector" && w.size() == 4) {
            if (maps.empty()) return fail("a sector needs a map first");
            Sector s;
            s.path = w[1];
            s.width = std::atoi(w[2].c_str());
            s.height = std::atoi(w[3].c_str());
            if (s.width <= 0 || s.height <= 0) return fail("a sector needs a positive size");
            maps.back().sectors.push_back(s);
        } else if (kind == "exit" && w.size() == 5) {
            if (!sector) return fail("an exit needs a sector");
            // The four zeros are the centre and size, filled in below once the side is known.
            Exit e{WorldMapSector::DirectionFromName(w[1].c_str()), w[1].substr(0, 1), w[2] == "-" ? "" : w[2], 0, 0, 0, 0, number};
            float at = f(3), length = f(4);
            // In a 640 x 480 sector, "exit E door 100 64" gets its centre at (640, 100) and a size
            // of 32 x 64: the length runs along the edge and the depth across it.
            switch (e.direction) {
            case WorldMapSector::NORTH: e.x = at; e.y = 0; break;
            case WorldMapSector::SOUTH: e.x = at; e.y = static_cast<float>(sector->height); break;
            case WorldMapSector::WEST: e.x = 0; e.y = at; break;
            case WorldMapSector::EAST: e.x = static_cast<float>(sector->width); e.y = at; break;
            default: return fail("an exit's side is N, S, E or W");
            }
            bool across = e.direction == WorldMapSector::NORTH || e.direction == WorldMapSector::SOUTH;
            e.w = across ? length : EXIT_DEPTH;
            e.h = across ? EXIT_DEPTH : length;
            sector->exits.push_back(e);
        } else if (kind == "layer" && w.size() == 2) {
            if (!sector) return fail("a layer needs a sector");
            if (sector->layerOpen) sector->body += "    </children>\n  </layer>\n";
            sector->body += "  <layer type=\"layer\"><id>" + w[1] + "</id>\n    <children>\n";
            sector->layerOpen = true;
            // Forgetting the previous layer's fills lets the new layer choose its own step and
            // keeps an apron from copying tiles of another layer.
            sector->tiles.clear();
            sector->stepX = sector->stepY = 0;
        } else if ((kind == "sprite" || kind == "iso") && (w.size() == 4 || w.size() == 6)) {
            if (!sector || !sector->layerOpen) return fail("objects need a layer");
            // The short form without a pivot uses 0, 0.
            sector->body += Object(kind == "iso" ? "IsoObject" : "Sprite", w[1], f(2), f(3), w.size() == 6 ? f(4) : 0,
                                   w.size() == 6 ? f(5) : 0);
        } else if (kind == "fill" && w.size() == 8) {
            if (!sector || !sector->layerOpen) return fail("objects need a layer");
            if (f(6) <= 0 || f(7) <= 0) return fail("fill steps must be positive");
            // Apron works out the whole grid from a single step, so a second step in the same
            // layer would make its tile positions wrong.
            if (sector->stepX > 0 && (sector->stepX != f(6) || sector->stepY != f(7)))
                return fail("fills of one layer share one step");
            sector->stepX = f(6);
            sector->stepY = f(7);
            // The far edges are exclusive, but the last tile may reach past them: from 0 to 100 by
            // 32 gives 0, 32, 64 and 96. An empty box adds no tiles but still sets the layer's
            // step.
            for (float y = f(3); y < f(5); y += f(7))
                for (float x = f(2); x < f(4); x += f(6)) {
                    sector->body += Object("Sprite", w[1], x, y, 0, 0);
                    // Where fills overlap, both sprites stay in the body, while the apron copies
                    // the later one.
                    sector->tiles[std::make_pair(x, y)] = w[1];
                }
        } else if (kind == "apron" && w.size() == 3) {
            if (!sector || !sector->layerOpen) return fail("objects need a layer");
            // Written as a negated range test so that NaN, which atof can return, is refused as
            // well.
            if (!(f(1) >= 0 && f(1) <= MAX_APRON && f(2) >= 0 && f(2) <= MAX_APRON))
                return fail("an apron's margins lie between 0 and " + Num(MAX_APRON));
            // Apron reports a bare reason, and fail puts the line number in front.
            std::string why;
            if (!Apron(*sector, f(1), f(2), why)) return fail(why);
        } else if (kind == "light" && w.size() == 4) {
            if (!sector || !sector->layerOpen) return fail("objects need a layer");
            sector->body += "      <object type=\"LightObject\">" + Transform(f(2), f(3), 0, 0) + "<data><animation>" +
                            Escape(w[1]) + "</animation></data></object>\n";
        } else if (kind == "entity" && w.size() >= 5) {
            if (!sector || !sector->layerOpen) return fail("entities need a layer");
            std::string shape;
            // Index of the first KEY=VALUE word. The shape's own words push it on: 5 for none, 6
            // after a circle's radius, 7 after a box's width and height.
            size_t i = 5;
            if (w[4] == "box" || w[4] == "obb") {
                if (w.size() < 7) return fail("a box needs a width and a height");
                shape = "<shape type=\"" + std::string(w[4] == "box" ? "aabb" : "obb") + "\"><size w=\"" + w[5] +
                        "\" h=\"" + w[6] + "\"/></shape>";
                i = 7;
            } else if (w[4] == "circle") {
                if (w.size() < 6) return fail("a circle needs a radius");
                shape = "<shape type=\"circle\"><size r=\"" + w[5] + "\"/></shape>";
                i = 6;
            } else if (w[4] != "none") {
                return fail("unknown shape " + w[4]);
            }
            std::string data;
            for (; i < w.size(); ++i) {
                // Splits at the first equals sign, so "a=b=c" gives key a with value "b=c". An
                // empty value is accepted, an empty key is not.
                size_t eq = w[i].find('=');
                if (eq == std::string::npos || eq == 0) return fail("data fields are KEY=VALUE: " + w[i]);
                std::string key = w[i].substr(0, eq);
                data += "<" + key + ">" + Escape(w[i].substr(eq + 1)) + "</" + key + ">";
            }
            sector->body += "      <entity type=\"" + Escape(w[1]) + "\">" + Transform(f(2), f(3), 0, 0) +
                            (shape.empty() ? "" : "<bv>" + shape + "</bv>") +
                            (data.empty() ? "" : "<data>" + data + "</data>") + "</entity>\n";
        } else if (kind == "isoset" && w.size() == 6) {
            IsoSet set;
            set.m_picture = w[2];
            set.m_shadow = w[3] == "-" ? "" : w[3];
            set.m_shadowX = std::atoi(w[4].c_str());
            set.m_shadowY = std::atoi(w[5].c_str());
            // The set's own path was checked with the other paths above; these two are further
            // words that the check does not cover.
            if (!Skirmer::World::IsSafeLevelPath(set.m_picture) || !Skirmer::World::IsSafeLevelPath(set.m_shadow))
                return fail("set pictures must stay in the set's folder");
            sets.emplace_back(w[1], set);
        } else if (kind == "tile" && w.size() == 6) {
            // Tiles join the last set even if map or sector lines came in between.
            if (sets.empty()) return fail("a tile needs a set");
            sets.back().second.m_tiles.push_back(IsoSet::Tile{std::atoi(w[1].c_str()), std::atoi(w[2].c_str()),
                                                              std::atoi(w[3].c_str()), std::atoi(w[4].c_str()),
                                                              std::atoi(w[5].c_str())});
        } else {
            return fail("cannot read: " + text);
        }
    }

    // This waits until all lines are read, because an exit may be matched by a sector listed after
    // its own.
    for (const Map& map : maps) {
        if (map.sectors.empty()) {
            error = map.path + ": a map needs at least one sector";
            return false;
        }
        for (const Sector& s : map.sectors)
            for (const Exit& e : s.exits)
                if (!CanMeet(map, s, e)) {
                    // Sets the counter back so that fail names the line of the exit, not the last
                    // line read.
                    number = e.line;
                    return fail("exit " + e.dirText + " \"" + e.id + "\" of " + s.path + " can never meet another");
                }
        Add(files, map.path, MapXml(map));
        for (const Sector& s : map.sectors) Add(files, s.path, SectorXml(s));
    }
    for (const auto& set : sets) files[set.first] = set.second.Write();
    return true;
}

// Stops at the first failure and leaves the files already written in place.
bool WriteFiles(const Files& files, const std::string& outputDir, std::string& error)
{
    for (const auto& file : files) {
        std::string path = outputDir + "/" + file.first;
        // The slash joined in above guarantees that rfind finds one.
        if (!MakeDirs(path.substr(0, path.rfind('/')))) {
            error = "cannot make the folder of " + path;
            return false;
        }
        FILE* out = std::fopen(path.c_str(), "wb");
        // A failed open skips both the write and the close. The close is tested too, since
        // buffered bytes may fail to reach the disk only then.
        bool ok = out && std::fwrite(file.second.data(), 1, file.second.size(), out) == file.second.size();
        if (out && std::fclose(out) != 0) ok = false;
        if (!ok) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

} // namespace LevelWrite
