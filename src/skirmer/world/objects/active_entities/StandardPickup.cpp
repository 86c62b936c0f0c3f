/*
 * Ties a pickup's kind to its art, statistics id, game event, font and text suffix through one
 * table, searched by the kind's string. The constructor adds the worth to the level statistics,
 * and OnCollected takes the same amount out again before it sends the event and creates the
 * floating text. A kind that is not in the table gets an empty file name and no statistics entry,
 * and collecting it does nothing here.
 */
#include "skirmer/world/objects/active_entities/StandardPickup.h"

#include "skirmer/common/AnimConstants.h"
#include "skirmer/common/EntityConstants.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/StatsConstants.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Marker.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace World {

namespace {

struct KindInfo {
    const char* kind;
    const char* file;
    const char* statsId;
    int event;
    const char* font;
    const char32_t* suffix;
};

// Compares the text of the kind, not pointers. The result points into a static table, so it stays
// valid and must not be deleted; an unknown kind gives null.
const KindInfo* FindKind(const std::string& kind)
{
    static const KindInfo kinds[] = {
        {EntityConstants::PICKUP_ID_COIN, AnimConstants::GAME_ITEM_COIN_FILE, StatsConstants::ID_PICKUP_COIN,
         Io::GameEvent::COINS_PICKED, FontConstants::GAME_FONT_MARKER_PICKUP_COIN, U"\u00a4"},
        {EntityConstants::PICKUP_ID_XP, AnimConstants::GAME_ITEM_XP_FILE, StatsConstants::ID_PICKUP_XP,
         Io::GameEvent::EXPERIENCE_PICKED, FontConstants::GAME_FONT_MARKER_PICKUP_XP, U"\u00a3"},
        {EntityConstants::PICKUP_ID_GEM, AnimConstants::GAME_ITEM_GEM_FILE, StatsConstants::ID_PICKUP_GEM,
         Io::GameEvent::GEMS_PICKED, FontConstants::GAME_FONT_MARKER_PICKUP_GEM, U""},
    };
    for (const KindInfo& k : kinds) {
        if (kind == k.kind) return &k;
    }
    return nullptr;
}

} // namespace

StandardPickup::StandardPickup(const Vec2& position, const std::string& kind, float value, float bonus,
                               bool magnetic)
    : Pickup(position, magnetic), m_kind(kind), m_value(value), m_bonus(bonus)
{
    const KindInfo* info = FindKind(kind);
    if (info) m_statsId = info->statsId;
    Init(info ? info->file : "");
    if (!m_statsId.empty()) {
        // Truncates the sum, not each part. OnCollected must use the same expression, or the
        // statistics would keep a remainder.
        Logic::LevelStats::Instance()->Change(m_statsId, static_cast<int>(m_value + m_bonus));
    }
}

bool StandardPickup::CanDrop()
{
    if (m_kind != EntityConstants::PICKUP_ID_XP) return true;
    // A hero who has reached the boss fight gains no experience; without a
    // hero the experience drops.
    Player* hero = WorldMap::CurrentPlayer();
    return !(hero && hero->IsBossFightAvailable());
}

std::string StandardPickup::GetValueText() const
{
    Zelk::NarrowString text;
    text << "+" << static_cast<int>(m_value + 0.5f);
    const int bonus = static_cast<int>(m_bonus + 0.5f);
    if (bonus > 0) text << "+" << bonus;
    return text;
}

void StandardPickup::OnCollected(const Vec3& position)
{
    const KindInfo* info = FindKind(m_kind);
    if (!info) return;
    Zelk::WideString text{Zelk::NarrowString(GetValueText())};
    text += info->suffix;
    if (!m_statsId.empty()) {
        Logic::LevelStats::Instance()->Change(m_statsId, -static_cast<int>(m_value + m_bonus));
    }
    Io::GameEventDispatcher::SendEvent(info->event, m_value + m_bonus, std::string());

    TextMarker* marker = new TextMarker(info->font, m_position, 4, true);
    marker->SetColor(FontConstants::DEFAULT_FONT_COLOR);
    marker->SetText(text);
    marker->SetPosition3(position);
    MarkerBehaviors::FlyAway* fly = new MarkerBehaviors::FlyAway();
    // A refused behaviour still belongs to this method and is deleted here.
    if (!marker->GetBehavior().Add(fly, "FlyAway")) delete fly;
    if (WorldMap* world = WorldMap::Instance()) {
        world->AddEntity(marker);
    } else {
        // With no world to take it over, the marker has no other owner.
        delete marker;
    }
}

} // namespace World
} // namespace Skirmer
