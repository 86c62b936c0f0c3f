#pragma once
// Owns every mission of the running game in three maps by state: in
// progress, objectives done (waiting to be turned in) and completed. It loads
// the mission files, and its per-frame pass completes finished missions or
// parks them for the player, posting game events 38 (objectives finished)
// and 39 (completed) with the mission id.
#include <map>
#include <vector>

#include "pellux/patterns/Singleton.h"
#include "skirmer/io/SerializableXml.h"
#include "skirmer/logic/missions/Mission.h"

namespace Zelk {
class File;
}

namespace Skirmer {
namespace Logic {

class MissionSolver : public Pellux::Patterns::Singleton<MissionSolver, Pellux::Patterns::LazyCreation>,
                      public Io::SerializableXml {
public:
    enum MapIndex { IN_PROGRESS = 0, OBJECTIVES_DONE = 1, COMPLETED = 2, MAP_COUNT = 3 };
    typedef Zelk::SmartPtr<Mission> MissionPtr;
    typedef std::map<std::string, MissionPtr> MissionMap;
    MissionSolver();
    ~MissionSolver() override;

    // False for a missing or unparsable file, else the root's result.
    bool LoadFromFile(const char* path);
    // The same for a whole stream; false without one.
    bool LoadFromStream(Zelk::File* stream);
    // One mission per "mission" child; true when there was one.
    bool LoadFromXml(Zelk::XmlIterator& root) override;

    // False, and the mission is not kept, when its id is held already or
    // cannot be a registry path component.
    bool AddMission(const MissionPtr& mission);
    Mission* FindMission(const std::string& id) const;
    // The missions of one map by load order (id order among equals).
    void GetMissions(int index, std::vector<MissionPtr>& out) const;
    // The missions of one map by id (byte order).
    void GetMissionsById(int index, std::vector<MissionPtr>& out) const;
    bool SetMissionActive(const std::string& id, bool active);

    void Update(float dt);
    void CompleteMissionsOfType(int type);
    void RemoveMissionsOfType(int type);
    void RecheckCompletedMissions();

    size_t CountMissions() const;

private:
    MissionMap m_maps[MAP_COUNT];
};

} // namespace Logic
} // namespace Skirmer
