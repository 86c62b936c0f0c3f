#pragma once
// The leaderboard and achievement service. The caller owns the instance that
// Create hands out and gives it back through Release. DummyGameCenter, the
// back-end of this platform, signs nobody in and accepts nothing, but gives
// the player a fixed name.
#include "zelk_ext/utils/ObserverList.h"
#include <list>
#include <map>
#include <string>

class GameCenter {
public:
    class Observer {
    public:
        // The percent of every achievement the player has.
        virtual void OnAchievementsLoaded(const std::map<std::string, float>& progress) = 0;
        virtual void OnAuthenticationChanged(bool authenticated) = 0;
        virtual void OnScoreSubmitted(int result) = 0;
        virtual void OnAchievementReported(int result) = 0;

    protected:
        ~Observer() = default;
    };

    // Kinds 0 and 1 make a new instance, which becomes the current one; any
    // other kind returns the current instance (null when there is none).
    static GameCenter* Create(int kind);
    // Clears the current instance and deletes the argument (null: nothing to
    // delete).
    static void Release(GameCenter* gameCenter);
    static GameCenter* GetInstance() { return s_instance; }

    virtual ~GameCenter() = default;

    // Both arguments may be null. Answers through OnAuthenticationChanged.
    virtual bool Authenticate(void* view, void* context) = 0;
    virtual bool SubmitScore(const char* leaderboardId, int score) = 0;
    virtual bool ReportAchievement(const char* achievementId, float percent) = 0;
    virtual bool ShowLeaderboard(const char* leaderboardId, int timeScope) = 0;
    virtual bool ShowAchievements() = 0;
    virtual bool GetPlayerName(std::string& name) = 0;

    bool IsAuthenticated() const { return m_authenticated; }

    void AddObserver(Observer* observer);
    void RemoveObserver(Observer* observer);

    void NotifyAchievementsLoaded(const std::map<std::string, float>& progress);
    // Stores the new state, then tells the observers.
    void NotifyAuthenticationChanged(bool authenticated);
    void NotifyScoreSubmitted(int result);
    void NotifyAchievementReported(int result);

protected:
    GameCenter() = default;

private:
    GameCenter(const GameCenter&) = delete;
    GameCenter& operator=(const GameCenter&) = delete;

    ZelkExt::ObserverList<Observer> m_observers;
    bool m_authenticated = false;
    static GameCenter* s_instance;
};

class DummyGameCenter : public GameCenter {
public:
    static const char* const PLAYER_NAME;

    // Accepted, but nobody is signed in and no observer is told.
    bool Authenticate(void*, void*) override { return true; }
    bool SubmitScore(const char*, int) override { return false; }
    bool ReportAchievement(const char*, float) override { return false; }
    bool ShowLeaderboard(const char*, int) override { return false; }
    bool ShowAchievements() override { return false; }
    bool GetPlayerName(std::string& name) override;
};
