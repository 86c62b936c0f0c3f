#include "skirmer/app_states/AppStateLoad.h"

#include <limits.h>

#include <algorithm>
#include <cmath>

#include "platform/Platform.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/common/ConfigurationKeys.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/common/RegistryConstants.h"
#include "skirmer/common/ThreadStack.h"
#include "skirmer/game_states/HomeVillage.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/scene/AtlasUploads.h"
#include "skirmer/server/ServerSync.h"
#include "skirmer/sfx/SoundManager.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/Registry.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/atlas/Atlas.h"
#include "zelk/graphics/batcher/OpenGLBatcher.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/graphics/text/FontEx.h"
#include "zelk_ext/network/WeatherService.h"

namespace Skirmer {

const char* const AppStateLoad::LOGO = "ui/raw/logo.raw.@linear";
const char* const AppStateLoad::LAUNCH_PLACEMENT = "launch";
const char* const AppStateLoad::SERVICES_BRANCH = "/configuration/services";
const float AppStateLoad::ADVERT_LIMIT_SECONDS = 10.0f;

// The XML parser, the Lua state, the PNG reader and the Ogg decoder nest
// deeper than a small thread stack allows.
const size_t AppStateLoad::LOADER_STACK_SIZE = ThreadStackSize(512 * 1024, 2 * 1024 * 1024);

namespace {

const Zelk::Color DOT_COLOR(100, 100, 100, 255);
const char* const SOUND_LIBRARY = "sounds/library.xml";
const char* const SOUND_GROUPS[] = {"music",      "game-common", "game-player", "game-rain",
                                    "game-night", "game-thunder", "game-birds"};
// Fonts the game's markers and buttons use, held by the dictionary from now
// on; the experience and gem markers share one font.
const char* const PRELOADED_FONTS[] = {
    "fonts/rgba/victory_small_silver.xml@linear", // coin marker
    "fonts/rgba/victory_small.xml@linear",        // experience marker
    "fonts/rgba/victory_small.xml@linear",        // gem marker
    "fonts/font_big.xml@linear",                  // hit marker
    "fonts/rgba/font_outline.xml@linear",         // button labels
};

void Trace(const std::string& line)
{
    if (Platform::Tracing()) Platform::Trace("load " + line);
}

const std::vector<std::string>& FontAtlases()
{
    static const std::vector<std::string> names = {AtlasConstants::GAME_FONTS_PATH,
                                                   AtlasConstants::GAME_FONTS_RGBA_PATH};
    return names;
}

const std::vector<std::string>& LoadingScreenAtlas()
{
    static const std::vector<std::string> names = {AtlasConstants::GAME_UI_PATH};
    return names;
}

// The atlases that screens built at the game's start name in their
// constructors; decoded here, they are found in the dictionary then. Their
// textures wait for the screens' first draw: the village never shows them.
const std::vector<std::string>& ScreenAtlases()
{
    static const std::vector<std::string> names = {AtlasConstants::PERKS_ICONS_PATH, AtlasConstants::RANKS_PATH,
                                                   AtlasConstants::BESTIARY_PATH, AtlasConstants::STORE_ICONS_PATH};
    return names;
}

// The atlases the level loader names for the first village, whichever of
// the two it is (both lie in one folder): the folder's decals, grounds and
// isometrics, the effects and the items.
const std::vector<std::string>& VillageAtlases()
{
    static const std::vector<std::string> names = [] {
        const std::string village = HomeVillage::TOWN_LEVEL;
        const std::string folder = village.substr(0, village.rfind('/') + 1);
        return std::vector<std::string>{folder + AtlasConstants::WORLD_DECALS_FILE,
                                        folder + AtlasConstants::WORLD_GROUNDS_FILE,
                                        folder + AtlasConstants::WORLD_ISOMETRICS_FILE,
                                        AtlasConstants::GAME_EFFECTS_PATH, AtlasConstants::GAME_ITEMS_PATH};
    }();
    return names;
}

void LoadFontAtlases()
{
    if (AtlasManager* atlases = AtlasManager::Instance()) {
        atlases->LoadAtlas(AtlasConstants::GAME_FONTS_ID, AtlasConstants::GAME_FONTS_PATH);
        atlases->LoadAtlas(AtlasConstants::GAME_FONTS_RGBA_ID, AtlasConstants::GAME_FONTS_RGBA_PATH);
    }
}

void LoadFonts()
{
    for (const char* font : PRELOADED_FONTS) Zelk::AssetDict::Get<Zelk::FontEx>(font, true);
}

void LoadSounds()
{
    Sfx::SoundManager* sound = Sfx::SoundManager::Instance();
    if (!sound) return;
    sound->LoadLibrary(SOUND_LIBRARY);
    for (const char* group : SOUND_GROUPS) sound->LoadGroup(group);
}

// A weather setting of the configuration; empty when it is not set.
std::string WeatherSetting(const char* key)
{
    const std::string path = std::string(AppStateLoad::SERVICES_BRANCH) + "/" + key;
    const char* value = nullptr;
    if (Zelk::g_registry && Zelk::g_registry->GetString(path.c_str(), &value) && value) return value;
    return std::string();
}

// The service learns its hosts and keys from the configuration, then fetches
// the conditions in the background.
void RefreshWeather()
{
    WeatherService* weather = WeatherService::GetInstance();
    if (!weather) return;
    WeatherSettings settings;
    settings.echoHost = WeatherSetting("weather-echo-host");
    settings.feedHost = WeatherSetting("weather-feed-host");
    settings.apiKey = WeatherSetting("weather-api-key");
    settings.feedKey = WeatherSetting("weather-feed-key");
    weather->SetSettings(settings);
    weather->Refresh();
}

void StartSync() { ServerSync::Instance()->Start(); }

void LoadSaves()
{
    Io::SaveManager* saves = Io::SaveManager::Instance();
    if (!saves) return;
    saves->LoadGifts();
    saves->LoadProgress();
    saves->LoadMissions();
}

// The downloaded creature script stays marked in use until its load, calls
// and all, is over.
void LoadCreatures()
{
    ServerSync::UseScope inUse;
    Logic::EntityParamsDb::LoadOnStartup();
}

// The loading screen that follows shows its frame from the game's UI atlas.
// Decoded here, in the asset dictionary (which takes loads from any
// thread), while the other lane decodes the fonts; the atlas manager names
// it once both lanes are done, so the screen finds it loaded.
void WarmLoadingScreenAtlas() { Zelk::AssetDict::AddAtlas(AtlasConstants::GAME_UI_PATH); }

// Registered in the dictionary before the atlas manager names them, like
// the loading screen's atlas: naming a registered file loads nothing.
void WarmScreenAtlases()
{
    for (const std::string& name : ScreenAtlases()) Zelk::AssetDict::AddAtlas(name.c_str());
}

// The first village's atlases, so that the level loader finds them decoded;
// a later level load replaces them through the atlas manager as usual.
void WarmVillageAtlases()
{
    for (const std::string& name : VillageAtlases()) Zelk::AssetDict::AddAtlas(name.c_str());
}

void NameLoadingScreenAtlas()
{
    if (AtlasManager* atlases = AtlasManager::Instance())
        atlases->LoadAtlas(AtlasConstants::GAME_UI_ID, AtlasConstants::GAME_UI_PATH);
}

void* LaneEntry(void* lane)
{
    AppStateLoad::RunLane(static_cast<int>(reinterpret_cast<intptr_t>(lane)));
    return nullptr;
}

struct SyncTask {
    const char* name;
    const char* local;
    const char* remote;
    const char* fallback;
};

} // namespace

AppStateLoad::AppStateLoad(std::unique_ptr<Adverts> adverts)
    : m_loading(false), m_phase(PHASE_NONE), m_advertTimer(0.0f), m_elapsed(0.0f), m_playhavenFirst(false),
      m_waitForLoader(false), m_adverts(std::move(adverts))
{
}

AppStateLoad::~AppStateLoad()
{
    StopLoading();
    // Whatever was not uploaded by now uploads at its first draw.
    Scene::AtlasUploads::Forget();
    if (m_phase == PHASE_NONE) return;
    if (AtlasManager* atlases = AtlasManager::Instance()) {
        atlases->UnloadAtlas(AtlasConstants::GAME_FONTS_RGBA_ID);
        atlases->UnloadAtlas(AtlasConstants::GAME_FONTS_ID);
    }
    if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SaveSettings();
}

void AppStateLoad::RegisterSyncTasks()
{
    using namespace DataConstants;
    const SyncTask tasks[] = {
        {APP_VERSION_SYNC_TASK, APP_VERSION_DOWNLOAD_FILE, APP_VERSION_REMOTE_FILE, APP_VERSION_XML},
        {PLAYER_WEAPONS_DATA_SYNC_TASK, PLAYER_WEAPONS_DATA_DOWNLOAD_FILE, PLAYER_WEAPONS_DATA_REMOTE_FILE,
         PLAYER_WEAPONS_DATA_XML},
        {PLAYER_ARMOR_HELMET_DATA_SYNC_TASK, PLAYER_ARMOR_HELMET_DATA_DOWNLOAD_FILE,
         PLAYER_ARMOR_HELMET_DATA_REMOTE_FILE, PLAYER_ARMOR_HELMET_DATA_XML},
        {PLAYER_ARMOR_BRESTPLATE_DATA_SYNC_TASK, PLAYER_ARMOR_BRESTPLATE_DATA_DOWNLOAD_FILE,
         PLAYER_ARMOR_BRESTPLATE_DATA_REMOTE_FILE, PLAYER_ARMOR_BRESTPLATE_DATA_XML},
        {PLAYER_ARMOR_BOOTS_DATA_SYNC_TASK, PLAYER_ARMOR_BOOTS_DATA_DOWNLOAD_FILE, PLAYER_ARMOR_BOOTS_DATA_REMOTE_FILE,
         PLAYER_ARMOR_BOOTS_DATA_XML},
        {PLAYER_RANKS_DATA_SYNC_TASK, PLAYER_RANKS_DATA_DOWNLOAD_FILE, PLAYER_RANKS_DATA_REMOTE_FILE,
         PLAYER_RANKS_DATA_XML},
        {PLAYER_PERKS_DATA_SYNC_TASK, PLAYER_PERKS_DATA_DOWNLOAD_FILE, PLAYER_PERKS_DATA_REMOTE_FILE,
         PLAYER_PERKS_DATA_XML},
        {PLAYER_COLLECTIBLES_DATA_SYNC_TASK, PLAYER_COLLECTIBLES_DATA_DOWNLOAD_FILE,
         PLAYER_COLLECTIBLES_DATA_REMOTE_FILE, PLAYER_COLLECTIBLES_DATA_XML},
        {ENTITY_DB_DATA_SYNC_TASK, ENTITY_DB_DATA_DOWNLOAD_FILE, ENTITY_DB_DATA_REMOTE_FILE, ENTITY_DB_DATA_SCRIPT},
        {STORE_CASH_DATA_SYNC_TASK, STORE_CASH_DATA_DOWNLOAD_FILE, STORE_CASH_DATA_REMOTE_FILE, STORE_CASH_DATA_XML},
        {CONFIGURATION_DATA_SYNC_TASK, CONFIGURATION_DATA_DOWNLOAD_FILE, CONFIGURATION_DATA_REMOTE_FILE,
         CONFIGURATION_DATA_XML},
        {STORE_POTION_DATA_SYNC_TASK, STORE_POTION_DATA_DOWNLOAD_FILE, STORE_POTION_DATA_REMOTE_FILE,
         STORE_POTION_DATA_XML},
        {MISSION_DAILY_QUESTS_SYNC_TASK, MISSION_DAILY_QUESTS_DOWNLOAD_FILE, MISSION_DAILY_QUESTS_REMOTE_FILE,
         MISSION_DAILY_QUESTS_XML},
    };
    ServerSync* sync = ServerSync::Instance();
    for (const SyncTask& task : tasks) sync->AddTask(task.name, task.local, task.remote, task.fallback);
    // A downloaded copy the last run died with is not read again.
    sync->SetAsideUnfinishedTrials();
}

const std::vector<AppStateLoad::LoaderStep>& AppStateLoad::LoaderSteps()
{
    static const std::vector<LoaderStep> steps = {
        {"font-atlases", &LoadFontAtlases, LANE_PICTURES, &FontAtlases},
        {"fonts", &LoadFonts, LANE_PICTURES, nullptr},
        {"ui-atlas", &WarmLoadingScreenAtlas, LANE_SCREENS, &LoadingScreenAtlas},
        {"screen-atlases", &WarmScreenAtlases, LANE_SCREENS, nullptr},
        {"village-atlases", &WarmVillageAtlases, LANE_SCREENS, &VillageAtlases},
        {"sounds", &LoadSounds, LANE_DATA, nullptr},
        {"weather", &RefreshWeather, LANE_DATA, nullptr},
        {"sync", &StartSync, LANE_DATA, nullptr},
        {"saves", &LoadSaves, LANE_DATA, nullptr},
        {"creatures", &LoadCreatures, LANE_DATA, nullptr},
    };
    return steps;
}

void AppStateLoad::RunLoaderSteps()
{
    for (const LoaderStep& step : LoaderSteps()) step.run();
    NameLoadingScreenAtlas();
}

void AppStateLoad::RunLane(int lane)
{
    for (const LoaderStep& step : LoaderSteps()) {
        if (step.lane != lane) continue;
        step.run();
        if (step.handOver) Scene::AtlasUploads::Add(step.handOver());
    }
}

void AppStateLoad::OnEnter(SkirmerApplication*, AppStateMachine&, const int&)
{
    RegisterSyncTasks();
    StartLoading();
    // The banner is loaded now, hidden, for the screens that show it.
    if (m_adverts && m_adverts->CanShowAds()) {
        m_adverts->PrepareBanner();
        Trace("banner loaded hidden");
    }
}

void AppStateLoad::StartLoading()
{
    StopLoading(); // an earlier loader, if the state was entered before
    Scene::AtlasUploads::Forget();

    // The loader starts before the logo is read, so that its decoding
    // overlaps the loader's work; the asset dictionary takes both threads.
    m_loading.store(true);
    std::unique_ptr<LoaderThread> thread(new LoaderThread());
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, std::max<size_t>(LOADER_STACK_SIZE, PTHREAD_STACK_MIN));
    const int failed = pthread_create(&thread->handle, &attributes, &AppStateLoad::LoadingThreadEntry, this);
    pthread_attr_destroy(&attributes);
    if (failed) {
        // Without a thread the work is done here, so the game still starts.
        Trace("thread failed, loading on the main thread");
        LoadResources();
    } else {
        m_thread = std::move(thread);
        // A scripted run under a fixed frame step waits here, so that what
        // follows never races with the loader and every run starts alike.
        if (m_waitForLoader && Platform::GetOptions().frameMs > 0) {
            JoinLoader();
            Trace("loader joined before the logo");
        } else {
            Trace("loader works behind the logo");
        }
    }
    m_logo = Zelk::AssetDict::Get<Zelk::Surface>(LOGO);
    if (!m_logo) Trace(std::string("logo ") + LOGO + " missing");

    Io::SaveManager* saves = Io::SaveManager::Instance();
    bool configured = saves && saves->LoadConfiguration();
    Trace(std::string("configuration ") + (configured ? "loaded" : "missing"));
    ConfigurationKeys::ReadBool(Zelk::g_registry.Get(), ConfigurationKeys::CONFIGURATION,
                                RegistryConstants::KEY_INTERSTITIALS_PLAYHAVEN_FIRST, m_playhavenFirst);

    const bool kept = saves && saves->LoadSettings();
    Trace(std::string("settings ") + (kept ? "kept" : "defaults"));
    if (!kept || !m_adverts || !m_adverts->AdsEnabled()) {
        m_phase = PHASE_DONE;
    } else if (m_phase != PHASE_CONTENT_REQUESTED) {
        m_advertTimer = ADVERT_LIMIT_SECONDS;
        m_adverts->ShowContent(LAUNCH_PLACEMENT);
        m_phase = PHASE_CONTENT_REQUESTED;
    }
    Trace("adverts phase " + std::to_string(m_phase));
    m_elapsed = 0.0f;
}

void AppStateLoad::JoinLoader()
{
    if (m_thread && !m_thread->joined) {
        m_thread->joined = true;
        pthread_join(m_thread->handle, nullptr);
    }
}

void AppStateLoad::StopLoading()
{
    JoinLoader();
    m_thread.reset();
    m_logo = nullptr;
}

void* AppStateLoad::LoadingThreadEntry(void* state)
{
    static_cast<AppStateLoad*>(state)->LoadResources();
    return nullptr;
}

void AppStateLoad::LoadResources()
{
    m_loading.store(true);
    // The other lanes on threads of their own, with the loader's stack; a
    // lane without one runs here after the pictures.
    pthread_t lanes[LANE_COUNT];
    bool split[LANE_COUNT] = {};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, std::max<size_t>(LOADER_STACK_SIZE, PTHREAD_STACK_MIN));
    for (int lane = LANE_PICTURES + 1; lane < LANE_COUNT; ++lane) {
        void* argument = reinterpret_cast<void*>(static_cast<intptr_t>(lane));
        split[lane] = pthread_create(&lanes[lane], &attributes, &LaneEntry, argument) == 0;
    }
    pthread_attr_destroy(&attributes);
    RunLane(LANE_PICTURES);
    for (int lane = LANE_PICTURES + 1; lane < LANE_COUNT; ++lane) {
        if (split[lane]) pthread_join(lanes[lane], nullptr);
        else RunLane(lane);
    }
    NameLoadingScreenAtlas();
    m_loading.store(false);
}

void AppStateLoad::Update(SkirmerApplication*, AppStateMachine& machine, int dt)
{
    const float seconds = static_cast<float>(dt) * 0.001f;
    if (m_advertTimer > 0.0f) m_advertTimer -= seconds;
    m_elapsed += seconds;
    // One atlas a frame while the lanes work, so the dots keep moving; what
    // is left goes on in the loading screen's frames.
    Scene::AtlasUploads::UploadNext(false);

    switch (m_phase) {
    case PHASE_INTERSTITIAL_REQUESTED: {
        const int state = m_adverts->GetInterstitialState();
        if (state == 0 || state == 2) {
            SetAdPhase(PHASE_INTERSTITIAL_SHOWING);
        } else if (state == 3) {
            SetAdPhase(NextAfterInterstitial());
        } else if (m_advertTimer <= 0.0f) {
            m_adverts->CancelInterstitial();
            SetAdPhase(NextAfterInterstitial());
        }
        break;
    }
    case PHASE_INTERSTITIAL_SHOWING:
        if (m_adverts->GetInterstitialState() == 0) SetAdPhase(PHASE_DONE);
        break;
    case PHASE_CONTENT_REQUESTED: {
        const int state = m_adverts->GetContentState();
        if (state == 0 || state == 2) {
            SetAdPhase(PHASE_CONTENT_SHOWING);
        } else if (state == 3) {
            SetAdPhase(NextAfterContent());
        } else if (m_advertTimer <= 0.0f) {
            // The limit counts as passed at exactly ten seconds as well, as
            // for the interstitial.
            m_adverts->CancelContent();
            SetAdPhase(NextAfterContent());
        }
        break;
    }
    case PHASE_CONTENT_SHOWING:
        if (m_adverts->GetContentState() == 0) SetAdPhase(PHASE_DONE);
        break;
    case PHASE_DONE:
        if (m_waitForLoader && m_loading.load()) JoinLoader();
        if (!m_loading.load()) {
            Trace("resources loaded");
            machine.RequestChange(2);
        }
        break;
    default:
        break;
    }
}

void AppStateLoad::SetAdPhase(int phase)
{
    // Without advert services there is nothing to request or wait for.
    if (!m_adverts && phase != PHASE_NONE) phase = PHASE_DONE;
    if (phase == m_phase) return;
    if (phase == PHASE_INTERSTITIAL_REQUESTED) {
        m_advertTimer = ADVERT_LIMIT_SECONDS;
        m_adverts->ShowInterstitial();
    } else if (phase == PHASE_CONTENT_REQUESTED) {
        m_advertTimer = ADVERT_LIMIT_SECONDS;
        m_adverts->ShowContent(LAUNCH_PLACEMENT);
    }
    m_phase = phase;
    Trace("adverts phase " + std::to_string(m_phase));
}

void AppStateLoad::OnExit(SkirmerApplication*, AppStateMachine&, const int&) { StopLoading(); }

int AppStateLoad::DotUnit(int logoWidth) { return static_cast<int>(static_cast<float>(logoWidth) * 0.0075f + 0.5f); }

float AppStateLoad::DotRadius(int unit, int k, float t)
{
    return static_cast<float>(unit) * (1.0f + std::max(0.0f, std::sin(8.0f * (t - 0.1f * static_cast<float>(k)))));
}

void AppStateLoad::Render(Zelk::Surface& target)
{
    target.Clear(Zelk::Color(0, 0, 0, 255));
    const int width = target.GetWidth();
    const int height = target.GetHeight();
    const int logoWidth = m_logo ? m_logo->GetWidth() : 0;
    const int logoHeight = m_logo ? m_logo->GetHeight() : 0;
    if (m_logo)
        target.Blit(static_cast<float>((width - logoWidth) / 2), static_cast<float>((height - logoHeight) / 2),
                    m_logo.Get(), nullptr);

    // Without the logo the dots still pulse, sized as for a logo half the
    // screen wide.
    const int unit = DotUnit(m_logo ? logoWidth : width / 2);
    const int bottom = (height + logoHeight) / 2;
    const float y = static_cast<float>((height + bottom) / 2 - 4 * unit);
    const int centre = width / 2;
    for (int k = 0; k < 3; ++k) {
        const float x = static_cast<float>(centre + (k - 1) * 10 * unit);
        target.FillCircle(x, y, DotRadius(unit, k, m_elapsed), DOT_COLOR);
    }
}

} // namespace Skirmer
