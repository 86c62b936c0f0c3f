#pragma once
// What the notices and the bestiary read from the game's books: a completed
// mission's notice from the mission solver, a rank's name from the quest
// manager's rank table and a monster tier's required level from the
// creature script. Reached through Services::NoticeLinks(). These methods are
// the answers without a game (no mission, so completions show nothing; no
// rank name, so an achievement's second line stays empty; no tier asks for
// a level); the game's implementation is installed at start-up
// (GameServices::Join) and tests swap in their own with a Services::Scope.
#include <string>

#include "zelk/base/NarrowString.h"

namespace Skirmer {
namespace Ui {

class NoticeLinks {
public:
    // What a completed mission shows: its type (0 plain, 1 quest, 2 daily
    // quest, 3 collectible quest) and the objective the notice names (the
    // first one not completed, else the first one).
    struct MissionNotice {
        int missionType = 0;
        std::string icon;
        std::wstring text;
    };

    virtual ~NoticeLinks() {}
    // Finds a mission by name; false when there is none or it has no
    // objective.
    virtual bool LookUpMission(const std::string&, MissionNotice*) { return false; }
    // The text id of the rank's name at an index, clamped to the last rank;
    // empty without a rank table.
    virtual Zelk::NarrowString RankName(int) { return Zelk::NarrowString(); }
    // The player level a monster's tier asks for.
    virtual int RequiredLevel(const char*, int) { return 0; }
};

} // namespace Ui
} // namespace Skirmer
