// The steps with which the level loader builds a level, and the two
// clean-up steps the play screen runs when it leaves one.
#include <cstdio>
#include <memory>
#include <string>

#include "anime_studio/AtlasMgr.h"
#include "platform/Platform.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/common/EffectsConstants.h"
#include "skirmer/common/ImageConstants.h"
#include "skirmer/game_states/GameStateLoad.h"
#include "skirmer/game_states/LevelCreators.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/managers/DaylightManager.h"
#include "skirmer/managers/WeatherManager.h"
#include "skirmer/scene/BirdsEffect.h"
#include "skirmer/scene/CameraShake.h"
#include "skirmer/scene/CameraTrace.h"
#include "skirmer/scene/CloudsEffect.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/FogOverlay.h"
#include "skirmer/scene/NightOverlay.h"
#include "skirmer/scene/RainEffect.h"
#include "skirmer/scene/ThundersOverlay.h"
#include "skirmer/server/ServerSync.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/WorldMap.h"
#include "zelk/base/RNG.h"
#include "zelk_ext/ui/UIComponent.h"

namespace Skirmer {

namespace {

// Prepares what surrounds a level's world and clears part of it away again. For a normal load the
// loader calls LoadLevelAtlases, LoadLevel, LoadLevelSounds and CreateLevelEffects in that order;
// on the return road it calls RegisterLevelStats itself and skips the first two. The sounds depend
// on the entities the level holds, and the effects on the world's size, so both come after the
// world is in place. Flags kept between loads make sure that the quest data and the kill-all
// missions are read once. The unload and remove steps undo only part of the work, because some
// sounds and effects outlast a level.
struct SoundGroup {
    const char* kind;
    const char* group;
};

// The sound group of each creature kind and citizen; all but the last are
// dropped when a level is left (the old hag keeps hers).
const SoundGroup SOUND_GROUPS[] = {
    {"Bear", "game-bear"},
    {"Banshee", "game-banshee"},
    {"Snot", "game-snot"},
    {"Earwig", "game-earwig"},
    {"Rat", "game-rat"},
    {"Skeletor", "game-skeletor"},
    {"Woodman", "game-woodman"},
    {"FishKing", "game-fishking"},
    {"SnakeBoss", "game-snake"},
    {"Ball", "game-beholder"},
    {"Ram", "game-ram"},
    {"Smith", "game-citizen-smith"},
    {"Herbalist", "game-citizen-herbalist"},
    {"Captain", "game-citizen-captain"},
    {"Troll", "game-citizen-troll"},
    {"Trainer", "game-citizen-trainer"},
    {"OldHag", "game-citizen-oldhag"},
};
// Counts from the top of the table, which has 17 rows: rows 0 to 15 are dropped and row 16,
// OldHag, stays. A new row belongs above OldHag and raises this number by one.
const size_t DROPPED_GROUPS = 16;

const char* const MUSIC_TOWN = "MUSIC_MAIN_THEME";
const char* const MUSIC_ADVENTURE_1 = "MUSIC_ADVENTURE_THEME1";
const char* const MUSIC_ADVENTURE_2 = "MUSIC_ADVENTURE_THEME2";
const char* const MISSIONS_TUTORIAL = "data/missions/mission_tutorial.xml";
const char* const MISSIONS_KILL_ALL = "data/missions/mission_kill_all.xml";
const char* const QUESTS = "data-doruvori/missions/quests.xml";
const char* const DAILY_QUESTS = "data-doruvori/missions/daily_quests_2.xml";
// This and the next name are tasks that ServerSync opens, not paths like the mission files above.
const char* const DAILY_QUESTS_TASK = "DailyQuestsSync";
const char* const COLLECTIBLES_TASK = "CollectiblesDataSync";
const int PLAIN_MISSIONS = 0;

// The unit's generator for the adventure music, seeded from the clock once.
Zelk::RNG& MusicRandom()
{
    // Built on the first call and then kept, so later loads draw on from the same sequence.
    static Zelk::RNG random;
    return random;
}

// Hands the effect to the director under a name. When the director refuses it, the effect is
// deleted here, so a caller must not use its pointer afterwards. Fog and night take this path on
// later loads, since RemoveLevelEffects leaves the first ones registered.
void AddEffect(Scene::Director* director, const char* name, Scene::Effect* effect, int order)
{
    if (!director->AddEffect(name, effect, order)) delete effect;
}

// The box the camera may look into: the level and half a screen around it.
// Birds, clouds and thunder flashes fill it, so they come and go out of
// sight even with the camera at the level's edge.
Pellux::Scene::AABB2 CameraLimitBox(float levelWidth, float levelHeight, float width, float height)
{
    // With a 1024 by 600 screen and a 2048 by 1600 level the box runs from -512, -300 to 2560,
    // 1900. A level size of zero leaves one screen centred on the origin.
    Pellux::Scene::AABB2 box;
    box.m_min = Pellux::Math::Vector2<float>(-width / 2, -height / 2);
    box.m_max = Pellux::Math::Vector2<float>(levelWidth + width / 2, levelHeight + height / 2);
    return box;
}

// The fog's spot around the hero and its drifting clouds.
Scene::FogOverlay::Params FogSettings()
{
    Scene::FogOverlay::Params params;
    params.spotImage = ImageConstants::GAME_EFFECT_FOG_SPOT;
    for (int i = 0; i < ImageConstants::GAME_EFFECT_FOG_CLOUDS_NUM; ++i)
        params.cloudImages.push_back(ImageConstants::GAME_EFFECT_FOG_CLOUDS[i]);
    return params;
}

// The night's spot around the hero.
Scene::NightOverlay::Params NightSettings()
{
    Scene::NightOverlay::Params params;
    params.spotImage = ImageConstants::GAME_EFFECT_NIGHT_SPOT;
    return params;
}

// The rain's drop pictures, far to near, and their splashes: one sequence
// of frames per drop picture.
Scene::RainEffect::Params RainSettings()
{
    Scene::RainEffect::Params params;
    for (int i = 0; i < ImageConstants::GAME_EFFECT_RAIN_DROPS_NUM; ++i)
        params.dropImages.push_back(ImageConstants::GAME_EFFECT_RAIN_DROPS[i]);
    for (int i = 0; i < ImageConstants::GAME_EFFECT_RAIN_SPLASHES_SEQ_NUM; ++i)
        params.splashImages.push_back(ImageConstants::GAME_EFFECT_RAIN_SPLASHES_SEQ[i]);
    // Whole-number division: 12 splash pictures for 3 drop pictures would give 4 frames each. The
    // splash count has to be a multiple of the drop count, or the remainder belongs to no
    // sequence.
    params.splashFrames = ImageConstants::GAME_EFFECT_RAIN_SPLASHES_SEQ_NUM / ImageConstants::GAME_EFFECT_RAIN_DROPS_NUM;
    return params;
}

// Writes the box as min x, min y, max x, max y, rounded to whole units. EffectsReport compares
// areas by this text, so differences lost in the rounding do not count.
std::string Corners(const Pellux::Scene::AABB2& box)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.0f %.0f %.0f %.0f", box.m_min.x, box.m_min.y, box.m_max.x, box.m_max.y);
    return text;
}

// What the registered weather effects hold once a level is set up
// ("effect-pictures fog 4 night 1 rain 8 area -512 -300 2560 1900"): the
// pictures each veil found and the area the birds, clouds and thunders
// fill. Fog and night are the ones kept from the first load.
std::string EffectsReport(Scene::Director& director)
{
    using namespace EffectsConstants;
    // Each cast gives null when the name holds an effect of another type, and the report then
    // shows 0 for that veil instead of failing.
    const Scene::FogOverlay* fog = dynamic_cast<Scene::FogOverlay*>(director.GetEffect(GAME_EFFECT_FOG));
    const Scene::NightOverlay* night = dynamic_cast<Scene::NightOverlay*>(director.GetEffect(GAME_EFFECT_NIGHT));
    const Scene::RainEffect* rain = dynamic_cast<Scene::RainEffect*>(director.GetEffect(GAME_EFFECT_RAIN));
    const Scene::BirdsEffect* birds = dynamic_cast<Scene::BirdsEffect*>(director.GetEffect(GAME_EFFECT_BIRDS));
    Scene::CloudsEffect* clouds = dynamic_cast<Scene::CloudsEffect*>(director.GetEffect(GAME_EFFECT_CLOUDS));
    const Scene::ThundersOverlay* thunders =
        dynamic_cast<Scene::ThundersOverlay*>(director.GetEffect(GAME_EFFECT_THUNDERS));
    std::string report = "effect-pictures fog " + std::to_string(fog ? fog->GetImageCount() : 0) + " night " +
                         std::to_string(night && night->HasSpotImage() ? 1 : 0) + " rain " +
                         std::to_string(rain ? rain->GetImageCount() : 0);
    // With any of the three absent there is nothing to compare, and the line ends after the rain
    // count.
    if (birds && clouds && thunders) {
        const std::string area = Corners(birds->GetArea());
        // The three share one area; a difference would show here.
        const bool same = Corners(*clouds->GetBoundingArea()) == area &&
                          Corners(thunders->GetArea()) == area;
        report += " area " + (same ? area : std::string("mixed"));
    }
    return report;
}

// Passes the middle of the area first and then its full size: 1024 by 600 gives 512, 300, 1024,
// 600.
Pellux::Scene::AABB2 Box(float width, float height) { return Pellux::Scene::AABB2(width / 2, height / 2, width, height); }

void ReadSyncedMissions(const char* task)
{
    ServerSync* sync = ServerSync::Instance();
    Zelk::SmartPtr<Zelk::File> stream = sync->Open(task);
    if (stream) Logic::MissionSolver::Instance()->LoadFromStream(stream.Get());
    // Runs even when no stream came back, so every Open here has its Close; an early return above
    // would break that pairing.
    sync->Close(task, stream);
}

} // namespace

// Keeps the closing slash so that a file name can be appended directly:
// "game/worlds/world_01/level_town.xml" gives "game/worlds/world_01/". A path without a slash
// gives an empty string.
std::string GameStateLoad::LevelDirectory(const std::string& levelPath)
{
    size_t slash = levelPath.rfind('/');
    return slash == std::string::npos ? std::string() : levelPath.substr(0, slash + 1);
}

// Both roads need this: LoadLevel calls it before the level file is read, and the return road
// calls it before the kept world is popped. The reset goes first, so the ids are registered on
// emptied statistics.
void GameStateLoad::RegisterLevelStats()
{
    Logic::LevelStats* stats = Logic::LevelStats::Instance();
    stats->Reset();
    stats->RegisterLevelIds();
}

void GameStateLoad::LoadLevelAtlases(const std::string& levelPath)
{
    AtlasManager* atlases = AtlasManager::Instance();
    if (!atlases) return;
    const std::string directory = LevelDirectory(levelPath);
    using namespace AtlasConstants;
    // The three world atlases come from the level's own folder but go under fixed ids, so levels
    // in one folder share the same files.
    atlases->LoadAtlas(WORLD_DECALS_ID, (directory + "decals_atlas.xml@linear").c_str());
    atlases->LoadAtlas(WORLD_GROUNDS_ID, (directory + "grounds_atlas.xml@linear").c_str());
    atlases->LoadAtlas(WORLD_ISOMETRICS_ID, (directory + "isometrics_atlas.xml@linear").c_str());
    AnimeStudio::AtlasMgr* animations = AnimeStudio::AtlasMgr::GetInstance();
    atlases->LoadAtlas(GAME_EFFECTS_ID, GAME_EFFECTS_PATH);
    // The effects, town and item atlases are loaded twice over: by id in the atlas manager and by
    // path in the animation one. Unloading has to address both in the same way.
    animations->LoadAtlas(GAME_EFFECTS_PATH, true);
    if (IsTownLevel(levelPath)) {
        atlases->LoadAtlas(TOWN_EFFECTS_ID, TOWN_EFFECTS_PATH);
        animations->LoadAtlas(TOWN_EFFECTS_PATH, true);
    }
    atlases->LoadAtlas(GAME_ITEMS_ID, GAME_ITEMS_PATH);
    animations->LoadAtlas(GAME_ITEMS_PATH, true);
}

// The loader calls this only when it clears the world with nothing kept or being set aside. A
// village waiting aside therefore keeps its atlases.
void GameStateLoad::UnloadLevelAtlases()
{
    AtlasManager* atlases = AtlasManager::Instance();
    if (!atlases) return;
    using namespace AtlasConstants;
    // The world atlases are named by id, the character ones by their path constants, which serve
    // as ids here.
    for (const char* id : {WORLD_DECALS_ID, WORLD_GROUNDS_ID, WORLD_ISOMETRICS_ID, GAME_CHARACTER_WARRIOR_PATH,
                           GAME_CHARACTER_BEAR_PATH, GAME_CHARACTER_SNOT_PATH, GAME_CHARACTER_BANSHEE_PATH,
                           GAME_CHARACTER_EARWIG_PATH, GAME_CHARACTER_FISH_KING_PATH, GAME_CHARACTER_CITIZEN_PATH})
        atlases->UnloadAtlas(id);
    AnimeStudio::AtlasMgr* animations = AnimeStudio::AtlasMgr::GetInstance();
    atlases->UnloadAtlas(GAME_EFFECTS_ID);
    animations->UnloadAtlas(GAME_EFFECTS_PATH, true);
    atlases->UnloadAtlas(TOWN_EFFECTS_ID);
    animations->UnloadAtlas(TOWN_EFFECTS_PATH, true);
}

// Missions are set up before the map is read and quests after it. The tutorial and first-load
// flags must still hold their values when the creators are registered, which is why the loader
// clears m_firstLoad only at its very end.
void GameStateLoad::LoadLevel(const std::string& levelPath)
{
    RegisterLevelStats();
    if (m_tutorialFlag) {
        Logic::MissionSolver::Instance()->LoadFromFile(MISSIONS_TUTORIAL);
    } else if (!m_killAllLoaded) {
        // Happens once, at the first load that is not the tutorial: missions of the plain type go
        // before the kill-all file is read. A tutorial load leaves m_killAllLoaded false, so the
        // load after it still comes through here.
        Logic::MissionSolver::Instance()->RemoveMissionsOfType(PLAIN_MISSIONS);
        Logic::MissionSolver::Instance()->LoadFromFile(MISSIONS_KILL_ALL);
        m_killAllLoaded = true;
    }
    // The creators exist only around the Load call. Unregister frees them, so nothing may build
    // entities through the factories after it.
    LevelCreators::Register(m_tutorialFlag, m_firstLoad);
    World::WorldMap::Instance()->Load(levelPath.c_str());
    LevelCreators::Unregister();
    if (!m_questDataLoaded) {
        Logic::MissionSolver::Instance()->LoadFromFile(QUESTS);
        ReadSyncedMissions(DAILY_QUESTS_TASK);
        Logic::MissionSolver::Instance()->LoadFromFile(DAILY_QUESTS);
        ReadSyncedMissions(COLLECTIBLES_TASK);
        // The quest files are read in either case; the tutorial only switches the quests off.
        if (m_tutorialFlag) {
            Logic::QuestManager::Instance()->SetQuestsActive(false);
        } else {
            Logic::QuestManager::Instance()->UpdateDailyQuests();
        }
        m_questDataLoaded = true;
    }
    // Cleared last because the missions, the creators and the quests above all read it. The next
    // load is a plain one unless the flag is set again.
    m_tutorialFlag = false;
}

void GameStateLoad::LoadLevelSounds(const std::string& levelPath)
{
    Sfx::SoundManager* sounds = Sfx::SoundManager::Instance();
    if (!sounds) return;
    if (IsTownLevel(levelPath)) {
        sounds->SetMusic(MUSIC_TOWN);
    } else {
        const float r = static_cast<float>(MusicRandom().GetDouble());
        // A draw of 0.7 picks the first theme; exactly 0.5 falls to the second.
        sounds->SetMusic(r > 0.5f ? MUSIC_ADVENTURE_1 : MUSIC_ADVENTURE_2);
    }
    Logic::LevelEntities* entities = Logic::LevelEntities::Instance();
    // Only kinds with at least one entity in the level get their group loaded, so this has to
    // follow the building or return of the world.
    for (const SoundGroup& row : SOUND_GROUPS)
        if (!entities->GetEntities(row.kind).empty()) sounds->LoadGroup(row.group);
}

void GameStateLoad::UnloadLevelSounds()
{
    Sfx::SoundManager* sounds = Sfx::SoundManager::Instance();
    if (!sounds) return;
    // Drops the groups by table position without asking which of them this level had loaded.
    for (size_t i = 0; i < DROPPED_GROUPS; ++i) sounds->UnloadGroup(SOUND_GROUPS[i].group);
}

// Registers the full set of effects for every load, on both roads. Rain, fog and night cover the
// screen, while birds, clouds and thunders fill the larger camera area, which depends on the
// level's size.
void GameStateLoad::CreateLevelEffects()
{
    Scene::Director* director = Scene::Director::Instance();
    if (!director) return;
    int width = 0, height = 0;
    ZelkExt::UIComponent::ScreenSize(width, height);
    const Pellux::Scene::AABB2 screen = Box(static_cast<float>(width), static_cast<float>(height));
    World::WorldMap* world = World::WorldMap::Instance();
    const World::WorldMap::Vec2 size = world ? world->GetWorldSize() : World::WorldMap::Vec2(0, 0);
    const Pellux::Scene::AABB2 area =
        CameraLimitBox(size.x, size.y, static_cast<float>(width), static_cast<float>(height));
    const float scale = ApplicationSettings::s_gameScale;
    const Pellux::Math::Vector2<float>& scaleVec = ApplicationSettings::s_gameScaleVec;
    using namespace EffectsConstants;
    AddEffect(director, GAME_EFFECT_BIRDS, new Scene::BirdsEffect(area, 10, scaleVec), 0);
    AddEffect(director, GAME_EFFECT_FOG, new Scene::FogOverlay(screen, FogSettings(), scale), 0);
    AddEffect(director, GAME_EFFECT_RAIN, new Scene::RainEffect(screen, 0, RainSettings(), scale), 1);
    AddEffect(director, GAME_EFFECT_CLOUDS, new Scene::CloudsEffect(area, 0, scaleVec), 2);
    AddEffect(director, GAME_EFFECT_THUNDERS, new Scene::ThundersOverlay(area), 4);
    // Applied once the birds, fog, rain, clouds and thunders are registered; the daylight likewise
    // waits for the night effect below.
    if (WeatherManager* weather = WeatherManager::Instance()) weather->Apply();
    AddEffect(director, GAME_EFFECT_NIGHT, new Scene::NightOverlay(screen, NightSettings()), 3);
    if (DaylightManager* daylight = DaylightManager::Instance()) daylight->Apply();
    AddEffect(director, GAME_EFFECT_CAMERA_SHAKE, new Scene::CameraShake(10.0f, 0.5f, scale), 0);
    // The shake and the trace are registered but stopped at once, so a level does not open with
    // either running.
    director->StopEffect(GAME_EFFECT_CAMERA_SHAKE);
    AddEffect(director, GAME_EFFECT_CAMERA_TRACE, new Scene::CameraTrace(3.0f), 0);
    director->StopEffect(GAME_EFFECT_CAMERA_TRACE);
    // Goes through Step, so it joins the load trace in order, ahead of the loader's "effects"
    // step, and is written out by FlushTrace. The report is built only when tracing is on.
    if (Platform::Tracing()) Step(EffectsReport(*director));
}

// Fog and night are left out on purpose of the list: they stay registered, and the next
// CreateLevelEffects finds their names taken.
void GameStateLoad::RemoveLevelEffects()
{
    Scene::Director* director = Scene::Director::Instance();
    if (!director) return;
    using namespace EffectsConstants;
    for (const char* name : {GAME_EFFECT_BIRDS, GAME_EFFECT_RAIN, GAME_EFFECT_THUNDERS, GAME_EFFECT_CLOUDS,
                             GAME_EFFECT_CAMERA_SHAKE, GAME_EFFECT_CAMERA_TRACE})
        director->RemoveEffect(name);
}

} // namespace Skirmer
