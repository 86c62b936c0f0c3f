#pragma once
// A boss fight's surroundings: the director with a camera and the camera
// trace the intros fly, recorded music and looping sounds, and creature
// parameters as the script would give them (life 700, speeds 100 and 200,
// damage 20, knock-back 100), recorded by the name asked for.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BossTestSupport.h"
#include "skirmer/common/Services.h"
#include "skirmer/scene/Camera.h"
#include "skirmer/scene/CameraTrace.h"
#include "skirmer/scene/Director.h"

namespace BossTest {

struct FightRecord {
    std::vector<std::string> music;
    std::vector<std::string> loops;
    int loopsStopped = 0;
};

inline FightRecord& Fight()
{
    static FightRecord record;
    return record;
}

// The plays as the enemy tests record them, but looping sounds and stops
// in Fight().
class FightSounds : public CreatureTest::SoundLog {
public:
    using SoundLog::SoundLog;
    void OnPlay(const std::string& id, Kind kind) override
    {
        if (kind == LOOP) Fight().loops.push_back(id);
        else SoundLog::OnPlay(id, kind);
    }
    void OnStop() override { ++Fight().loopsStopped; }
};

class BossFightFixture : public BossFixture {
protected:
    void SetUp() override
    {
        BossFixture::SetUp();
        Fight() = FightRecord();
        m_sounds.reset(); // one listener at a time: the old one lets go first
        m_sounds.reset(new FightSounds(Recorded().sounds));
        new Skirmer::Scene::Director();
        Skirmer::Scene::Director* director = Skirmer::Scene::Director::Instance();
        m_camera = new Skirmer::Scene::Camera();
        m_camera->SetViewSize(480, 320);
        director->AddCamera("CameraMain", m_camera);
        m_trace = new Skirmer::Scene::CameraTrace(2.0f);
        director->AddEffect("EFFECT_CAMERA_TRACE", m_trace, 0);
        director->StopEffect("EFFECT_CAMERA_TRACE");
        m_savedMusic = m_creatureLinks.playBossMusic;
        m_creatureLinks.playBossMusic = [](const char* id, bool) { Fight().music.push_back(id); };
        // Every boss the same fighter; the script counts the names asked for.
        using CreatureTest::SetStatLine;
        CreatureTest::LoadCountingScript(
            SetStatLine(Humanoid::CA_LIFE, 700) + SetStatLine(Humanoid::CA_LIFE_MAX, 700) +
            SetStatLine(Humanoid::CA_WALK_SPEED, 100) + SetStatLine(Humanoid::CA_CHASE_SPEED, 200) +
            SetStatLine(Humanoid::CA_BASE_DAMAGE, 20) + SetStatLine(Humanoid::CA_DAMAGE_MULTIPLIER, 1) +
            SetStatLine(Humanoid::CA_ARMOR_MULTIPLIER, 1) + SetStatLine(Humanoid::CA_KNOCKBACK, 100) +
            SetStatLine(Humanoid::CA_COINS_DROP, 3) + SetStatLine(Humanoid::CA_STARS_DROP, 2));
    }
    void TearDown() override
    {
        m_creatureLinks.playBossMusic = m_savedMusic;
        Skirmer::Scene::Director::DeleteInstance();
        BossFixture::TearDown();
    }

    // One frame of 1/30 s: the director's effects, then the entity.
    template <class T>
    static void Step(T* entity, int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            Skirmer::Scene::Director::Instance()->Update(1.0f / 30);
            entity->Update(1.0f / 30);
        }
    }

    // Steps until the entity's state is the id; false after the limit.
    template <class T>
    static bool StepUntil(T* entity, int state, int limit = 600)
    {
        for (int i = 0; i < limit; ++i) {
            if (entity->GetStateId() == state) return true;
            Step(entity);
        }
        return entity->GetStateId() == state;
    }

    bool TraceRunning() const
    {
        return Skirmer::Scene::Director::Instance()->IsEffectEnabled("EFFECT_CAMERA_TRACE");
    }

    Skirmer::Scene::Camera* m_camera = nullptr;     // the director's
    Skirmer::Scene::CameraTrace* m_trace = nullptr; // the director's
    std::function<void(const char*, bool)> m_savedMusic;
};

} // namespace BossTest
