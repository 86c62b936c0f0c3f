// The play screen's game-event switchboard: pickups become counters, hits
// the health bar, experience level-ups, a talk with a citizen its screen;
// and the two pad observers through which the attack button talks to a
// citizen or uses an interactive entity while one is within reach.
#include <algorithm>
#include <map>

#include "platform/Platform.h"

#include "skirmer/common/Collectibles.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/PlayFlow.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/sfx/SoundConstants.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Citizen.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "skirmer/world/objects/active_entities/UserController.h"
#include "skirmer/world/objects/static_entities/InteractiveEntity.h"
#include "zelk/base/Registry.h"

namespace Skirmer {

namespace {

// Indices of the hero's counters, as Add and Get hand them to PlayFlow; HYENA_PERK is no counter
// but the perk number given to CurrentPerkValue.
const int COINS = 2;
const int GEMS = 3;
const int HYENA_PERK = 4;
const char* const KILLS_BRANCH = "/progress/kills/";
const char* const COMBO_ID = "ComboHit";

void Play(const char* id)
{
    if (Sfx::SoundManager* sounds = Sfx::SoundManager::Instance()) sounds->Play(id, false, true);
}

// Falls back to 1 for a requirement of zero or less, because ExperienceGained divides by the
// result.
float Requirement()
{
    const float r = PlayFlow::LevelUpRequirement();
    return r > 0.0f ? r : 1.0f;
}

float LifeFraction()
{
    const float maxLife = PlayFlow::MaxLife();
    return maxLife > 0.0f ? PlayFlow::Life() / maxLife : 0.0f;
}

// The progress manager bounds what is stored either way.
void Add(int index, float delta) { PlayFlow::AddToHero(index, delta); }

float Get(int index) { return PlayFlow::Collectible(index); }

// A press on the attack button that ends with its release near the entity
// acts on it; OnPadHidden (the pad hidden or the observer replaced) drops a
// press, so a press cut short by a popup or by walking away does nothing.
class ReleaseObserver : public Ui::VirtualPad::Observer {
public:
    typedef Ui::VirtualPad::Vec2 Vec2;
    explicit ReleaseObserver(const std::string& name) : m_name(name) {}

    // Turns the stream of pad reports into one action per press: the first pressed report arms
    // m_pressed, further pressed reports change nothing, and the first released report after that
    // acts. Reports for pads other than PAD_HIT are ignored.
    void OnPadMoved(int padIndex, const Vec2&, bool pressed) override
    {
        if (padIndex != Ui::VirtualPad::PAD_HIT) return;
        if (!m_pressed) {
            m_pressed = pressed;
            return;
        }
        if (pressed) return;
        // Disarmed before Act, so that no member is touched once the entity has reacted: the
        // reaction may lead to RestorePad, which has the pad delete a lent observer.
        m_pressed = false;
        // The entity is looked up by name at the moment of release instead of being kept as a
        // pointer, since it may have left the world between press and release.
        World::WorldMap* world = World::WorldMap::Instance();
        if (world) Act(world->GetEntityByName(m_name));
    }

    void OnPadHidden(int, const Vec2&, bool) override { m_pressed = false; }

protected:
    // The entity is null when the name is no longer found. The overrides need no separate test, as
    // dynamic_cast turns a null pointer, like an entity of another type, into null.
    virtual void Act(World::Entity* entity) = 0;

private:
    std::string m_name;
    bool m_pressed = false;
};

// The attack button talks to the citizen: the citizen announces the visit
// (event 33) when talking to it is enabled.
class CitizenHitObserver : public ReleaseObserver {
public:
    using ReleaseObserver::ReleaseObserver;

protected:
    void Act(World::Entity* entity) override
    {
        if (World::Citizen* citizen = dynamic_cast<World::Citizen*>(entity)) citizen->NotifyVisited();
    }
};

// The attack button uses the interactive entity.
class InteractiveObjObserver : public ReleaseObserver {
public:
    using ReleaseObserver::ReleaseObserver;

protected:
    void Act(World::Entity* entity) override
    {
        if (World::InteractiveEntity* object = dynamic_cast<World::InteractiveEntity*>(entity)) object->Interact();
    }
};

struct CitizenScreen {
    const char* analytics;
    int screen;
};

// The row number is the citizen kind that TalkTo gets from CITIZEN_VISITED, so rows can't be
// reordered freely: kind 3 logs "troll" and pushes screen 14.
const CitizenScreen CITIZEN_SCREENS[] = {
    {"captain", 11}, {"herbalist", 4}, {"smith", 4}, {"troll", 14}, {"trainer", 22}, {"oldhag", 37},
};
const int STORE_SCREEN = 4;

} // namespace

// Returns true for an event dealt with here and false otherwise. What event.value means depends on
// the type: a flag where it is compared with zero, an amount to add for pickups, a citizen kind
// for CITIZEN_VISITED.
bool GameStatePlay::OnEvent(const Io::GameEvent& event)
{
    using Io::GameEvent;
    switch (event.type) {
    case GameEvent::LEVEL_ENDED:
        if (event.value != 0.0f) Play("SFX_COMMON_WIN");
        return true;
    case GameEvent::VIRTUAL_PAD_VISIBLE:
        if (m_pad) m_pad->SetVisible(event.value != 0.0f);
        return true;
    case GameEvent::HUD_ELEMENT_VISIBLE:
        if (m_hud) m_hud->SetActive(event.value != 0.0f);
        return true;
    case GameEvent::PLAYER_HIT:
        if (m_hud) m_hud->SetHealthBar(LifeFraction(), true);
        if (PlayFlow::Life() <= 0.0f) Io::GameEventDispatcher::SendEvent(GameEvent::PLAYER_DIED);
        return true;
    case GameEvent::PLAYER_HEALTH:
        if (m_hud) m_hud->SetHealthBar(LifeFraction(), true);
        return true;
    case GameEvent::PLAYER_DIED:
        if (Platform::Tracing()) Platform::Trace("play player-died");
        LogDeath();
        Play("SFX_COMMON_LOSE");
        return true;
    case GameEvent::PLAYER_REVIVED: {
        Io::AnalyticsManager::LogEvent("player_revive");
        const float price = static_cast<float>(static_cast<int>(event.value));
        // With too few gems nothing is spent and the hero is not revived, yet the event counts as
        // handled. The analytics entry above has been written by then, so it counts attempts, not
        // paid revivals.
        if (Get(GEMS) < price) return true;
        if (World::Player* hero = PlayFlow::Hero()) hero->Revive();
        Add(GEMS, -event.value);
        if (m_hud) {
            m_hud->SetCounter(Ui::Hud::COUNTER_GEMS, Get(GEMS), true, false);
            m_hud->SetHealthBar(1.0f, true);
        }
        Play("SFX_PLAYER_REVIVE");
        return true;
    }
    case GameEvent::PLAYER_LEVEL_UP:
        if (Platform::Tracing()) Platform::Trace("play level-up");
        Play(SoundConstants::ID_SFX_PLAYER_LEVELUP);
        PlayFlow::LevelUp();
        if (m_hud) m_hud->SetHealthBar(LifeFraction(), true);
        return true;
    case GameEvent::EXPERIENCE_PICKED:
        if (Platform::Tracing()) Platform::Trace("play picked xp " + std::to_string(static_cast<int>(event.value)));
        ExperienceGained(event.value);
        return true;
    case GameEvent::COINS_PICKED:
        if (Platform::Tracing()) Platform::Trace("play picked coins " + std::to_string(static_cast<int>(event.value)));
        // The counter is set from Get after Add, not from a sum made here, so it shows what was
        // really stored within the progress manager's bounds.
        Add(COINS, event.value);
        if (m_hud) m_hud->SetCounter(Ui::Hud::COUNTER_CASH, Get(COINS), true, false);
        return true;
    case GameEvent::GEMS_PICKED:
        Add(GEMS, event.value);
        if (m_hud) m_hud->SetCounter(Ui::Hud::COUNTER_GEMS, Get(GEMS), true, false);
        return true;
    case GameEvent::HUD_COUNTER:
        Add(CI_ENERGY, event.value);
        if (m_hud) m_hud->SetCounter(Ui::Hud::COUNTER_ENERGY, Get(CI_ENERGY), true, true);
        return true;
    case GameEvent::ENEMY_KILLED:
        if (Platform::Tracing())
            Platform::Trace("play enemy-killed " + event.text + " " + std::to_string(static_cast<int>(event.value)));
        EnemyKilled(event);
        return true;
    case GameEvent::COMBO_HIT:
        if (Platform::Tracing()) Platform::Trace("play combo-hit " + std::to_string(static_cast<int>(event.value)));
        if (m_hud) m_hud->SetCombo(static_cast<int>(event.value));
        return true;
    case GameEvent::COMBO_ENDED:
        ComboEnded(event.value);
        if (m_hud) m_hud->SetCombo(0);
        return true;
    case GameEvent::CITIZEN_TALKS:
        if (Platform::Tracing()) Platform::Trace("play citizen-talks " + event.text);
        EntityInReach(event, true);
        return true;
    case GameEvent::CITIZEN_VISITED:
        if (Platform::Tracing()) Platform::Trace("play citizen-visited " + event.text);
        TalkTo(static_cast<int>(event.value));
        return true;
    case GameEvent::CITIZEN_STOPS:
        if (Platform::Tracing() && !event.text.empty()) Platform::Trace("play citizen-leaves " + event.text);
        EntityOutOfReach(event.text);
        return true;
    case GameEvent::ENTITY_USED:
        EntityOutOfReach(event.text);
        return true;
    case GameEvent::ENTITY_ACTIVATED:
        EntityInReach(event, false);
        return true;
    case GameEvent::ITEM_BOUGHT:
        LogPurchase(event);
        return true;
    case GameEvent::COLLECTIBLE_PICKED:
        // The collectible objective counts it; the screen only reports it.
        if (Platform::Tracing()) Platform::Trace("play picked collectible " + event.text);
        return false;
    default:
        return false;
    }
}

// Stores the gain first and then compares the stored total with the requirement. With a
// requirement of 100, a stored total of 95 draws the bar at 0.95, while 110 sends PLAYER_LEVEL_UP
// and draws it empty. Nothing is gained while a boss fight is available.
void GameStatePlay::ExperienceGained(float value)
{
    if (PlayFlow::BossFightAvailable()) return;
    Add(CI_XP, value);
    float x = Get(CI_XP);
    const float r = Requirement();
    if (r <= x) {
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::PLAYER_LEVEL_UP);
        // Empties the drawn bar only; this line does not touch the stored experience.
        x = 0.0f;
    }
    if (m_hud) m_hud->SetExperienceBar(std::min(x, r) / r, true);
}

void GameStatePlay::EnemyKilled(const Io::GameEvent& event)
{
    if (Zelk::g_registry) {
        // One registry counter per enemy name and value: text "wolf" with value 2 is counted under
        // /progress/kills/wolf/2. The value is cut to an integer, so the key has no decimal part.
        const std::string key = KILLS_BRANCH + event.text + "/" + std::to_string(static_cast<int>(event.value));
        int32_t kills = 0;
        Zelk::g_registry->GetInt(key.c_str(), &kills);
        Zelk::g_registry->SetInt(key.c_str(), kills + 1);
    }
    float chance = 0.0f, amount = 0.0f;
    if (World::Player::CurrentPerkValue(HYENA_PERK, 0, chance) &&
        World::Player::CurrentPerkValue(HYENA_PERK, 1, amount)) {
        World::Player* hero = PlayFlow::Hero();
        // The chance is in percent: 25 heals for a draw of up to 0.25. The draw is made before
        // hero is tested, so the random sequence advances even without a hero.
        if (m_random.GetDouble() * 100.0 <= chance && hero) hero->Heal(amount, true);
    }
}

// Keeps the longest combo of the level under ComboHit, where SaveLevelStatistics reads it. Change
// takes a difference, so the gain over the current record is passed: record 8 and 12 hits give +4,
// record 8 and 5 hits give 0.
void GameStatePlay::ComboEnded(float hits)
{
    Logic::LevelStats* stats = Logic::LevelStats::Instance();
    const int current = stats->GetCurrent(Logic::LevelStats::CATEGORY_EVENTS, COMBO_ID);
    const float best = std::max(static_cast<float>(current), hits);
    stats->Change(COMBO_ID, static_cast<int>(best) - current);
}

void GameStatePlay::TalkTo(int kind)
{
    const int count = static_cast<int>(sizeof(CITIZEN_SCREENS) / sizeof(CITIZEN_SCREENS[0]));
    int screen = STORE_SCREEN;
    // A kind outside the table, negative ones included, still opens the store screen but logs no
    // npc event.
    if (kind >= 0 && kind < count) {
        Io::AnalyticsManager::LogEvent("npc", "type", CITIZEN_SCREENS[kind].analytics);
        screen = CITIZEN_SCREENS[kind].screen;
    }
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::PUSH_SCREEN, static_cast<float>(screen));
}

// Puts the entity at the end of m_inReach and lends it the attack button. The list runs from the
// oldest reach to the newest, holds a name at most once, and its last entry is the one the button
// belongs to.
void GameStatePlay::EntityInReach(const Io::GameEvent& event, bool citizen)
{
    // Must come first: names kept from an earlier world could otherwise match entities of the new
    // one.
    ForgetReachOfOtherWorld();
    World::WorldMap* world = World::WorldMap::Instance();
    if (!m_pad || !world || !world->GetEntityByName(event.text)) return;
    // The latest reach takes the button; one reached again moves up to it.
    for (auto it = m_inReach.begin(); it != m_inReach.end(); ++it) {
        if (it->name != event.text) continue;
        m_inReach.erase(it);
        break;
    }
    m_inReach.push_back({event.text, citizen});
    DropGoneReach();
    LendHitButton(event.text, citizen);
}

// Takes the name off the list and passes the button on if its holder has changed. With A reached
// before B, leaving B lends the button to A, and leaving A changes nothing, as B holds it already.
void GameStatePlay::EntityOutOfReach(const std::string& name)
{
    ForgetReachOfOtherWorld();
    auto left = m_inReach.begin();
    while (left != m_inReach.end() && left->name != name) ++left;
    // A leave that names no reach held here (the tutorial's, as it closes
    // the store) gives the pad back to the hero.
    if (left == m_inReach.end()) {
        ForgetReach();
        return;
    }
    // A copy, not a reference: the erase may remove the very entry the name is read from.
    const std::string holder = m_inReach.back().name;
    m_inReach.erase(left);
    // Another one still within reach keeps the button from the attack:
    // two townsfolk side by side are talked to one after the other. One
    // that has gone from the world meanwhile is passed over.
    DropGoneReach();
    // When the holder stays the same its observer is left in place, so a press already under way
    // still counts on release.
    if (m_inReach.empty()) RestorePad();
    else if (m_inReach.back().name != holder) LendHitButton(m_inReach.back().name, m_inReach.back().citizen);
}

// Generation tells one world from the next; a change means the names in m_inReach belong to a
// world that is gone.
void GameStatePlay::ForgetReachOfOtherWorld()
{
    const unsigned generation = World::WorldMap::Generation();
    if (generation == m_reachWorld) return;
    m_reachWorld = generation;
    ForgetReach();
}

void GameStatePlay::ForgetReach()
{
    m_inReach.clear();
    if (!m_pad) return;
    // Restores only if something is lent, that is if attack pictures are put aside or the observer
    // is not the controller; otherwise the pad is left untouched.
    if (m_hitImagesSaved || m_pad->GetObserver(Ui::VirtualPad::PAD_HIT) != m_controller.get()) RestorePad();
}

void GameStatePlay::DropGoneReach()
{
    World::WorldMap* world = World::WorldMap::Instance();
    // remove_if keeps the order of the entries that stay, and the rule that the last one holds the
    // button relies on it. Without a world the list ends up empty.
    m_inReach.erase(std::remove_if(m_inReach.begin(), m_inReach.end(),
                                   [world](const Reach& reach) {
                                       return !world || !world->GetEntityByName(reach.name);
                                   }),
                    m_inReach.end());
}

void GameStatePlay::LendHitButton(const std::string& name, bool citizen)
{
    World::WorldMap* world = World::WorldMap::Instance();
    World::Entity* entity = world ? world->GetEntityByName(name) : nullptr;
    if (!m_pad || !entity) return;
    // The attack button shows the entity's own pictures (a speech bubble
    // for a citizen, the statue's sign) while it talks or uses instead of
    // attacking; the attack pictures come back when the entity is left.
    Zelk::SmartPtr<Zelk::Surface> button, background;
    Ui::VirtualPad::Observer* observer = nullptr;
    if (citizen) {
        World::Citizen* person = dynamic_cast<World::Citizen*>(entity);
        if (person) {
            button = person->GetPadButtonImage();
            background = person->GetPadBackgroundImage();
        }
        observer = new CitizenHitObserver(name);
    } else {
        World::InteractiveEntity* object = dynamic_cast<World::InteractiveEntity*>(entity);
        if (object) {
            button = object->GetPadButtonImage();
            background = object->GetPadBackgroundImage();
        }
        observer = new InteractiveObjObserver(name);
    }
    // The setters return the pictures they replace. These are the attack pictures only while the
    // controller is still the observer, which is why the observer is checked below and replaced
    // last.
    Zelk::SmartPtr<Zelk::Surface> base = m_pad->SetBaseImage(Ui::VirtualPad::PAD_HIT, button);
    Zelk::SmartPtr<Zelk::Surface> knob = m_pad->SetKnobImage(Ui::VirtualPad::PAD_HIT, background);
    // A second reach before the first was left keeps the attack pictures.
    if (m_pad->GetObserver(Ui::VirtualPad::PAD_HIT) == m_controller.get()) {
        m_savedHitBase = base;
        m_savedHitKnob = knob;
        m_hitImagesSaved = true;
    }
    // The pad may delete an observer made here with new, but not the controller, which belongs to
    // m_controller and is put back by RestorePad.
    const bool deleteOld = m_pad->GetObserver(Ui::VirtualPad::PAD_HIT) != m_controller.get();
    m_pad->SetObserver(Ui::VirtualPad::PAD_HIT, observer, deleteOld);
}

void GameStatePlay::RestorePad()
{
    if (!m_pad) return;
    const bool deleteOld = m_pad->GetObserver(Ui::VirtualPad::PAD_HIT) != m_controller.get();
    m_pad->SetObserver(Ui::VirtualPad::PAD_HIT, m_controller.get(), deleteOld);
    // Only pictures a reach put aside come back (a leave without a reach
    // would otherwise blank the button).
    if (!m_hitImagesSaved) return;
    m_pad->SetBaseImage(Ui::VirtualPad::PAD_HIT, m_savedHitBase);
    m_pad->SetKnobImage(Ui::VirtualPad::PAD_HIT, m_savedHitKnob);
    m_hitImagesSaved = false;
}

void GameStatePlay::LogDeath()
{
    std::map<std::string, std::string> parameters;
    parameters["experience"] = std::to_string(static_cast<int>(Get(CI_XP)));
    parameters["level"] = std::to_string(static_cast<int>(Get(4)));
    Io::AnalyticsManager::LogEvent("death", parameters);
}

void GameStatePlay::LogPurchase(const Io::GameEvent& event)
{
    static const char* const CATEGORIES[] = {"weapon", "helmet", "breastplate", "boots", "potion", "cash"};
    std::map<std::string, std::string> parameters;
    parameters["id"] = event.text;
    const int category = static_cast<int>(event.value);
    // A category outside the table is left out of the log. The 6 has to match the length of
    // CATEGORIES.
    if (category >= 0 && category < 6) parameters["category"] = CATEGORIES[category];
    Io::AnalyticsManager::LogEvent("purchase", parameters);
}

} // namespace Skirmer
