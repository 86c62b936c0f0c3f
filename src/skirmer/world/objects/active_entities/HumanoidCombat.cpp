// The humanoid's fight arithmetic: the damage given and taken with the perks
// of both sides, poison and regeneration, healing with its floating text,
// death bookkeeping and loot.
#include <cmath>
#include <cstdio>

#include "skirmer/common/EntityConstants.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/logic/CollectibleManager.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/scene/SkeletonAnimDirected.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/factories/DropItemFactory.h"
#include "skirmer/world/objects/active_entities/CreatureLinks.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"
#include "skirmer/world/objects/active_entities/Marker.h"
#include "skirmer/world/objects/active_entities/Pickup.h"
#include "zelk/base/RNG.h"
#include "zelk/base/TextDict.h"

namespace Skirmer {
namespace World {

const Zelk::Color Humanoid::LOW_LIFE_RED(255, 0, 0, 255);
const Zelk::Color Humanoid::CRITICAL_RED(255, 0, 0, 255);
const Zelk::Color Humanoid::POISON_GREEN(0, 255, 0, 255);

namespace {
const float FLASH_SECONDS = 0.3f;

// Created on first use and shared by all humanoids, so each roll shifts the sequence for the ones
// after it.
Zelk::RNG& Generator()
{
    static Zelk::SmartPtr<Zelk::RNG> rng(new Zelk::RNG());
    return *rng;
}
} // namespace

void Humanoid::SeedRandom(unsigned seed)
{
    Generator().Seed(seed);
}

double Humanoid::Random()
{
    return Generator().GetDouble();
}

void Humanoid::Flash(const Zelk::Color& color)
{
    m_skeleton->Flash(color, FLASH_SECONDS);
}

Humanoid::PerkPtr Humanoid::GetPerk(int type) const
{
    std::map<int, PerkPtr>::const_iterator it = m_perks.find(type);
    return it == m_perks.end() ? PerkPtr() : it->second;
}

// Works out the damage without taking it from the target's life; ReceiveDamage does that. Factors
// multiply in turn: a multiplier of 1.5, base damage 20 and target armour of 0.5 give 15, and a
// BASTION value of 20 on the target lowers that to 12.
float Humanoid::TakeHit(Humanoid* target)
{
    if (!target) return 0.0f;
    float d = m_stats[CA_DAMAGE_MULTIPLIER] * m_stats[CA_BASE_DAMAGE] * target->m_stats[CA_ARMOR_MULTIPLIER];
    if (const PerkPtr bastion = target->GetPerk(Logic::Perk::BASTION)) d *= 0.01f * (100 - bastion->GetValue(0));
    if (const PerkPtr owl = GetPerk(Logic::Perk::NIGHT_OWL)) {
        if (Services::CreatureLinks().DaylightMode() == 2) d *= 0.01f * (owl->GetValue(0) + 100);
    }
    if (const PerkPtr critical = GetPerk(Logic::Perk::CRITICAL_STRIKE)) {
        // The first perk value is the chance in percent, the second the extra damage in percent.
        // Only a humanoid with the perk rolls, so others do not advance the random sequence.
        if (Random() * 100 <= critical->GetValue(0)) {
            ShowFloatingText(Zelk::g_textDict ? Zelk::g_textDict->Get("IDS_NOTIFY_CRITICAL_STRIKE")
                                              : Zelk::WideString(U"IDS_NOTIFY_CRITICAL_STRIKE"));
            d *= 0.01f * (critical->GetValue(1) + 100);
            target->Flash(CRITICAL_RED);
        }
    }
    if (const PerkPtr cry = GetPerk(Logic::Perk::BATTLE_CRY)) {
        // Depends on the striker's own life: with a maximum of 200 and a second value of 30, the
        // bonus applies at 60 or less.
        if (m_stats[CA_LIFE] <= m_stats[CA_LIFE_MAX] * 0.01f * cry->GetValue(1)) d *= 0.01f * (cry->GetValue(0) + 100);
    }
    return d;
}

// The damage is final here; no armour is applied. A blow equal to the remaining life kills, and
// the return then skips the perk effects.
void Humanoid::ReceiveDamage(const Vec2&, float damage, Humanoid* attacker)
{
    float& life = m_stats[CA_LIFE];
    if (damage >= life) {
        life = 0;
        Die();
        return;
    }
    const float before = life;
    life -= damage;
    if (const PerkPtr cry = GetPerk(Logic::Perk::BATTLE_CRY)) {
        const float line = m_stats[CA_LIFE_MAX] * 0.01f * cry->GetValue(1);
        // True only for the blow that crosses the line. With the line at 60, falling from 70 to 55
        // flashes, and falling on from 55 to 50 does not.
        if (line < before && line >= life) Flash(LOW_LIFE_RED);
    }
    // Running poison is neither renewed nor replaced by further blows. Poison ticks pass a null
    // attacker and so never reach this roll.
    if (attacker && !IsPoisoned()) {
        if (const PerkPtr poison = attacker->GetPerk(Logic::Perk::POISON)) {
            if (Random() * 100 <= poison->GetValue(0)) ApplyPoison(poison->GetValue(1), poison->GetValue(2));
        }
    }
}

// The first damage comes after one full period. A damage of zero means not poisoned, whatever the
// timers hold.
void Humanoid::ApplyPoison(float damage, float period)
{
    m_poisonDamage = damage;
    m_poisonTimer = period;
    m_poisonPeriod = period;
    Flash(POISON_GREEN);
}

void Humanoid::StartRegeneration(float amount, float period)
{
    m_regenAmount = amount;
    m_regenTimer = period;
    m_regenPeriod = period;
}

void Humanoid::TickPoisonAndRegeneration(float dt)
{
    if (IsPoisoned()) {
        m_poisonTimer -= dt;
        if (m_poisonTimer <= 0) {
            // The overshoot is dropped and at most one tick falls in a call: with a period of 1,
            // 0.05 left and a dt of 0.2, the timer restarts at 1, not 0.85.
            m_poisonTimer = m_poisonPeriod;
            ReceiveDamage(Vec2(0, 0), m_poisonDamage, nullptr);
            Flash(POISON_GREEN);
        }
    }
    // If the poison has just killed the humanoid, Heal refuses to act on zero life, so
    // regeneration cannot bring it back.
    if (IsRegenerating()) {
        m_regenTimer -= dt;
        if (m_regenTimer <= 0) {
            m_regenTimer = m_regenPeriod;
            Heal(m_regenAmount, false);
        }
    }
}

void Humanoid::Heal(float amount, bool showText)
{
    float& life = m_stats[CA_LIFE];
    if (!(life > 0)) return;
    life = std::fmin(life + amount, m_stats[CA_LIFE_MAX]);
    if (!showText) return;
    char number[64];
    // Adding a half and truncating rounds halves up, where the format alone may round 2.5 to 2.
    // The text shows the amount asked for, even when the maximum cut the healing short.
    std::snprintf(number, sizeof number, "%.0f", std::trunc(amount + 0.5f));
    Zelk::WideString text(U"+$(HP)\u00A5");
    Zelk::TextDict::Substitute(text, "HP", Zelk::WideString(Zelk::NarrowString(number)));
    ShowFloatingText(text);
}

void Humanoid::ShowFloatingText(const Zelk::WideString& text)
{
    TextMarker* marker = new TextMarker(FontConstants::SUMMARY_REWARD_FONT, m_position, 4, true);
    marker->SetColor(FontConstants::DEFAULT_FONT_COLOR);
    marker->SetText(text);
    const float top = m_skeleton->GetBoundingArea()->m_min.y;
    marker->GetBehavior().Add(new MarkerBehaviors::FlyAway(0.5f, 150.0f, m_position.y - top), "FlyAway");
    if (WorldMap* world = WorldMap::Instance()) {
        world->AddEntity(marker);
    } else {
        // With no world map to take the marker, it has to be deleted here.
        delete marker;
    }
}

// MEDIC acts at once through OnPerkAdded. ATHLETE and HULK change the stats only when
// ApplyPerkModifiers next runs.
void Humanoid::AddPerk(const PerkPtr& perk)
{
    if (!perk) return;
    m_perks[perk->GetType()] = perk;
    OnPerkAdded(perk.Get());
}

void Humanoid::OnPerkAdded(Logic::Perk* perk)
{
    if (perk && perk->GetType() == Logic::Perk::MEDIC) StartRegeneration(perk->GetValue(0), perk->GetValue(1));
}

void Humanoid::OnPerkRemoved(Logic::Perk* perk)
{
    if (perk && perk->GetType() == Logic::Perk::MEDIC) StopRegeneration();
}

// Scales the stats in place, so it must run once on freshly loaded values: a walk speed of 100
// with an ATHLETE value of 10 becomes 110, and a second run would make it 121. HULK also refills
// life to the raised maximum.
void Humanoid::ApplyPerkModifiers()
{
    if (const PerkPtr athlete = GetPerk(Logic::Perk::ATHLETE)) {
        m_stats[CA_WALK_SPEED] *= 0.01f * (athlete->GetValue(0) + 100);
        m_stats[CA_CHASE_SPEED] *= 0.01f * (athlete->GetValue(0) + 100);
    }
    if (const PerkPtr hulk = GetPerk(Logic::Perk::HULK)) {
        const float m = m_stats[CA_LIFE_MAX] * 0.01f * (hulk->GetValue(0) + 100);
        m_stats[CA_LIFE] = m_stats[CA_LIFE_MAX] = m;
    }
}

void Humanoid::Die()
{
    // Both lethal damage and leaving the camera area lead here; the guard keeps the humanoid from
    // being taken out of the statistics twice.
    if (m_dead) return;
    DetachMarker();
    CurePoison();
    if (!m_statsId.empty()) Logic::LevelStats::Instance()->OnRemoved(m_statsId);
    if (!m_typeName.empty()) Logic::LevelEntities::Instance()->Remove(this);
    m_dead = true;
}

namespace {
// Drop counts are truncated; counts that are negative, NaN or beyond any
// sensible loot give none.
int DropCount(float n)
{
    if (!(n >= 1)) return 0;
    // Capped before the cast, since converting a float too large for int is undefined. 2.9 gives
    // 2, and infinity gives 1000.
    return n > 1000 ? 1000 : static_cast<int>(n);
}
} // namespace

// Only fills the list; DropLoot puts the items on the ground. Each call appends, so a second one
// would add the loot again.
void Humanoid::CreateDrops()
{
    // The bonuses in force now are the loot's for good.
    World::DropItemFactory* factory = World::DropItemFactory::Instance();
    const float coin = m_stats[CA_CASH_IN_COIN], star = m_stats[CA_XP_IN_STAR];
    const float coinBonus = factory->GetBonus(EntityConstants::PICKUP_ID_COIN) * coin;
    const float starBonus = factory->GetBonus(EntityConstants::PICKUP_ID_XP) * star;
    for (int i = DropCount(m_stats[CA_COINS_DROP]); i > 0; --i)
        m_drops.push_back(Drop{EntityConstants::PICKUP_ID_COIN, coin, coinBonus, {}});
    for (int i = DropCount(m_stats[CA_STARS_DROP]); i > 0; --i)
        m_drops.push_back(Drop{EntityConstants::PICKUP_ID_XP, star, starBonus, {}});
    // Every collectible won now becomes a hidden pickup in the drop list.
    Logic::CollectibleManager::CollectibleList won;
    Logic::CollectibleManager::Instance()->RollCollectibleDrop(m_typeName, won);
    for (const Zelk::SmartPtr<Logic::Collectible>& collectible : won) {
        Zelk::SmartPtr<DropItem> item = factory->SpawnCollectible(collectible);
        // The kind can stay empty because DropLoot looks at the item first.
        if (item) m_drops.push_back(Drop{std::string(), 0.0f, 0.0f, item});
    }
}

void Humanoid::DropLoot(const Drop& drop, const Vec2& at)
{
    if (!WorldMap::Instance()) return;
    if (drop.item) {
        drop.item->Drop(at);
        return;
    }
    Zelk::SmartPtr<DropItem> item = DropItemFactory::Instance()->SpawnPickup(drop.kind, drop.value, drop.bonus);
    if (!item) return;
    // Applies to pickups made here; a prepared one has already been dropped above with its own
    // setting.
    if (item->GetPickup() && !Services::CreatureLinks().DropsExpire()) item->GetPickup()->SetExpires(false);
    item->Drop(at);
}

} // namespace World
} // namespace Skirmer
