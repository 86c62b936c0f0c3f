#pragma once
// The daily quests as the game keeps them, for the display's countdown and
// done mark: the mission solver holding the bonus quest for finishing every
// daily quest, the quest manager over it, and the game clock fixed in UTC at
// the start of a day, so the countdown to the next daily set reads what the
// test asks for. Needs the registry (the missions keep their state there).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/server/ServerSync.h"
#include "zelk/application/GameClock.h"
#include "zelk/base/Xml.h"

namespace UiTest {

class DailyQuests {
public:
    DailyQuests()
    {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        m_savedTz = tz ? tz : "";
        setenv("TZ", "UTC", 1);
        tzset();
        m_hadSync = ::ServerSync::s_pInstance != nullptr;

        Zelk::SmartPtr<Zelk::Xml> doc(Zelk::Xml::CreateFromString(
            "<missions><mission id='" + std::string(Skirmer::Logic::QuestManager::COMPLETE_ALL_DAILY) +
            "' type='dailyQuest'><info><briefing>b</briefing></info></mission></missions>"));
        Zelk::XmlIterator root = Zelk::XmlIterator::Root(doc.Get());
        EXPECT_TRUE(Skirmer::Logic::MissionSolver::Instance()->LoadFromXml(root));
        SetAllDone(false);

        // Midnight: the next daily set is a whole day away.
        Zelk::GameClock::Fix();
        const int64_t now = Zelk::GameClock::Now();
        Zelk::GameClock::Advance(static_cast<uint32_t>((86400 - now % 86400) % 86400) * 1000u);
        Skirmer::Logic::QuestManager::Instance()->UpdateDailyQuests();
    }
    ~DailyQuests()
    {
        Skirmer::Logic::QuestManager::DeleteInstance();
        Skirmer::Logic::MissionSolver::DeleteInstance();
        if (!m_hadSync) ::ServerSync::DeleteInstance();
        Zelk::GameClock::Release();
        if (m_hadTz)
            setenv("TZ", m_savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    DailyQuests(const DailyQuests&) = delete;
    DailyQuests& operator=(const DailyQuests&) = delete;

    // Moves the clock on until the next daily set is that many seconds away.
    void SetCountdown(uint32_t seconds)
    {
        const int64_t left = 86400 - Zelk::GameClock::Now() % 86400;
        ASSERT_LE(static_cast<int64_t>(seconds), left) << "the clock only moves on";
        Zelk::GameClock::Advance(static_cast<uint32_t>(left - seconds) * 1000u);
    }
    // Marks the bonus quest for finishing every daily quest completed or not.
    void SetAllDone(bool done)
    {
        Skirmer::Logic::Mission* bonus =
            Skirmer::Logic::MissionSolver::Instance()->FindMission(Skirmer::Logic::QuestManager::COMPLETE_ALL_DAILY);
        ASSERT_NE(bonus, nullptr);
        bonus->SetCompleted(done);
    }

private:
    bool m_hadTz;
    std::string m_savedTz;
    bool m_hadSync;
};

} // namespace UiTest
