/*
 * Checks that the names a manifest lists can be found and loaded from a game archive, and returns
 * the problems as text. CheckFile mounts the archive, creates the global dictionaries and passes
 * the manifest to Check, which runs a fresh Checker. Run sorts the manifest lines by kind and
 * works through the kinds in dependency order, because texts, atlases, sounds and scripts loaded
 * by early steps are what later steps look things up in. A failed check adds a message and the run
 * goes on, so one pass reports as much as it can.
 */
#include "ContentChecker.h"

#include "NumberFields.h"
#include "Reach.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <strings.h>

#include "anime_studio/AnimationContainer.h"
#include "anime_studio/NameHash.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/Lua.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"
#include "zelk/base/Xml.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/text/FontEx.h"
#include "zelk/sound/AudioSource.h"
#include "zelk/system/Unicode.h"
#include "zelk/vfs/PakMount.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/posix/PosixFile.h"

using Zelk::SmartPtr;

namespace ContentCheck {

namespace {

// One manifest line split at white space; fields[0] is the keyword and the number serves messages
// only.
struct Line {
    int number;
    std::vector<std::string> fields;
};

using Sounds = std::map<std::string, std::map<std::string, std::string>>; // group -> id -> file

// Serves a single run: m_problems, m_sounds and m_lua are not reset, so a second Run would return
// the earlier problems again.
class Checker {
public:
    explicit Checker(Zelk::PakMount& pak) : m_pak(pak) {}

    // Parses the manifest into lists by keyword, drops the names the program makes itself, then
    // runs the checks. Kinds that do not occur give empty lists, so their loops do nothing.
    std::vector<std::string> Run(const std::string& manifest)
    {
        std::map<std::string, std::vector<Line>> byKind;
        std::set<std::vector<std::string>> seen; // a line listed twice is checked once
        std::istringstream in(manifest);
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            // Without a '#', find gives npos and substr keeps the whole line. A line that holds
            // just a comment ends up with no fields and is skipped.
            text = text.substr(0, text.find('#'));
            std::istringstream words(text);
            Line line{number, {}};
            for (std::string w; words >> w;) line.fields.push_back(w);
            if (line.fields.empty()) continue;
            // The counts include the keyword: "registry" takes a file, a key and a type, which
            // makes 4.
            static const std::map<std::string, size_t> ARITY = {
                {"locale", 2}, {"text", 2},    {"atlas", 2},    {"image", 2},  {"font", 2},     {"library", 2},
                {"group", 2},  {"sound", 2},   {"registry", 4}, {"script", 2}, {"function", 2}, {"glyph", 3},
                {"marker", 3}, {"data", 2},     {"item", 3},    {"level", 2},  {"file", 2},     {"anysound", 2}, {"made", 2},
                {"scanned", 1}, {"registers", 2}, {"joined", 2}, {"reach", 3},
            };
            // Unknown keywords and wrong counts are reported, while repeats are dropped silently.
            // Repeats are compared by fields, so different spacing or comments do not make a line
            // new.
            auto arity = ARITY.find(line.fields[0]);
            if (arity == ARITY.end() || arity->second != line.fields.size())
                Problem("manifest line " + std::to_string(number) + ": cannot read \"" + text + "\"");
            else if (seen.insert(line.fields).second)
                byKind[line.fields[0]].push_back(line);
        }
        // Names the program makes or carries itself are never looked for in
        // the archive, whatever kind of name asks for them.
        std::set<std::string> made;
        for (const Line& l : byKind["made"]) made.insert(l.fields[1]);
        for (const char* kind : {"file", "image", "font", "atlas"}) {
            std::vector<Line>& lines = byKind[kind];
            // Walks backwards so that an erase moves only entries already visited; the test before
            // the decrement also copes with an empty list. A made name "a.png" removes "a.png" as
            // well as "a.png" with load flags.
            for (size_t i = lines.size(); i-- > 0;)
                if (made.count(lines[i].fields[1]) || made.count(PathOf(lines[i].fields[1])))
                    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // The order from here on matters. Locales must be loaded before text ids, data files and
        // fonts are checked, atlases registered before pictures are asked for, the library read
        // before groups and sounds, and scripts run before functions and reach.
        CheckEntries();
        // The "scanned" line says that the manifest carries the names found in the code; without
        // it every atlas would look unregistered.
        if (!byKind["scanned"].empty()) CheckRegistered(byKind);
        for (const Line& l : byKind["locale"]) LoadLocale(l.fields[1]);
        for (const Line& l : byKind["atlas"]) CheckAtlas(l.fields[1]);
        for (const Line& l : byKind["library"]) LoadLibrary(l.fields[1]);
        for (const Line& l : byKind["text"])
            if (!Zelk::g_textDict->Has(l.fields[1].c_str())) Problem("text id " + l.fields[1] + " is missing");
        for (const Line& l : byKind["image"]) CheckImage(l.fields[1]);
        for (const Line& l : byKind["level"]) CheckLevel(l.fields[1]);
        for (const Line& l : byKind["font"]) CheckFont(l.fields[1]);
        for (const Line& l : byKind["glyph"]) CheckGlyph(l.fields[1], l.fields[2]);
        // Collects the listed groups for CheckSound and for the decoding pass further down. A
        // missing group is added too, and simply holds no sounds.
        std::set<std::string> groups;
        for (const Line& l : byKind["group"]) {
            if (!m_sounds.count(l.fields[1])) Problem("sound group " + l.fields[1] + " is missing");
            groups.insert(l.fields[1]);
        }
        for (const Line& l : byKind["sound"]) CheckSound(l.fields[1], groups);
        // Unlike "sound", this kind accepts an id from any group of the library, listed in the
        // manifest or not.
        for (const Line& l : byKind["anysound"]) {
            bool found = false;
            for (const auto& group : m_sounds) found = found || group.second.count(l.fields[1]);
            if (!found) Problem("sound id " + l.fields[1] + " is in no group of the library");
        }
        for (const Line& l : byKind["file"]) {
            // A file asked for with load flags is opened by its path.
            SmartPtr<Zelk::File> file(Zelk::Vfs::Open(PathOf(l.fields[1]).c_str()));
            if (!file) Problem("file " + l.fields[1] + " is missing");
        }
        for (const std::string& group : groups) CheckGroupFiles(group);
        for (const Line& l : byKind["registry"]) CheckRegistry(l.fields[1], l.fields[2], l.fields[3]);
        for (const Line& l : byKind["marker"]) CheckMarker(l.fields[1], l.fields[2]);
        for (const Line& l : byKind["data"]) CheckData(l.fields[1]);
        for (const Line& l : byKind["item"]) CheckItem(l.fields[1], l.fields[2]);
        for (const Line& l : byKind["script"]) RunScript(l.fields[1]);
        // If no script could be opened, m_lua is null and each listed function is reported.
        for (const Line& l : byKind["function"])
            if (!m_lua || !m_lua->IsFunction(l.fields[1].c_str()))
                Problem("script function " + l.fields[1] + " is not defined");
        if (!byKind["reach"].empty()) CheckReached(byKind["reach"]);
        return m_problems;
    }

private:
    void Problem(const std::string& message) { m_problems.push_back(message); }

    // The path of an asset name: the part before its load flags.
    static std::string PathOf(const std::string& name)
    {
        Zelk::NarrowString path, flags;
        Zelk::AssetDict::SplitName(name.c_str(), path, flags);
        return path.c_str();
    }

    // Goes through the whole archive, not just what the manifest names: nothing may lie under
    // save/, and each XML file must parse before CheckNumbers looks at its values.
    void CheckEntries()
    {
        for (uint32_t i = 0; i < m_pak.GetEntryCount(); ++i) {
            std::string name = m_pak.GetName(m_pak.GetEntry(i));
            // Case is ignored here and for the extension, so "Save/a" and "A.XML" are caught as
            // well.
            if (strncasecmp(name.c_str(), "save/", 5) == 0) Problem(name + " lies under save/");
            // The length test keeps the pointer arithmetic inside the string for names shorter
            // than the extension.
            if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".xml") == 0) {
                SmartPtr<Zelk::Xml> xml(Zelk::Xml::LoadFile(name.c_str()));
                if (!xml) Problem(name + " does not parse as XML");
                else
                    for (const std::string& problem : CheckNumbers(name, *xml)) Problem(problem);
            }
        }
    }

    // The check registers every atlas it is given, so a picture would pass
    // even when the program never registers the atlas that holds it: with
    // the code's names at hand, every listed atlas must be one the code
    // names whole, or one whose name ends in a name the code joins to a
    // folder, or one the manifest says is registered ("registers" lines).
    void CheckRegistered(std::map<std::string, std::vector<Line>>& byKind)
    {
        std::set<std::string> registered;
        for (const Line& l : byKind["registers"]) registered.insert(l.fields[1]);
        for (const Line& l : byKind["atlas"]) {
            const std::string& name = l.fields[1];
            bool found = registered.count(name) > 0;
            for (const Line& j : byKind["joined"]) {
                // The leading slash makes the match start at a whole path part: "ui.xml" accepts
                // "menu/ui.xml" but not "menu/gui.xml".
                const std::string tail = "/" + j.fields[1];
                found = found || (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0);
            }
            if (!found) Problem("atlas " + name + " is registered by nothing in the code");
        }
    }

    // Judges the load by its effect: the text dictionary must not be empty afterwards.
    void LoadLocale(const std::string& path)
    {
        Zelk::g_textDict->Load(path.c_str());
        if (Zelk::g_textDict->GetAll().empty()) Problem("locale " + path + " holds no texts");
    }

    // Registers the atlas, then asks for every sub-image its description names.
    void CheckAtlas(const std::string& name)
    {
        Zelk::NarrowString path, flags;
        Zelk::AssetDict::SplitName(name.c_str(), path, flags);
        SmartPtr<Zelk::Xml> xml(Zelk::Xml::LoadFile(path.c_str()));
        if (!xml) {
            Problem("atlas " + name + " has no readable description");
            return;
        }
        // Registration has to come before the loop, since the loop asks the dictionary for
        // sub-images by their ids alone.
        Zelk::AssetDict::AddAtlas(name.c_str());
        int count = 0;
        for (Zelk::XmlIterator it(Zelk::XmlIterator::Root(xml.Get()), "rect"); it.IsValid(); it.Next(), ++count) {
            const char* id = it.GetAttribute("id");
            // The atlas's load flags are passed on to each picture: with flags "linear" the id
            // "ok" is asked for as "ok@linear".
            std::string key = std::string(id ? id : "") + (flags.empty() ? "" : "@" + std::string(flags.c_str()));
            SmartPtr<Zelk::Surface> surface = Zelk::AssetDict::Get<Zelk::Surface>(key.c_str());
            if (!surface || !surface->GetPixelData() || surface->GetWidth() <= 0)
                Problem("atlas " + name + ": image " + key + " does not load");
        }
        if (count == 0) Problem("atlas " + name + " names no images");
    }

    // The animation must load with at least one frame before its markers are searched. Markers are
    // looked up by the hash of their name, and the range (0, 0) counts as not found.
    void CheckMarker(const std::string& path, const std::string& marker)
    {
        SmartPtr<AnimeStudio::AnimationContainer> anm = AnimeStudio::AnimationContainer::Load(path.c_str());
        if (!anm || anm->GetFrameCount() == 0) {
            Problem("animation " + path + " does not load");
            return;
        }
        const std::pair<uint32_t, uint32_t> range = anm->FindMarker(AnimeStudio::NameHash(marker));
        if (range.first == 0 && range.second == 0) Problem("animation " + path + " has no marker " + marker);
    }

    // Walks every element of a game-data file for the ids it names.
    void CheckData(const std::string& path)
    {
        SmartPtr<Zelk::Xml> xml(Zelk::Xml::LoadFile(path.c_str()));
        if (!xml) {
            Problem("data file " + path + " does not load");
            return;
        }
        // Elements with these names hold a text id or an image name as their content; other
        // elements only have their id attribute checked.
        static const std::set<std::string> TEXTS = {"name", "description", "briefing", "summary"};
        static const std::set<std::string> IMAGES = {"storeIconPath", "icon", "iconGray", "iconDisabled"};
        // An explicit stack replaces recursion. The root element is checked like the others, and
        // the visiting order affects only the order of the messages.
        std::vector<pugi::xml_node> pending = {xml->GetDocument()->document_element()};
        while (!pending.empty()) {
            pugi::xml_node node = pending.back();
            pending.pop_back();
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
                if (child.type() == pugi::node_element) pending.push_back(child);
            // An element without an id passes, but an id that is present must not be empty or
            // contain a slash or "..": "a/b" is reported.
            pugi::xml_attribute id = node.attribute("id");
            std::string value = id.value();
            if (id && (value.empty() || value.find('/') != std::string::npos || value.find("..") != std::string::npos))
                Problem("data file " + path + ": id \"" + value + "\" cannot name a saved item");
            // Takes the element's own direct text; elements that only group others are skipped
            // once their id has been checked.
            std::string text = node.child_value();
            if (text.empty()) continue;
            if (TEXTS.count(node.name()) && !Zelk::g_textDict->Has(text.c_str()))
                Problem("data file " + path + ": text id " + text + " is missing");
            if (IMAGES.count(node.name())) {
                SmartPtr<Zelk::Surface> surface = Zelk::AssetDict::Get<Zelk::Surface>(text.c_str());
                if (!surface || !surface->GetPixelData()) Problem("data file " + path + ": image " + text + " does not load");
            }
        }
    }

    // Searches the whole tree at any depth. A node without an id compares as an empty string,
    // which cannot match because manifest fields are never empty.
    void CheckItem(const std::string& path, const std::string& id)
    {
        SmartPtr<Zelk::Xml> xml(Zelk::Xml::LoadFile(path.c_str()));
        if (!xml || !xml->GetDocument()->find_node([&id](pugi::xml_node n) { return id == n.attribute("id").value(); }))
            Problem("data file " + path + " holds no item " + id);
    }

    // A level's map file names sectors with sizes; every sector file parses,
    // the pictures of its objects resolve (through the isometric set for
    // tile sets), and the level has a player spawner and border obstacles.
    void CheckLevel(const std::string& path)
    {
        SmartPtr<Zelk::Xml> map(Zelk::Xml::LoadFile(path.c_str()));
        if (!map) {
            Problem("level " + path + " does not parse");
            return;
        }
        // Counts entities by type over all sectors, so a spawner in any one sector is enough for
        // the level.
        std::map<std::string, int> entities;
        std::set<std::string> pictures; // each checked once
        int sectors = 0;
        for (Zelk::XmlIterator it(Zelk::XmlIterator(map->GetDocument()->document_element()), "MapSector");
             it.IsValid(); it.Next(), ++sectors) {
            // A bad size is reported, yet the sector file is still read so that its contents get
            // checked. Without a path there is nothing to load, and the null sector is reported
            // below.
            const char* file = it.GetAttribute("path");
            int width = 0, height = 0;
            it.ReadIntAttribute("width", width);
            it.ReadIntAttribute("height", height);
            if (!file || width <= 0 || height <= 0) Problem("level " + path + ": a sector lacks its path or size");
            SmartPtr<Zelk::Xml> sector(file ? Zelk::Xml::LoadFile(file) : nullptr);
            if (!sector) {
                Problem("level " + path + ": sector " + (file ? file : "") + " does not parse");
                continue;
            }
            Zelk::XmlIterator root(sector->GetDocument()->document_element());
            for (Zelk::XmlIterator layer(root, "layer"); layer.IsValid(); layer.Next()) {
                Zelk::XmlIterator children = layer.Child("children");
                for (Zelk::XmlIterator e(children, "entity"); e.IsValid(); e.Next())
                    ++entities[e.GetAttribute("type") ? e.GetAttribute("type") : ""];
                for (Zelk::XmlIterator o(children, "object"); o.IsValid(); o.Next()) {
                    const char* type = o.GetAttribute("type");
                    const char* picture = o.Child("gfx").Child("path").GetText();
                    // The insert stands last so that only complete pairs enter the set; it gives
                    // false for a pair already checked. The type is part of the key because the
                    // same picture is resolved differently for each type.
                    if (!type || !picture || !*picture || !pictures.insert(std::string(type) + picture).second) continue;
                    if (std::string(type) == "IsoObject") CheckIsoSet(path, picture);
                    else if (std::string(type) == "Sprite") CheckImage(std::string(picture) + "@linear");
                }
            }
        }
        if (sectors == 0) Problem("level " + path + " names no sectors");
        // Indexing a type that never occurred yields 0, which is what makes it count as absent.
        if (!entities["PlayerSpawner"]) Problem("level " + path + " has no player spawner");
        if (!entities["Obstacle"]) Problem("level " + path + " has no obstacles");
    }

    // Follows a tile picture to its real image: "iso/floor.png" leads to "iso/floor.isoset", and
    // if the first line there is "set.png", the image checked is "iso/set.png@linear". A picture
    // without a folder gives npos + 1 = 0, so the tile name is used alone.
    void CheckIsoSet(const std::string& level, const std::string& picture)
    {
        std::string set = picture.substr(0, picture.rfind('.') + 1) + "isoset";
        SmartPtr<Zelk::File> file(Zelk::Vfs::Open(set.c_str()));
        Zelk::NarrowString tiles;
        if (!file || !file->ReadLine(tiles) || tiles.empty()) {
            Problem("level " + level + ": " + set + " is missing or names no picture");
            return;
        }
        CheckImage(picture.substr(0, picture.rfind('/') + 1) + tiles + "@linear");
    }

    // A surface object alone does not prove the picture loaded, so pixel data and a positive width
    // are required too.
    void CheckImage(const std::string& name)
    {
        SmartPtr<Zelk::Surface> surface = Zelk::AssetDict::Get<Zelk::Surface>(name.c_str());
        if (!surface || !surface->GetPixelData() || surface->GetWidth() <= 0) Problem("image " + name + " does not load");
    }

    // Compares the font with every loaded text, not only those the manifest lists, so the locales
    // must be in place first. A missing image does not stop the glyph check.
    void CheckFont(const std::string& name)
    {
        SmartPtr<Zelk::FontEx> font = Zelk::AssetDict::Get<Zelk::FontEx>(name.c_str());
        if (!font || font->GetGlyphCount() == 0) {
            Problem("font " + name + " does not load");
            return;
        }
        if (!font->m_image) Problem("font " + name + " has no image");
        // A set reports each code once, in rising order, however many texts use it.
        std::set<uint32_t> missing;
        for (const auto& text : Zelk::g_textDict->GetAll())
            for (size_t i = 0; i < text.second.size(); ++i) {
                uint32_t code = static_cast<uint32_t>(text.second[i]);
                // A line break needs no glyph of its own.
                if (code != '\n' && !font->m_glyphs.count(code)) missing.insert(code);
            }
        for (uint32_t code : missing) {
            char hex[16];
            // Pads to at least four digits, so code 0xE9 prints as U+00E9. Even eight digits with
            // the prefix and the end mark fit in the 16 bytes.
            snprintf(hex, sizeof hex, "U+%04X", code);
            Problem("font " + name + " has no glyph for " + hex + ", which the texts use");
        }
    }

    // The manifest gives the code in hexadecimal without a prefix: "20AC" is read as 0x20AC.
    void CheckGlyph(const std::string& name, const std::string& hex)
    {
        SmartPtr<Zelk::FontEx> font = Zelk::AssetDict::Get<Zelk::FontEx>(name.c_str());
        uint32_t code = static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
        if (!font || !font->m_glyphs.count(code)) Problem("font " + name + " has no glyph for U+" + hex);
    }

    // Fills m_sounds, which the group, sound and decoding checks all read.
    void LoadLibrary(const std::string& path)
    {
        SmartPtr<Zelk::Xml> xml(Zelk::Xml::LoadFile(path.c_str()));
        if (!xml) {
            Problem("sound library " + path + " does not load");
            return;
        }
        for (Zelk::XmlIterator group(Zelk::XmlIterator::Root(xml.Get()), "group"); group.IsValid(); group.Next()) {
            std::map<std::string, std::string>& sounds = m_sounds[group.GetAttribute("name") ? group.GetAttribute("name") : ""];
            // A group met again under the same name, even in a later library, replaces the earlier
            // one instead of adding to it.
            sounds.clear();
            for (Zelk::XmlIterator sound(group, "sound"); sound.IsValid(); sound.Next()) {
                const char* id = sound.GetAttribute("name");
                const char* file = sound.GetAttribute("file");
                if (!id || !file) Problem("sound library " + path + ": a sound lacks its name or file");
                else sounds[id] = file;
            }
        }
    }

    // Only groups listed in the manifest count; an id that exists solely in another group is still
    // reported.
    void CheckSound(const std::string& id, const std::set<std::string>& groups)
    {
        for (const std::string& group : groups)
            if (m_sounds[group].count(id)) return;
        Problem("sound " + id + " is in none of the listed groups");
    }

    // Every sound of the group decodes the way the game loads it.
    void CheckGroupFiles(const std::string& group)
    {
        for (const auto& sound : m_sounds[group]) {
            // "step.ogg@cache" splits into the file "step.ogg" and the mode "cache", which picks
            // the cached loader. The mode "buffer" passes true to Load; a missing or different
            // mode passes false.
            std::string file = sound.second, mode;
            size_t at = file.rfind('@');
            if (at != std::string::npos) {
                mode = file.substr(at + 1);
                file.resize(at);
            }
            SmartPtr<Zelk::AudioSource> source(mode == "cache" ? Zelk::AudioSource::LoadCachedOgg(file.c_str())
                                                               : Zelk::AudioSource::Load(file.c_str(), mode == "buffer"));
            if (!source) Problem("sound " + sound.first + " (" + sound.second + ") does not decode");
        }
    }

    // Loads the file into a registry of its own, so a key found in another file cannot satisfy the
    // line.
    void CheckRegistry(const std::string& file, const std::string& key, const std::string& type)
    {
        SmartPtr<Zelk::Registry> registry(new Zelk::Registry);
        if (!registry->Load(file.c_str(), false)) {
            Problem("registry file " + file + " does not load");
            return;
        }
        // These only receive the values; the check asks whether the typed getter succeeds, not
        // what it returns.
        bool b;
        int32_t i;
        float f;
        const char* s;
        // A type outside these four finds nothing and ends up reported as a missing key.
        bool found = type == "bool"    ? registry->GetBool(key.c_str(), &b)
                   : type == "int"     ? registry->GetInt(key.c_str(), &i)
                   : type == "float"   ? registry->GetFloat(key.c_str(), &f)
                   : type == "string" ? registry->GetString(key.c_str(), &s)
                                       : false;
        if (!found) Problem("registry file " + file + " sets no " + type + " key " + key);
    }

    // Runs the script in a new Lua state and leaves that state in m_lua for the function and reach
    // checks. With several scripts these see the last one opened; a missing file leaves the
    // previous state in place.
    void RunScript(const std::string& path)
    {
        SmartPtr<Zelk::File> file(Zelk::Vfs::Open(path.c_str()));
        if (!file) {
            Problem("script " + path + " is missing");
            return;
        }
        m_lua = new Zelk::Lua;
        // One library a call, as the game opens them: a mask of several
        // opens none.
        for (uint32_t library : {Zelk::Lua::LIB_BASE, Zelk::Lua::LIB_TABLE, Zelk::Lua::LIB_STRING, Zelk::Lua::LIB_MATH})
            m_lua->OpenLib(library);
        // The reporter below captures nothing and so cannot reach the object, which is why the
        // message travels through a static. It must be emptied first, or an earlier script's error
        // would be charged to this one.
        s_scriptError.clear();
        Zelk::Lua::ErrorReporter previous = Zelk::Lua::s_errorReporter;
        Zelk::Lua::s_errorReporter = [](const char*, const char* message) { s_scriptError = message ? message : "?"; };
        m_lua->Run(file.Get(), path.c_str());
        // The reporter is shared by all Lua objects, so the previous one is put back once the
        // script has run.
        Zelk::Lua::s_errorReporter = previous;
        if (!s_scriptError.empty()) Problem("script " + path + " fails: " + s_scriptError);
    }

    // What the data defines must be met in the levels the game loads
    // (Reach.h); "reach" lines name the levels the program opens itself,
    // the monster kinds each creator makes and the critters its bug creator
    // makes.
    void CheckReached(const std::vector<Line>& lines)
    {
        // The entry names of the whole archive go in beside the facts from the manifest;
        // CheckReach does the judging.
        ReachInputs inputs;
        for (uint32_t i = 0; i < m_pak.GetEntryCount(); ++i) inputs.entries.push_back(m_pak.GetName(m_pak.GetEntry(i)));
        for (const Line& l : lines) {
            const std::string& what = l.fields[1];
            if (what == "level") {
                inputs.ownLevels.push_back(l.fields[2]);
            } else if (what == "common") {
                inputs.common.insert(l.fields[2]);
            } else if (what == "enemy") {
                inputs.enemies.insert(l.fields[2]);
            } else if (what == "boss") {
                inputs.bosses.insert(l.fields[2]);
            } else if (what == "spawns") {
                inputs.spawned.insert(l.fields[2]);
            } else if (what == "critter" || what == "squashable") {
                // A squashable critter is entered in both lists, so it need not be listed a second
                // time as "critter".
                inputs.critters.push_back(l.fields[2]);
                if (what == "squashable") inputs.squashable.insert(l.fields[2]);
            } else {
                Problem("manifest line " + std::to_string(l.number) + ": no reach of kind " + what);
            }
        }
        // Without both functions, maxLevel and available keep the values ReachInputs starts with.
        if (m_lua && m_lua->IsFunction("IsEntityAvailable") && m_lua->IsFunction("GetMaxPlayerLevel")) {
            lua_State* state = m_lua->GetState();
            // Call returns null on success. The one stack slot is popped either way, so a failure
            // does not leave the stack unbalanced.
            if (!m_lua->Call("GetMaxPlayerLevel", 0, 1)) inputs.maxLevel = static_cast<int>(lua_tointeger(state, -1));
            lua_pop(state, 1);
            Zelk::Lua* lua = m_lua.Get();
            // Holds a plain pointer, which stays valid because m_lua keeps the state alive until
            // CheckReach below has returned.
            inputs.available = [lua](const std::string& kind, int level) {
                lua_State* s = lua->GetState();
                // The level reaches the script through the global PlayerLevel, and only the kind
                // is an argument, so the global must be set before the call. A failing call counts
                // as not available.
                lua_pushinteger(s, level);
                lua->SetGlobal("PlayerLevel");
                lua_pushstring(s, kind.c_str());
                const bool failed = lua->Call("IsEntityAvailable", 1, 1) != nullptr;
                const bool yes = !failed && lua_toboolean(s, -1);
                lua_pop(s, 1);
                return yes;
            };
        }
        for (const std::string& problem : CheckReach(inputs)) Problem(problem);
    }

    static std::string s_scriptError;

    // Only a reference: the mount must outlive the checker.
    Zelk::PakMount& m_pak;
    std::vector<std::string> m_problems;
    Sounds m_sounds;
    // Null until a script file has been opened.
    SmartPtr<Zelk::Lua> m_lua;
};

std::string Checker::s_scriptError;

} // namespace

// Expects the archive to be mounted and both global dictionaries to exist already; CheckFile shows
// the setup.
std::vector<std::string> Check(Zelk::PakMount& pak, const std::string& manifest)
{
    return Checker(pak).Run(manifest);
}

// Prepares the global state around Check and takes it down again. An unreadable manifest or
// archive file returns its single problem before anything global has been touched.
std::vector<std::string> CheckFile(const std::string& pakPath, const std::string& manifestPath,
                                   const std::string& extraLines)
{
    std::ifstream in(manifestPath);
    if (!in) return {"cannot read the manifest " + manifestPath};
    std::stringstream manifest;
    manifest << in.rdbuf();

    SmartPtr<Zelk::PosixFile> file(new Zelk::PosixFile);
    if (!file->OpenRead(pakPath.c_str())) return {"cannot read the archive " + pakPath};
    Zelk::Vfs::Init();
    // Mounted with an empty prefix, so manifest names are paths within the archive.
    Zelk::PakMount* pak = Zelk::Vfs::MountPak(file.Get(), "", 0);
    Zelk::g_assetDict = new Zelk::AssetDict;
    Zelk::g_textDict = new Zelk::TextDict(0);
    std::vector<std::string> problems;
    // A damaged archive shows up as one without entries. Otherwise the added line break keeps the
    // first extra line from joining an unfinished last manifest line. Line numbers run on: after
    // ten manifest lines that end in a break, the extra ones start at 12.
    if (pak->GetEntryCount() == 0) problems.push_back(pakPath + " is not a readable archive");
    else problems = Check(*pak, manifest.str() + "\n" + extraLines);
    // The dictionaries are released while the file system is still up, and shutdown comes last.
    Zelk::g_assetDict = nullptr;
    Zelk::g_textDict = nullptr;
    Zelk::Vfs::Shutdown();
    return problems;
}

} // namespace ContentCheck
