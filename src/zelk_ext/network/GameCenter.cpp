/*
 * Manages the current instance and relays service results to the observers, remembering only the
 * authentication state.
 */
#include "zelk_ext/network/GameCenter.h"

#include <algorithm>

const char* const DummyGameCenter::PLAYER_NAME = "DummyGameCenterUser";

GameCenter* GameCenter::s_instance = nullptr;

GameCenter* GameCenter::Create(int kind)
{
    // With kind 2, say, nothing is assigned: the caller gets the instance an earlier call made, or
    // null, and must not release it a second time.
    if (kind == 0 || kind == 1) s_instance = new DummyGameCenter;
    return s_instance;
}

void GameCenter::Release(GameCenter* gameCenter)
{
    // Cleared first, so GetInstance returns null while the destructor runs.
    s_instance = nullptr;
    delete gameCenter;
}

void GameCenter::AddObserver(Observer* observer)
{
    m_observers.Add(observer);
}

void GameCenter::RemoveObserver(Observer* observer)
{
    m_observers.Remove(observer);
}

void GameCenter::NotifyAchievementsLoaded(const std::map<std::string, float>& progress)
{
    m_observers.Notify([&](Observer* observer) { observer->OnAchievementsLoaded(progress); });
}

void GameCenter::NotifyAuthenticationChanged(bool authenticated)
{
    // Set before the notices, so IsAuthenticated already agrees with the value observers receive.
    m_authenticated = authenticated;
    m_observers.Notify([&](Observer* observer) { observer->OnAuthenticationChanged(authenticated); });
}

void GameCenter::NotifyScoreSubmitted(int result)
{
    m_observers.Notify([&](Observer* observer) { observer->OnScoreSubmitted(result); });
}

void GameCenter::NotifyAchievementReported(int result)
{
    m_observers.Notify([&](Observer* observer) { observer->OnAchievementReported(result); });
}

bool DummyGameCenter::GetPlayerName(std::string& name)
{
    // Succeeds whatever IsAuthenticated says.
    name = PLAYER_NAME;
    return true;
}
