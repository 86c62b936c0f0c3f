#include "skirmer/game_states/PlaySights.h"

#include <cmath>
#include <cstdio>

#include "platform/Platform.h"
#include "skirmer/common/Collectibles.h"
#include "skirmer/common/EntityConstants.h"
#include "skirmer/common/StatsConstants.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/logic/QuestBooks.h"
#include "skirmer/managers/EventNotifier.h"
#include "skirmer/scene/GfxPolyLine.h"
#include "skirmer/scene/RenderObject.h"
#include "skirmer/ui/NotificationBanner.h"
#include "skirmer/ui/game/EntityIndicator.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/ui/game/VirtualPad.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/factories/DropItemFactory.h"
#include "skirmer/world/objects/active_entities/Bug.h"
#include "skirmer/world/objects/active_entities/Citizen.h"
#include "skirmer/world/objects/active_entities/Marker.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/Snake.h"
#include "skirmer/world/objects/active_entities/StandardPickup.h"
#include "skirmer/world/objects/static_entities/Chest.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIPanel.h"

namespace Skirmer {

namespace {

// Where the timed walk ends, in world units along the village's path.
const float WALK_MARK = 700.0f;
// Frames between two aims of the stick (half a second at 25 ms a frame),
// and how far from the stick's centre the aimed point lies.
const int AIM_PERIOD = 20;
const float AIM_REACH = 40.0f;
// Frames between two of the hero's places in the village (a tenth of a
// second at 25 ms a frame): often enough for a script to see him slide
// round a townsman rather than stop at him.
const int PLACE_PERIOD = 4;

std::string Fixed(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string Narrow(const Zelk::WideString& text) { return Zelk::NarrowString(text); }

// "X Y": the point AIM_REACH from the centre of the stick's knob, towards d.
std::string StickPoint(const ZelkExt::UIImage& knob, const World::Entity::Vec2& d)
{
    const float angle = std::atan2(d.y, d.x);
    const ZelkExt::UIPoint at = knob.GetScreenOrigin();
    const int x = at.x + knob.GetWidth() / 2 + static_cast<int>(std::lround(AIM_REACH * std::cos(angle)));
    const int y = at.y + knob.GetHeight() / 2 + static_cast<int>(std::lround(AIM_REACH * std::sin(angle)));
    return std::to_string(x) + " " + std::to_string(y);
}

// An arrow's angle in radians as whole degrees, by 45.
std::string Degrees(float angle)
{
    return std::to_string(static_cast<int>(std::lround(angle * 180.0 / M_PI / 45.0)) * 45);
}

// The stick knob of the play screen's pad; null without a pad.
const ZelkExt::UIImage* StickKnob(GameStatePlay& play)
{
    Ui::VirtualPad* pad = play.GetPad();
    return pad ? pad->GetKnobImage(Ui::VirtualPad::PAD_MOVE) : nullptr;
}

} // namespace

void PlaySights::Enter()
{
    m_frames = 0;
    m_walkStart = -1;
    m_walked = false;
    m_arrowShown = false;
    m_lootTraced = false;
    m_cashTraced = false;
    m_dailyTraced = false;
    m_heroTalking = false;
    m_seen.clear();
}

void PlaySights::TraceChange(const std::string& line, const std::string& key)
{
    std::string& seen = m_seen[key];
    if (seen == line) return;
    seen = line;
    Platform::Trace(line);
}

void PlaySights::Update(GameStatePlay& play)
{
    if (!Platform::Tracing()) return;
    ++m_frames;
    World::WorldMap* world = World::WorldMap::Instance();
    if (!world) return;
    World::Player* hero = world->GetPlayer();
    if (hero) TraceHero(*world, *hero);
    TraceMarkers(*world);
    TraceMonsterArrow(play);
    TraceTreasureArrow(play);
    TraceCritters(*world);
    TraceHud(play);
    if (!m_lootTraced) TraceLoot();
    TraceLifeBars();
    if (hero) TraceWays(play, *world, *hero);
    TraceQuestAndBanner();
}

// The hero's torch, his bonuses, his talk, his arena figures and the timed
// walk.
void PlaySights::TraceHero(World::WorldMap& world, World::Player& hero)
{
    TraceChange(std::string("play torch ") + (hero.IsAttachmentVisible(0) ? "on" : "off"), "torch");
    World::DropItemFactory* loot = World::DropItemFactory::Instance();
    TraceChange("play bonus speed " + Fixed(hero.GetSpeedBonus()) + " xp " +
                    Fixed(loot->GetBonus(EntityConstants::PICKUP_ID_XP)) + " coin " +
                    Fixed(loot->GetBonus(EntityConstants::PICKUP_ID_COIN)),
                "bonus");
    const bool talking = hero.GetCurrentStateId() == World::Player::STATE_TALK;
    if (talking && !m_heroTalking) Platform::Trace("play hero talks");
    m_heroTalking = talking;
    if (Logic::LevelStats::TotalOfLevel(Logic::LevelStats::CATEGORY_ENEMIES, StatsConstants::ID_ENEMY_BOSS) > 0)
        TraceArena(world, hero);
    // The walk is timed from the hero's first step away from where he
    // entered.
    if (m_walkStart < 0 && m_frames == 1) m_startX = hero.m_position.x;
    if (m_walkStart < 0 && std::fabs(hero.m_position.x - m_startX) > 1.0f) m_walkStart = m_frames;
    if (!m_walked && m_walkStart >= 0 && hero.m_position.x >= WALK_MARK) {
        m_walked = true;
        Platform::Trace("play walk 700 " + std::to_string(m_frames - m_walkStart));
    }
}

// In a boss's arena, "play arena 5 68 stars 0 held 2 fight due": the hero's
// level and experience (what the HUD's bar shows), the experience stars
// lying dropped and those held back hidden, and whether the boss fight is
// still due or its win has been recorded, whenever one of them changes.
void PlaySights::TraceArena(World::WorldMap& world, World::Player& hero)
{
    int lying = 0, held = 0;
    for (World::ActiveEntity* entity : world.GetEntities()) {
        World::StandardPickup* star = dynamic_cast<World::StandardPickup*>(entity);
        if (!star || star->GetPickupKind() != EntityConstants::PICKUP_ID_XP || star->IsCollected() ||
            !star->IsEnabled())
            continue;
        ++(star->IsDropped() ? lying : held);
    }
    const auto whole = [](float value) { return std::to_string(static_cast<int>(value + 0.5f)); };
    TraceChange("play arena " + whole(hero.GetCollectionItem(CI_LEVEL)) + " " + whole(hero.GetCollectionItem(CI_XP)) +
                    " stars " + std::to_string(lying) + " held " + std::to_string(held) +
                    (hero.IsBossFightAvailable() ? " fight due" : " fight over"),
                "arena");
}

void PlaySights::TraceMarkers(World::WorldMap& world)
{
    for (const auto& named : world.GetNamedEntities()) {
        if (const World::Citizen* citizen = dynamic_cast<const World::Citizen*>(named.second))
            TraceChange("play marker " + named.first + (citizen->IsExclamationShown() ? " !" : " -"),
                        "marker " + named.first);
    }
}

// The off-screen monster arrow's target and direction, and the first time
// it shows.
void PlaySights::TraceMonsterArrow(GameStatePlay& play)
{
    Ui::EnemyIndicator* arrow = play.GetEnemyIndicator();
    if (!arrow) return;
    World::Entity* target = arrow->IsEnabled() ? arrow->GetTarget() : nullptr;
    std::string line = "play arrow monster";
    const size_t prefix = line.size();
    if (target) {
        const World::Humanoid* monster = dynamic_cast<const World::Humanoid*>(target);
        line += " " + (monster ? monster->GetTypeName() : std::string("-")) + " " + Degrees(arrow->GetAngle());
        // The arrow is drawn while its target is culled from the view.
        Scene::RenderObject* shown = target->GetRenderObject();
        if (!m_arrowShown && shown && (shown->m_flags & Scene::RenderObject::CULLED)) {
            m_arrowShown = true;
            Platform::Trace("play arrow shows" + line.substr(prefix));
        }
    } else {
        line += " none";
    }
    TraceChange(line, "arrow");
}

void PlaySights::TraceTreasureArrow(GameStatePlay& play)
{
    Ui::DestructibleIndicator* arrow = play.GetDestructibleIndicator();
    if (!arrow) return;
    std::string line = "play arrow treasure";
    World::Entity* target = arrow->IsEnabled() ? arrow->GetTarget() : nullptr;
    if (!arrow->IsEnabled())
        line += " off";
    else if (target)
        line += " " + Degrees(arrow->GetAngle());
    else
        line += " none";
    TraceChange(line, "treasure");
}

// Once per entry, the daily chest's countdown and the coin counter's centre.
void PlaySights::TraceHud(GameStatePlay& play)
{
    Ui::Hud* hud = play.GetHud();
    if (!hud) return;
    ZelkExt::UILabel* daily = hud->GetDailyCountdown();
    if (!m_dailyTraced && daily && !daily->GetText().empty()) {
        // The form only: the time left follows the wall clock, and runs of
        // one script must trace alike.
        m_dailyTraced = true;
        std::string form = Narrow(daily->GetText());
        bool counting = false;
        for (char& c : form) {
            if (c < '0' || c > '9') continue;
            counting = counting || c != '0';
            c = '#';
        }
        Platform::Trace("play hud daily " + form + (counting ? " counting" : " stopped"));
    }
    ZelkExt::UIPanel* cash = hud->GetCounterPanel(Ui::Hud::COUNTER_CASH);
    if (!m_cashTraced && cash && cash->m_visible) {
        m_cashTraced = true;
        const ZelkExt::UIPoint at = cash->GetScreenOrigin();
        Platform::Trace("play hud cash " + std::to_string(at.x + cash->GetWidth() / 2) + " " +
                        std::to_string(at.y + cash->GetHeight() / 2));
    }
}

// Where the hero stands in the village, and where to hold the stick: at the
// townsfolk with errands in the village, at the nearest monster and chest
// in a level.
void PlaySights::TraceWays(GameStatePlay& play, World::WorldMap& world, const World::Player& hero)
{
    const bool village = GameStatePlay::IsVillageShown();
    if (village && m_frames % PLACE_PERIOD == 0) {
        TraceChange("play walk at " + std::to_string(std::lround(hero.m_position.x)) + " " +
                        std::to_string(std::lround(hero.m_position.y)),
                    "walk at");
    }
    if (m_frames % AIM_PERIOD != 0) return;
    if (village) {
        TraceErrands(play, world, hero);
    } else {
        TraceAim(play, hero);
        TraceChestAim(play, world, hero);
    }
}

void PlaySights::TraceQuestAndBanner()
{
    const Zelk::WideString quest = Logic::CollectibleQuestText();
    TraceChange("play collectible-quest " + (quest.empty() ? std::string("none") : Narrow(quest)), "collectible");

    EventNotifier* notifier = EventNotifier::Instance();
    Ui::Notification* banner = notifier ? notifier->GetBanner() : nullptr;
    if (banner && banner->Current() && banner->GetFirstLine()) {
        const std::string second = banner->GetSecondLine() ? Narrow(banner->GetSecondLine()->GetText()) : "";
        TraceChange("banner " + Narrow(banner->GetFirstLine()->GetText()) + " / " + second, "banner");
    }
}

// The level's critters: bugs, how many of them can be squashed and are,
// and snakes; every half second, each snake's body and head.
void PlaySights::TraceCritters(World::WorldMap& world)
{
    int bugs = 0, squashable = 0, squashed = 0, snakes = 0;
    const bool sample = m_frames % AIM_PERIOD == 0;
    for (World::ActiveEntity* entity : world.GetEntities()) {
        if (const World::Bug* bug = dynamic_cast<const World::Bug*>(entity)) {
            ++bugs;
            squashable += bug->IsSquashable() ? 1 : 0;
            squashed += bug->IsSquashed() ? 1 : 0;
        } else if (const World::Snake* snake = dynamic_cast<const World::Snake*>(entity)) {
            const int index = snakes++;
            const Scene::GfxPolyLine* body = snake->GetBody();
            if (!sample || !body) continue;
            const Pellux::Scene::AABB2& area = snake->GetArea();
            const World::Entity::Vec2& head = snake->m_position;
            // A run clamped to the area ends on its edge, give or take the
            // rounding of the steps that took it there.
            const float slack = 0.5f;
            const bool inside = head.x >= area.m_min.x - slack && head.x <= area.m_max.x + slack &&
                                head.y >= area.m_min.y - slack && head.y <= area.m_max.y + slack;
            TraceChange("play snake " + std::to_string(index) + " segments " +
                            std::to_string(body->GetPoints().size() - 1) + " at " +
                            std::to_string(static_cast<int>(std::lround(head.x))) + " " +
                            std::to_string(static_cast<int>(std::lround(head.y))) + (inside ? " inside" : " outside"),
                        "snake " + std::to_string(index));
        }
    }
    TraceChange("play critters bugs " + std::to_string(bugs) + " squashable " + std::to_string(squashable) +
                    " squashed " + std::to_string(squashed) + " snakes " + std::to_string(snakes),
                "critters");
}

// Where to hold the stick to walk at the nearest living common monster
// ("play hunt stick X Y"): a script that follows the lines with the stick
// meets the level's monsters one after the other.
void PlaySights::TraceAim(GameStatePlay& play, const World::Player& hero)
{
    const ZelkExt::UIImage* knob = StickKnob(play);
    Logic::LevelEntities* entities = Logic::LevelEntities::Instance();
    if (!knob || !entities) return;
    const World::Entity* nearest = nullptr;
    float best = 0.0f;
    for (World::Entity* entity : entities->GetCommonMonsters()) {
        const World::Humanoid* monster = dynamic_cast<const World::Humanoid*>(entity);
        if (!monster || !(monster->GetStat(World::Humanoid::CA_LIFE) > 0.0f)) continue;
        const float distance = (monster->m_position - hero.m_position).SquaredLength();
        if (!nearest || distance < best) {
            nearest = monster;
            best = distance;
        }
    }
    if (!nearest) return;
    Platform::Trace("play hunt stick " + StickPoint(*knob, nearest->m_position - hero.m_position));
}

// Where to hold the stick to walk at the nearest chest not yet opened
// ("play chest stick X Y").
void PlaySights::TraceChestAim(GameStatePlay& play, World::WorldMap& world, const World::Player& hero)
{
    const ZelkExt::UIImage* knob = StickKnob(play);
    if (!knob) return;
    const World::Entity* nearest = nullptr;
    float best = 0.0f;
    for (World::ActiveEntity* entity : world.GetEntities()) {
        const World::Chest* chest = dynamic_cast<const World::Chest*>(entity);
        if (!chest || chest->IsBroken()) continue;
        const float distance = (chest->m_position - hero.m_position).SquaredLength();
        if (!nearest || distance < best) {
            nearest = chest;
            best = distance;
        }
    }
    if (nearest) Platform::Trace("play chest stick " + StickPoint(*knob, nearest->m_position - hero.m_position));
}

// Where to hold the stick to walk at each townsman showing his "!" marker
// ("play citizen stick NAME X Y"), while he does not talk yet: a script that
// follows the lines meets him wherever he strolls, and he talks.
void PlaySights::TraceErrands(GameStatePlay& play, World::WorldMap& world, const World::Player& hero)
{
    const ZelkExt::UIImage* knob = StickKnob(play);
    if (!knob) return;
    for (const auto& named : world.GetNamedEntities()) {
        const World::Citizen* citizen = dynamic_cast<const World::Citizen*>(named.second);
        if (!citizen || !citizen->IsExclamationShown() || citizen->IsTalking()) continue;
        Platform::Trace("play citizen stick " + named.first + " " +
                        StickPoint(*knob, citizen->m_position - hero.m_position));
    }
}

// How many of the level's living common monsters carry a life bar (an
// energy marker), of how many.
void PlaySights::TraceLifeBars()
{
    Logic::LevelEntities* entities = Logic::LevelEntities::Instance();
    if (!entities) return;
    int living = 0;
    int barred = 0;
    for (World::Entity* entity : entities->GetCommonMonsters()) {
        const World::Humanoid* monster = dynamic_cast<const World::Humanoid*>(entity);
        if (!monster || !(monster->GetStat(World::Humanoid::CA_LIFE) > 0.0f)) continue;
        ++living;
        if (dynamic_cast<const World::EnergyMarker*>(monster->GetMarker())) ++barred;
    }
    TraceChange("play life-bars " + std::to_string(barred) + " of " + std::to_string(living), "life-bars");
}

// The prepared loot of the level's common monsters: the first experience
// star and coin found, and how many collectibles they carry.
void PlaySights::TraceLoot()
{
    m_lootTraced = true;
    Logic::LevelEntities* entities = Logic::LevelEntities::Instance();
    if (!entities || entities->GetCommonMonsters().empty()) return;
    const World::Humanoid::Drop* star = nullptr;
    const World::Humanoid::Drop* coin = nullptr;
    int collectibles = 0;
    for (World::Entity* entity : entities->GetCommonMonsters()) {
        const World::Humanoid* monster = dynamic_cast<const World::Humanoid*>(entity);
        if (!monster) continue;
        for (const World::Humanoid::Drop& drop : monster->GetDrops()) {
            if (drop.item) ++collectibles;
            else if (!star && drop.kind == EntityConstants::PICKUP_ID_XP) star = &drop;
            else if (!coin && drop.kind == EntityConstants::PICKUP_ID_COIN) coin = &drop;
        }
    }
    std::string line = "play loot";
    line += star ? " xp " + Fixed(star->value) + " " + Fixed(star->bonus) : " xp - -";
    line += coin ? " coin " + Fixed(coin->value) + " " + Fixed(coin->bonus) : " coin - -";
    Platform::Trace(line + " collectibles " + std::to_string(collectibles));
}

} // namespace Skirmer
