/*
 * Carries out the steps the boss fights share: the intro, idle spells, the strike on the player,
 * loot and flies. OpenIntro starts the animation, camera and music and takes the controls away,
 * StepIntro is then called on each update until it answers true, and EndIntro gives the controls
 * back. Phases, delays and timers belong to the caller and come in by reference, while the random
 * generator and the scene's camera trace are shared by the bosses.
 */
#include "skirmer/world/objects/active_entities/bosses/Boss.h"

#include <cmath>
#include <ctime>
#include <random>
#include <utility>

#include "pellux/scene/OBB2.h"
#include "skirmer/common/Services.h"
#include "skirmer/scene/CameraTrace.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/SkeletonAnim.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Bug.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/CreatureLinks.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace World {

namespace {

const int HIGHEST_TIER = 2;
const char* const STATS_ID = "Boss";
const char* const CAMERA_TRACE = "EFFECT_CAMERA_TRACE";
const float NEAR_ZERO = 1.1920929e-7f;

// Created on first use and seeded from the clock then; a later SeedRandom restarts it for all
// bosses on the default draws.
std::mt19937& Generator()
{
    static std::mt19937 generator(static_cast<unsigned>(std::time(nullptr)));
    return generator;
}

} // namespace

Boss::Boss(const Vec2& position, const char* const animationFiles[4], const char* atlasPath, float collisionRadius,
           const char* typeName, bool isBoss)
    : BoidsHumanoid(position, animationFiles, atlasPath, HIGHEST_TIER, collisionRadius, typeName,
                    isBoss ? STATS_ID : nullptr)
{
}

void Boss::StartFightOf(Entity* entity)
{
    if (Boss* boss = dynamic_cast<Boss*>(entity)) boss->StartFight();
}

double Boss::Random() const
{
    return m_draws();
}

void Boss::SetDraws(Draws draws)
{
    // m_draws is never left empty, so Random can call it unchecked; an empty std::function would
    // throw.
    m_draws = draws ? std::move(draws) : Draws(&DefaultRandom);
}

double Boss::DefaultRandom()
{
    std::mt19937& generator = Generator();
    // The cast comes before the division; between integers it would give 0 for nearly every draw.
    return static_cast<double>(generator() - generator.min()) / (generator.max() - generator.min());
}

void Boss::SeedRandom(unsigned seed)
{
    Generator().seed(seed);
}

const char* Boss::PickOfTwo(const char* first, const char* second) const
{
    // A draw of 0.49 gives 0.98, cut to 0, the first; 0.5 gives 1, the second.
    return static_cast<int>(2.0 * Random()) >= 1 ? second : first;
}

Player* Boss::GetPlayer()
{
    return WorldMap::CurrentPlayer();
}

void Boss::PlaySound(const char* id)
{
    if (id) Sfx::SoundManager::PlayNow(id);
}

Scene::CameraTrace* Boss::GetCameraTrace()
{
    Scene::Director* director = Scene::Director::Instance();
    return director ? dynamic_cast<Scene::CameraTrace*>(director->GetEffect(CAMERA_TRACE)) : nullptr;
}

void Boss::StartCameraTrace(const Vec2& target, float duration)
{
    Scene::CameraTrace* trace = GetCameraTrace();
    if (!trace) return;
    trace->SetDuration(duration);
    trace->Start();
    trace->SetTarget(target);
    trace->Start();
    // The Director is not null here, as the trace was found through it.
    Scene::Director::Instance()->StartEffect(CAMERA_TRACE);
}

void Boss::RetargetCameraTrace(const Vec2& target)
{
    if (Scene::CameraTrace* trace = GetCameraTrace()) {
        trace->SetTarget(target);
        trace->Start();
    }
}

bool Boss::CameraTraceArrived()
{
    Scene::CameraTrace* trace = GetCameraTrace();
    return !trace || trace->GetRemainingTime() <= 0;
}

void Boss::StopCameraTrace()
{
    if (Scene::Director* director = Scene::Director::Instance()) director->StopEffect(CAMERA_TRACE);
}

void Boss::SetPlayerControls(bool on)
{
    if (Player* player = GetPlayer()) player->SetControlsEnabled(on);
}

void Boss::BeginIntro()
{
    SetPlayerControls(false);
    Services::CreatureLinks().PlayBossMusic(SoundConstants::ID_MUSIC_BOSS_THEME, true);
    SetAnimateWhenCulled(true);
}

void Boss::OpenIntro(const char* animation)
{
    PlayAnimation(animation, false);
    StartCameraTrace(m_position + Vec2(0, 100), 2.0f);
    BeginIntro();
}

void Boss::EndIntro()
{
    // The music and the animating out of view stay as BeginIntro set them.
    StopCameraTrace();
    SetPlayerControls(true);
}

bool Boss::StepIntro(const char* const* animations, int last, int& phase, int& soundDelay, const char* sound,
                     bool turnBack, int ms)
{
    // Counted before the early returns, so the sound keeps its time across animations. A delay of
    // 0 or less at the start plays nothing.
    if (soundDelay > 0) {
        soundDelay -= ms;
        if (soundDelay <= 0) PlaySound(sound);
    }
    // An animation that is missing counts as finished, so no intro waits
    // on it.
    Scene::SkeletonAnim* anim = GetCurrentAnimation();
    if (anim && !anim->IsFinished()) return false;
    if (phase < last) {
        ++phase;
        PlayAnimation(animations[phase], false);
        // The camera turns as the last animation starts, so both run together and the longer one
        // decides when the intro ends.
        if (phase == last && turnBack) {
            Player* player = GetPlayer();
            RetargetCameraTrace(player ? player->m_position : m_position);
        }
        return false;
    }
    return CameraTraceArrived();
}

float Boss::BeginIdle(double shortestMs)
{
    PlayAnimation("idle", true);
    return static_cast<float>(shortestMs + 2000.0 * Random());
}

bool Boss::IdleOver(float& timer, int ms)
{
    timer -= static_cast<float>(ms);
    return timer <= 0;
}

bool Boss::StrikePlayer(const Pellux::Scene::OBB2& strikeBox, float knockback, float damage)
{
    Player* player = GetPlayer();
    Pellux::Scene::OBB2 body;
    if (!player || !player->GetBodyArea(body) || !Pellux::Scene::OBB2::Intersects(strikeBox, body)) return false;
    Vec2 d = player->m_position - m_position;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Scales the way to the player to the length knockback: (30, 40) with 100 gives (60, 80). On
    // the same spot there is no push, but the damage is still dealt.
    Vec2 push = length > NEAR_ZERO ? d * (knockback / length) : Vec2(0, 0);
    player->ReceiveDamage(push, damage, this);
    return true;
}

bool Boss::ReleaseLoot(float& timer, int ms, const Vec2& offset, LootOrder order)
{
    std::vector<Drop>& drops = GetDrops();
    if (drops.empty()) return false;
    if (timer <= static_cast<float>(ms)) {
        // The list is not empty here, so end() - 1 is valid. The item is dropped before the erase,
        // which invalidates the iterator.
        const auto next = order == LOOT_FIRST_FIRST ? drops.begin() : drops.end() - 1;
        DropLoot(*next, m_position + offset);
        drops.erase(next);
        timer = static_cast<float>(3.0 + 2.0 * Random());
    } else {
        timer -= static_cast<float>(ms);
    }
    return !drops.empty();
}

void Boss::ReleaseFlies(const Pellux::Scene::OBB2& body)
{
    // Cut to a whole number: a draw of 0.49 gives 4, 0.5 gives 5, and only exactly 1 gives 6.
    const int count = static_cast<int>(4.0 + 2.0 * Random());
    Pellux::Scene::AABB2 box(body);
    Bug::ReleaseFlies(count, Pellux::Scene::AABB2(box.GetCenter(), box.GetHalfSize() * 0.5f));
}

} // namespace World
} // namespace Skirmer
