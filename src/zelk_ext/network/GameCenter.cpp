#include "zelk_ext/network/GameCenter.h"

#include <algorithm>

const char* const DummyGameCenter::PLAYER_NAME = "DummyGameCenterUser";

GameCenter* GameCenter::s_instance = nullptr;

GameCenter* GameCenter::Create(int kind)
{
    if (kind == 0 || kind == 1) s_instance = new DummyGameCenter;
    return s_instance;
}

void GameCenter::Release(GameCenter* gameCenter)
{
    s_instance = nullptr;
    delete gameCenter;
}

void GameCenter::AddObserver(Observer* observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void GameCenter::RemoveObserver(Observer* observer)
{
    auto found = std::find(m_observers.begin(), m_observers.end(), observer);
    if (found != m_observers.end()) m_observers.erase(found);
}

void GameCenter::NotifyAchievementsLoaded(const std::map<std::string, float>& progress)
{
    for (Observer* observer : m_observers) observer->OnAchievementsLoaded(progress);
}

void GameCenter::NotifyAuthenticationChanged(bool authenticated)
{
    m_authenticated = authenticated;
    for (Observer* observer : m_observers) observer->OnAuthenticationChanged(authenticated);
}

void GameCenter::NotifyScoreSubmitted(int result)
{
    for (Observer* observer : m_observers) observer->OnScoreSubmitted(result);
}

void GameCenter::NotifyAchievementReported(int result)
{
    for (Observer* observer : m_observers) observer->OnAchievementReported(result);
}

bool DummyGameCenter::GetPlayerName(std::string& name)
{
    name = PLAYER_NAME;
    return true;
}
