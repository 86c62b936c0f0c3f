#pragma once
// Front of the leaderboard and achievement service: signs the player in,
// submits the score to the game's leaderboard, opens it, and reports each
// achievement once, announcing every new one as a game event.
#include <map>
#include <string>

#include "pellux/patterns/Singleton.h"
#include "zelk_ext/network/GameCenter.h"

namespace Skirmer {
namespace Io {

class GameCenterManager : public Pellux::Patterns::Singleton<GameCenterManager>, public GameCenter::Observer {
public:
    static const char* const LEADERBOARD_ID;
    // Achievement ids are a group's prefix, "." and a rank number or a suffix.
    static const char* const ACHIEVEMENT_GROUP_PREFIX;

    // Creates the service (kind 0) and observes it.
    GameCenterManager();
    // A given service, which the manager then owns (tests hand in a fake).
    explicit GameCenterManager(GameCenter* service);
    ~GameCenterManager() override;

    void Authenticate();
    void SubmitScore(int score);
    void ShowLeaderboard();

    // False when the achievement was reported from this device already or
    // the service refused it (the next call tries again). A new report sends
    // game event ACHIEVEMENT_UNLOCKED with the id as its text.
    bool ReportAchievement(const std::string& id);
    bool ReportAchievement(int group, int number);
    bool ReportAchievement(int group);
    bool ReportAchievement(int group, const std::string& suffix);

    // What this device knows to be reported: id to percent (100 done).
    const std::map<std::string, float>& GetProgress() const { return m_progress; }
    GameCenter* GetService() const { return m_service; }

    // The service's list replaces what is known; then ACHIEVEMENTS_LOADED.
    void OnAchievementsLoaded(const std::map<std::string, float>& progress) override;
    void OnAuthenticationChanged(bool) override {}
    void OnScoreSubmitted(int) override {}
    void OnAchievementReported(int) override {}

private:
    GameCenter* m_service;
    std::map<std::string, float> m_progress;
};

} // namespace Io
} // namespace Skirmer
