/*
 * Gathers what the game's levels place and holds the bestiary, the critter ids and the missions
 * against it. Run first collects level paths, the program's own and those of the map's places,
 * then reads each level's sectors into one shared Placed record. The checks come only after the
 * last level is read, since each asks whether a thing is placed anywhere at all. Problems pile up
 * in one list in the order found, and a level or sector that fails to load adds a message while
 * the rest is still read.
 */
#include "Reach.h"

#include <cctype>
#include <cstdlib>
#include <map>

#include "zelk/base/Xml.h"

namespace ContentCheck {

namespace {

// The pugi nodes taken from a document are bare handles into it, so this pointer must stay in
// scope for as long as they are walked.
typedef Zelk::SmartPtr<Zelk::Xml> XmlPtr;

// What the reached levels place.
struct Placed {
    std::set<std::string> monsters; // kinds by name ("Normal" among them)
    std::set<std::string> critters;
    bool pots = false;
    bool chests = false;
};

// A null document gives an empty node, which tests false and has no children, so callers test the
// node alone.
pugi::xml_node RootOf(const Zelk::Xml* xml)
{
    return xml ? Zelk::XmlIterator::Root(xml).GetNode() : pugi::xml_node();
}

// A data field of a level entity: <data><NAME>text</NAME></data>.
std::string Field(pugi::xml_node entity, const char* name, const char* fallback)
{
    // The fallback stands in for a missing element only, with or without a data element round it.
    // An element that is there but empty gives an empty string.
    pugi::xml_node field = entity.child("data").child(name);
    return field ? std::string(field.text().get()) : std::string(fallback);
}

class Reacher {
public:
    explicit Reacher(const ReachInputs& inputs) : m_in(inputs) {}

    std::vector<std::string> Run()
    {
        std::vector<std::string> levels = m_in.ownLevels;
        ReadPlaces(levels);
        // Several places may name the same level; reading it once keeps its problems from being
        // reported twice. Sectors are not tracked this way, so one shared by two levels is read
        // for each.
        std::set<std::string> seen;
        for (const std::string& level : levels)
            if (seen.insert(level).second) ReadLevel(level);
        // From here on m_placed and m_placeTypes must be complete; a level read later would leave
        // false reports behind.
        CheckKinds();
        for (const std::string& critter : m_in.critters)
            if (!m_placed.critters.count(critter)) Problem("critter " + critter + " is placed by no level the game loads");
        for (const std::string& name : m_in.entries)
            if (name.find("/missions/") != std::string::npos && name.size() > 4 &&
                name.compare(name.size() - 4, 4, ".xml") == 0)
                CheckMissions(name);
        return m_problems;
    }

private:
    void Problem(const std::string& message) { m_problems.push_back(message); }

    // The map's places: their levels, and which types of place there are.
    void ReadPlaces(std::vector<std::string>& levels)
    {
        const char* const PLACES = "data/map/locations.xml";
        XmlPtr xml(Zelk::Xml::LoadFile(PLACES));
        pugi::xml_node root = RootOf(xml.Get());
        // The run goes on with the program's own levels and no place types, so further messages
        // may merely follow from this one.
        if (!root) {
            Problem(std::string(PLACES) + " does not load: no place of the map leads anywhere");
            return;
        }
        for (pugi::xml_node place : root.children("location")) {
            bool any = false;
            for (pugi::xml_node level : place.child("level-paths").children("level")) {
                levels.push_back(level.text().get());
                any = true;
            }
            // A place without a level leads nowhere, so its type does not satisfy an adventure.
            if (any) m_placeTypes.insert(place.attribute("type").value());
        }
    }

    void ReadLevel(const std::string& path)
    {
        XmlPtr map(Zelk::Xml::LoadFile(path.c_str()));
        pugi::xml_node root = RootOf(map.Get());
        if (!root) {
            Problem("level " + path + " does not load");
            return;
        }
        for (pugi::xml_node sector : root.children("MapSector")) {
            const std::string sectorPath = sector.attribute("path").value();
            XmlPtr xml(Zelk::Xml::LoadFile(sectorPath.c_str()));
            pugi::xml_node sectorRoot = RootOf(xml.Get());
            if (!sectorRoot) {
                Problem("sector " + sectorPath + " of level " + path + " does not load");
                continue;
            }
            ReadEntities(sectorRoot, sectorPath);
        }
    }

    // The entities anywhere under the node (layers hold them in children).
    void ReadEntities(pugi::xml_node node, const std::string& sector)
    {
        for (pugi::xml_node child : node.children()) {
            // An entity's own children are not searched, so an entity nested inside another is not
            // counted.
            if (std::string(child.name()) == "entity") ReadEntity(child, sector);
            else ReadEntities(child, sector);
        }
    }

    // A monster placed by a creator: counted when the creator makes its
    // kind, a problem when it does not.
    void PlaceMonster(const std::string& sector, const std::string& type, const std::string& kind, bool made)
    {
        // Only a kind that is made enters the set, so a misspelt id cannot make a quest or a
        // bestiary kind pass as reached.
        if (made) m_placed.monsters.insert(kind);
        else Problem("sector " + sector + " places " + type + " \"" + kind + "\", a kind its creator does not make");
    }

    void ReadEntity(pugi::xml_node entity, const std::string& sector)
    {
        const std::string type = entity.attribute("type").value();
        if (type == "Enemy") {
            // Without an id the creator makes its default kind.
            const std::string id = Field(entity, "id", "");
            // "Normal" is recorded under that name here; Reached and AnyMonster later work out
            // what it can stand for.
            if (!id.empty())
                PlaceMonster(sector, type, id, id == "Normal" || m_in.common.count(id) || m_in.enemies.count(id));
        } else if (type == "Boss") {
            const std::string id = Field(entity, "id", "");
            if (!id.empty()) PlaceMonster(sector, type, id, m_in.bosses.count(id) > 0);
        } else if (type == "EnemySpawner") {
            // The spawner has no default: without a kind it spends its count.
            const std::string id = Field(entity, "spawnId", "");
            // Unlike the two cases above, an empty kind is passed on, so a spawner without one is
            // reported.
            PlaceMonster(sector, type, id, m_in.spawned.count(id) > 0);
        } else if (type == "Bug") {
            // A missing count means 1, while atoi turns empty or non-numeric text into 0, which
            // places nothing.
            if (std::atoi(Field(entity, "count", "1").c_str()) >= 1) m_placed.critters.insert(Field(entity, "id", "Fly"));
        } else if (type == "DestructibleEntity") {
            m_placed.pots = true;
        } else if (type == "RewardEntity") {
            m_placed.chests = true;
        }
    }

    // "fish_king" -> "FishKing".
    static std::string KindName(const std::string& stem)
    {
        std::string name;
        bool upper = true;
        for (char c : stem) {
            if (c == '_') {
                upper = true;
                continue;
            }
            // toupper is undefined for negative values, which a plain char may hold, hence the
            // cast to unsigned char.
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        }
        return name;
    }

    // The kind by its name or a capitalised variant of it, or a common
    // monster the script offers while a level asks for "Normal".
    bool Reached(const std::string& kind) const
    {
        for (const std::string& placed : m_placed.monsters)
            if (placed == kind || (placed.size() > kind.size() && placed.compare(0, kind.size(), kind) == 0 &&
                                   std::isupper(static_cast<unsigned char>(placed[kind.size()]))))
                return true;
        // An empty function throws when called, so it is tested before the loop. One level at
        // which the kind is available is enough, and a maxLevel of 0 tries none.
        if (m_placed.monsters.count("Normal") && m_in.common.count(kind) && m_in.available)
            for (int level = 1; level <= m_in.maxLevel; ++level)
                if (m_in.available(kind, level)) return true;
        return false;
    }

    void CheckKinds()
    {
        const std::string prefix = "data/characters/", suffix = "_data.xml";
        for (const std::string& name : m_in.entries) {
            // The length test leaves at least one character for the stem and keeps prefix and
            // suffix from overlapping. "data/characters/fish_king_data.xml" has 34 characters;
            // less 16 and 9, the stem is the 9 of "fish_king".
            if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            const std::string stem = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
            // Files in folders below data/characters are not bestiary kinds.
            if (stem.find('/') != std::string::npos) continue;
            const std::string kind = KindName(stem);
            if (!Reached(kind)) Problem("creature kind " + kind + " (" + name + ") is met in no level the game loads");
        }
    }

    bool AnyMonster() const
    {
        // "Normal" counts here once there is a script and a common kind; unlike Reached, this does
        // not ask at which player level one is available.
        for (const std::string& placed : m_placed.monsters)
            if (placed != "Normal" || (m_in.available && !m_in.common.empty())) return true;
        return false;
    }

    // Empty when the objective can progress in the reached levels, else why not.
    std::string Unreachable(pugi::xml_node objective) const
    {
        static const std::set<std::string> ANYWHERE = {"CompleteDailyQuest", "BuyItem",      "PlayerRevive",
                                                       "GainLevel",          "ComboX",       "CitizenVisit",
                                                       "StageNoHit",         "GetCollectible"};
        const std::string id = objective.attribute("id").value();
        const std::string type = objective.attribute("type").value();
        if (ANYWHERE.count(id)) return "";
        if (id == "KillEnemy") {
            if (type.empty()) return AnyMonster() ? "" : "no level places a monster";
            return Reached(type) ? "" : "no level places a " + type;
        }
        // Any monster will do, whatever the item: what each one drops is not looked up.
        if (id == "CollectItem") return AnyMonster() ? "" : "no monster drops " + type;
        if (id == "SplashBugs") {
            for (const std::string& critter : m_in.squashable)
                if (m_placed.critters.count(critter)) return "";
            return "no level places a critter the hero can squash";
        }
        if (id == "CompleteAdventure") {
            std::string wanted = type;
            // Only the objective's type is lowered; the place types stay as the map writes them.
            // "Cave" thus finds a place of type "cave".
            for (char& c : wanted) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (wanted.empty()) return m_placeTypes.empty() ? "the map has no place" : "";
            return m_placeTypes.count(wanted) ? "" : "the map has no " + wanted + " place";
        }
        // A type other than these two falls through to the last return and is reported as unknown.
        if (id == "RewardHit") {
            if (type == "Destructible") return m_placed.pots ? "" : "no level places a pot";
            if (type == "Chest") return m_placed.chests ? "" : "no level places a chest";
        }
        return "the check knows no way to make objective " + id + (type.empty() ? "" : " " + type) + " progress";
    }

    void CheckMissions(const std::string& file)
    {
        XmlPtr xml(Zelk::Xml::LoadFile(file.c_str()));
        pugi::xml_node root = RootOf(xml.Get());
        for (pugi::xml_node mission : root.children("mission")) {
            const std::string id = mission.attribute("id").value();
            const std::string type = mission.attribute("type").value();
            for (pugi::xml_node objective : mission.child("objectives").children("objective")) {
                if (type == "dailyQuest") {
                    // Each objective is judged by itself, so one quest can give several messages.
                    const std::string why = Unreachable(objective);
                    if (!why.empty()) Problem("daily quest " + id + " (" + file + ") cannot be done: " + why);
                }
                if (type != "collectibleQuest") continue;
                for (pugi::xml_node collectible : objective.children("collectible")) {
                    // One reached kind with a rate above 0 is enough. A missing rate reads as 0,
                    // so it does not count, and a collectible without any rates is reported.
                    bool dropped = false;
                    for (pugi::xml_node rate : collectible.child("dropRates").children("rate"))
                        dropped = dropped || (rate.attribute("rate").as_float() > 0.0f &&
                                              Reached(rate.attribute("enemyId").value()));
                    if (!dropped)
                        Problem("collectible " + std::string(collectible.attribute("id").value()) + " of quest " + id +
                                " (" + file + ") drops from no monster a level the game loads holds");
                }
            }
        }
    }

    // Held by reference, so the inputs must outlive the Reacher; CheckReach uses it as a temporary
    // within a single call.
    const ReachInputs& m_in;
    Placed m_placed;
    std::set<std::string> m_placeTypes;
    std::vector<std::string> m_problems;
};

} // namespace

std::vector<std::string> CheckReach(const ReachInputs& inputs)
{
    return Reacher(inputs).Run();
}

} // namespace ContentCheck
