/*
 * Forwards sign-in, scores and achievements to the service and keeps a map of percentages that
 * decides what still needs reporting. The overloads taking a group build an id and end in the one
 * taking only a string, which asks the service, updates the map and sends the event. The service
 * calls back through the observer interface, and its loaded list overwrites the map.
 */
#include "skirmer/io/GameCenterManager.h"

#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"

namespace Skirmer {
namespace Io {

const char* const GameCenterManager::LEADERBOARD_ID = "com.brightfen.twk.top_monster_slayers";
const char* const GameCenterManager::ACHIEVEMENT_GROUP_PREFIX = "com.brightfen.twk.premium.rank";

namespace {

const float DONE = 100.0f;

// Only group 0 exists; every other group is reported under it as well.
std::string GroupPrefix(int group)
{
    (void)group;
    return GameCenterManager::ACHIEVEMENT_GROUP_PREFIX;
}

} // namespace

GameCenterManager::GameCenterManager() : GameCenterManager(GameCenter::Create(0)) {}

GameCenterManager::GameCenterManager(GameCenter* service) : m_service(service)
{
    s_pInstance = this;
    if (m_service) m_service->AddObserver(this);
}

GameCenterManager::~GameCenterManager()
{
    if (m_service) {
        // Unhooked before the release, so the service holds no pointer to a manager that is being
        // destroyed.
        m_service->RemoveObserver(this);
        GameCenter::Release(m_service);
        m_service = nullptr;
    }
}

void GameCenterManager::Authenticate()
{
    if (m_service) m_service->Authenticate(nullptr, nullptr);
}

void GameCenterManager::SubmitScore(int score)
{
    if (m_service) m_service->SubmitScore(LEADERBOARD_ID, score);
}

void GameCenterManager::ShowLeaderboard()
{
    if (m_service) m_service->ShowLeaderboard(LEADERBOARD_ID, 0);
}

bool GameCenterManager::ReportAchievement(const std::string& id)
{
    // An unknown id is inserted at 0 and stays there if the service refuses, so GetProgress can
    // list ids at 0.
    float& percent = m_progress[id];
    if (percent >= DONE) return false;
    if (!m_service || !m_service->ReportAchievement(id.c_str(), DONE)) return false;
    // Recorded before the event goes out, because handlers run inside SendEvent: one that reports
    // the same id again gets false.
    percent = DONE;
    GameEventDispatcher::SendEvent(GameEvent::ACHIEVEMENT_UNLOCKED, 1.0f, id);
    return true;
}

bool GameCenterManager::ReportAchievement(int group, int number)
{
    // Group 3 and number 5 give the prefix followed by ".5", the same id as group 0 and number 5.
    return ReportAchievement(GroupPrefix(group) + "." + std::to_string(number));
}

bool GameCenterManager::ReportAchievement(int group) { return ReportAchievement(GroupPrefix(group)); }

bool GameCenterManager::ReportAchievement(int group, const std::string& suffix)
{
    return ReportAchievement(GroupPrefix(group) + "." + suffix);
}

void GameCenterManager::OnAchievementsLoaded(const std::map<std::string, float>& progress)
{
    if (&progress != &m_progress) m_progress = progress;
    GameEventDispatcher::SendEvent(GameEvent::ACHIEVEMENTS_LOADED, 0.0f, std::string());
}

} // namespace Io
} // namespace Skirmer
