#pragma once
// Saved missions documents for runs of the real program: missions active or
// done, with their objectives' counted progress, and today's daily set kept
// as the day's (the runs see the local hour 14, GameRun.h).
#include <ctime>
#include <string>
#include <vector>

namespace PlayThrough {
namespace SavedMissions {

// The game's date string ("year-month-day" as the C library counts them) of
// today where the runs see the local hour 14.
inline std::string TodayInTheRuns()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc;
    gmtime_r(&now, &utc);
    const std::time_t local = now + static_cast<std::time_t>(14 - utc.tm_hour) * 3600;
    std::tm day;
    gmtime_r(&local, &day);
    return std::to_string(day.tm_year) + "-" + std::to_string(day.tm_mon) + "-" + std::to_string(day.tm_mday);
}

// A mission's keys; `progress` holds the objectives' counted progress keys.
inline std::string Node(const std::string& id, bool active, bool completed, const std::string& progress = "")
{
    return "<node name=\"" + id + "\"><key name=\"active\" type=\"bool\">" + (active ? "true" : "false") +
           "</key><key name=\"completed\" type=\"bool\">" + (completed ? "true" : "false") + "</key>" + progress +
           "</node>";
}

// An objective's counted progress key ("KillEnemyBear10").
inline std::string Progress(const std::string& key, int value)
{
    return "<key name=\"" + key + "\" type=\"float\">" + std::to_string(value) + ".0</key>";
}

// The daily quests of the content (the bonus quest aside), in their files'
// order.
const char* const DAILY_QUESTS[] = {"dq_kill_monsters", "dq_collect_xp", "dq_splash_bugs", "dq_daily_adventure",
                                    "dq_buy_potion",    "dq_revive",     "dq_break_pots",  "dq_gain_level"};

inline bool Holds(const std::vector<const char*>& ids, const std::string& id)
{
    for (const char* one : ids)
        if (id == one) return true;
    return false;
}

// Every daily quest's node: those of `today` active (the day's set), those
// of `done` completed as well, the others neither.
inline std::string DailyNodes(const std::vector<const char*>& today, const std::vector<const char*>& done)
{
    std::string nodes;
    for (const char* id : DAILY_QUESTS) nodes += Node(id, Holds(today, id), Holds(done, id));
    return nodes;
}

// The missions branch of version 2 holding `nodes`, its daily set created
// today with the multiplier 1. A mission without saved keys is active.
inline std::string Document(const std::string& nodes)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<registry><node name=\"/missions\">"
           "<key name=\"version\" type=\"int\">2</key>"
           "<key name=\"daily_quest_creation_date\" type=\"string\">" +
           TodayInTheRuns() +
           "</key><key name=\"daily_quest_multiplier\" type=\"float\">1.0</key>" + nodes + "</node></registry>\n";
}

} // namespace SavedMissions
} // namespace PlayThrough
