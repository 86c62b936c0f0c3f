#include "skirmer/SkirmerApplication.h"

#include <algorithm>
#include <cstdio>

#include "anime_studio/AtlasMgr.h"
#include "platform/Platform.h"
#include "skirmer/GameServices.h"
#include "skirmer/StartupContent.h"
#include "skirmer/WidgetGallery.h"
#include "skirmer/app_states/AppStateGame.h"
#include "skirmer/app_states/AppStateIntro.h"
#include "skirmer/app_states/AppStateLoad.h"
#include "skirmer/app_states/AppStateNewVersion.h"
#include "skirmer/app_states/AppStateNotSupported.h"
#include "skirmer/app_states/StartupAdverts.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/common/FacebookProvider.h"
#include "skirmer/game_states/notice_states/PictureDownload.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/GameCenterManager.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/InputDispatchers.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/ScriptBudget.h"
#include "skirmer/managers/DaylightManager.h"
#include "skirmer/managers/EventNotifier.h"
#include "skirmer/managers/NetworkListener.h"
#include "skirmer/managers/WeatherManager.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/RenderQueue.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/server/ServerSync.h"
#include "skirmer/sfx/SoundManager.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/WorldSeed.h"
#include "zelk/application/ApplicationName.h"
#include "zelk/base/RNG.h"
#include "zelk/base/Registry.h"
#include "zelk/base/RegistryKey.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/network/Network.h"
#include "zelk/sound/mixer/Mixer.h"
#include "zelk_ext/monetization/InAppStore.h"
#include "zelk_ext/network/WeatherService.h"

namespace Skirmer {

const char* const SkirmerApplication::MUSIC_VOLUME_KEY = "/settings/musicVolume";
const char* const SkirmerApplication::SOUND_VOLUME_KEY = "/settings/soundVolume";

namespace {

const float MAX_FRAME_SECONDS = 0.1f;
const float MIN_FRAME_SECONDS = 0.001f;
const int LANDSCAPE = Zelk::ORIENTATION_90 << 1; // the game's landscape mask, 2
const Zelk::AudioFormat MIXER_FORMAT = {1, 44100};
const Zelk::MixerSettings MIXER_SETTINGS = {4096, 4};

template <class T>
void CreateIfMissing()
{
    if (!T::Instance()) new T(); // the constructor sets the instance
}

template <class T>
void Delete()
{
    T::DeleteInstance();
}

void CreateRenderQueue()
{
    if (!Scene::RenderQueue::Instance()) Scene::RenderQueue::s_pInstance = new Scene::RenderQueue();
}

void CreateWeatherService()
{
    if (!WeatherService::GetInstance()) new WeatherService();
}

void DeleteWeatherService() { delete WeatherService::GetInstance(); }

void CreateWorldMap()
{
    if (!World::WorldMap::Instance()) new World::WorldMap();
}

// The current world and every world kept aside.
void DeleteWorlds()
{
    while (World::WorldMap::KeptWorldCount() > 0) World::WorldMap::PopWorld();
    if (World::WorldMap* world = World::WorldMap::Instance()) world->Clear();
    World::WorldMap::DeleteInstance();
}

struct SingletonStep {
    const char* name;
    void (*create)();
    void (*destroy)();
};

// The start-up creation order; shut-down walks it backwards.
const SingletonStep SINGLETONS[] = {
    {"RenderQueue", &CreateRenderQueue, &Delete<Scene::RenderQueue>},
    {"Director", &CreateIfMissing<Scene::Director>, &Delete<Scene::Director>},
    {"TouchEventDispatcher", &CreateIfMissing<Io::TouchEventDispatcher>, &Delete<Io::TouchEventDispatcher>},
    {"KeyEventDispatcher", &CreateIfMissing<Io::KeyEventDispatcher>, &Delete<Io::KeyEventDispatcher>},
    {"GameCenterManager", &CreateIfMissing<Io::GameCenterManager>, &Delete<Io::GameCenterManager>},
    {"GameEventDispatcher", &CreateIfMissing<Io::GameEventDispatcher>, &Delete<Io::GameEventDispatcher>},
    {"SaveManager", &CreateIfMissing<Io::SaveManager>, &Delete<Io::SaveManager>},
    {"ProgressManager", &CreateIfMissing<Io::ProgressManager>, &Delete<Io::ProgressManager>},
    {"MonetizationManager", &CreateIfMissing<Io::MonetizationManager>, &Delete<Io::MonetizationManager>},
    {"AtlasManager", &CreateIfMissing<AtlasManager>, &Delete<AtlasManager>},
    {"DaylightManager", &CreateIfMissing<DaylightManager>, &Delete<DaylightManager>},
    {"NetworkListener", &CreateIfMissing<NetworkListener>, &Delete<NetworkListener>},
    {"WeatherManager", &CreateIfMissing<WeatherManager>, &Delete<WeatherManager>},
    {"WeatherService", &CreateWeatherService, &DeleteWeatherService},
    {"EventNotifier", &CreateIfMissing<EventNotifier>, &Delete<EventNotifier>},
    {"WorldMap", &CreateWorldMap, &DeleteWorlds},
};
const int SINGLETON_COUNT = sizeof(SINGLETONS) / sizeof(SINGLETONS[0]);

// Registry paths: a branch, "/" and a key.
const char* const SETTINGS_BRANCH = "/settings";

// With a trace, every sound the game asks for, whether it sounds or not:
// "sound effect SFX_COMMON_MONEY".
class SoundTrace : public Sfx::SoundManager::Listener {
public:
    void OnPlay(const std::string& id, Kind kind) override
    {
        static const char* const KINDS[] = {"effect", "voice", "music", "loop"};
        Platform::Trace(std::string("sound ") + KINDS[kind] + " " + id);
    }
};

SoundTrace s_soundTrace;

} // namespace

SkirmerApplication::SkirmerApplication(FrameLimiter::Clock& clock)
    : Zelk::DoruvoriApplication(FLAG_GAME), m_machine(-1), m_limiter(clock), m_lastStepMs(0), m_started(false)
{
    // Set here rather than during static initialisation, where the name's
    // own construction may not have happened yet.
    Zelk::g_applicationName = "Skirmer";
    // A signal that asks the program to end stops a downloaded script at
    // once, so that a loader the main thread waits for ends promptly.
    Platform::SetEndSignalHook(&Io::ScriptBudget::StopAll);
}

// The machine's containers go without calling any state; shut-down has
// unregistered the states it deletes.
SkirmerApplication::~SkirmerApplication() {}

int SkirmerApplication::MapTouchId(int id)
{
    if ((id & ~0xFF) == 256) return -1;
    return id % 10;
}

float SkirmerApplication::ClampFrameTime(float seconds)
{
    if (seconds > MAX_FRAME_SECONDS) seconds = MAX_FRAME_SECONDS;
    if (!(seconds >= MIN_FRAME_SECONDS)) seconds = MIN_FRAME_SECONDS; // NaN too
    return seconds;
}

int SkirmerApplication::FirstState(int width, int height)
{
    return SCREEN_HEIGHT_LOW > (width < height ? width : height) ? STATE_NOT_SUPPORTED : STATE_LOAD;
}

void SkirmerApplication::CreateSingletons()
{
    for (int i = 0; i < SINGLETON_COUNT; ++i) {
        SINGLETONS[i].create();
        m_singletonLog.push_back(std::string("create ") + SINGLETONS[i].name);
    }
}

void SkirmerApplication::DeleteSingletons()
{
    // The sound manager came last, after the mixer.
    Delete<Sfx::SoundManager>();
    m_singletonLog.push_back("delete SoundManager");
    for (int i = SINGLETON_COUNT; i-- > 0;) {
        SINGLETONS[i].destroy();
        m_singletonLog.push_back(std::string("delete ") + SINGLETONS[i].name);
    }
}

void SkirmerApplication::RegisterStates(int width, int height)
{
    AppStateLoad* load = new AppStateLoad(std::unique_ptr<AppStateLoad::Adverts>(new StartupAdverts()));
    const Platform::Options& options = Platform::GetOptions();
    // Runs that end after a number of frames, or follow a script, wait for
    // the loader so that every run sees the same frames. The limit is the one
    // in force: a headless run's default limit, or --frames; a player's run
    // has none and draws the logo while the loader works.
    load->SetWaitForLoader(!options.scriptPath.empty() || Platform::FrameLimit() > 0);
    m_machine.Register(STATE_LOAD, load);
    m_machine.Register(STATE_INTRO, new AppStateIntro());
    // With --gallery the gallery screen shows the program's widget gallery.
    m_machine.Register(STATE_GAME, new AppStateGame(&WidgetGallery::MakeView));
    m_machine.Register(STATE_NEW_VERSION, new AppStateNewVersion());
    m_machine.Register(STATE_NOT_SUPPORTED, new AppStateNotSupported());
    m_machine.RequestChange(FirstState(width, height));
}

void SkirmerApplication::UnregisterStates()
{
    const int order[] = {STATE_LOAD, STATE_INTRO, STATE_GAME, STATE_NEW_VERSION};
    for (int id : order) m_machine.Unregister(id);
    // Last, so that it is not leaked: the machine's destructor deletes no state.
    m_machine.Unregister(STATE_NOT_SUPPORTED);
}

void SkirmerApplication::OnStartup()
{
    StartupContent::CreateServices();
    if (Zelk::DoruvoriDisplay* display = dynamic_cast<Zelk::DoruvoriDisplay*>(GetDisplay()))
        display->SetOrientation(LANDSCAPE);
    // Without its content the game would run blank frames: it says why and
    // ends at once instead.
    std::string problem;
    if (!StartupContent::MountResources(&problem)) {
        Platform::Notice(problem);
        StartupContent::Close();
        QuitWithStatus(1);
        return;
    }
    ApplicationSettings::SetGameScale(1.0f);
    // A run seed makes every generator start alike in every run; without
    // one each seeds itself from the clock.
    if (Platform::GetOptions().levelSeed >= 0) {
        Zelk::RNG::SetRunSeed(static_cast<uint32_t>(Platform::GetOptions().levelSeed));
        World::SeedWorld(static_cast<unsigned>(Platform::GetOptions().levelSeed));
    } else {
        Zelk::RNG::ClearRunSeed();
    }
    StartupContent::MountSaves();
    StartupContent::LoadLocale();
    FacebookProvider::Init();
    CreateSingletons();
    // The modules joined to each other, next to the singletons they reach.
    GameServices::Join();
    if (Platform::Tracing()) Platform::Trace(GameServices::Summary());

    Zelk::g_mixer = new Zelk::Mixer(MIXER_FORMAT, MIXER_SETTINGS);
    Zelk::g_mixer->SetSuspended(false);
    CreateIfMissing<Sfx::SoundManager>();
    m_singletonLog.push_back("create SoundManager");
    if (Platform::Tracing()) Sfx::SoundManager::Instance()->SetListener(&s_soundTrace);

    const std::string music = std::string(SETTINGS_BRANCH) + "/" + "musicVolume";
    const std::string sound = std::string(SETTINGS_BRANCH) + "/" + "soundVolume";
    Zelk::g_registry->AddCallback(music.c_str(), &OnMusicVolumeChanged, this, "OnStartup",
                                  "../../src/skirmer/Application", 226);
    Zelk::g_registry->AddCallback(sound.c_str(), &OnSoundVolumeChanged, this, "OnStartup",
                                  "../../src/skirmer/Application", 227);

    int width = 0, height = 0;
    if (GetDisplay() && GetDisplay()->m_surface) {
        width = GetDisplay()->m_surface->GetWidth();
        height = GetDisplay()->m_surface->GetHeight();
    }
    RegisterStates(width, height);
    Zelk::Network::Acquire();
    Io::AnalyticsManager::Start();
    m_started = true;
}

void SkirmerApplication::OnShutdown()
{
    if (m_started) StopGame();
    // Every thread that read the pack has ended: a block one of them found
    // damaged after the last update, or while a quit was on its way, still
    // fails the run.
    EndIfContentDamaged();
    StartupContent::Close();
}

void SkirmerApplication::StopGame()
{
    m_started = false;
    if (Platform::Tracing() && m_frameCount > 0) {
        // "frame-time mean 6.41 ms worst 118 ms frames 2400": wall time from
        // one update to the next, loads and all.
        char line[96];
        std::snprintf(line, sizeof line, "frame-time mean %.2f ms worst %.0f ms frames %d",
                      m_frameMsSum / m_frameCount, m_frameMsWorst, m_frameCount);
        Platform::Trace(line);
    }
    Io::AnalyticsManager::Stop();
    Io::SaveManager* saves = Io::SaveManager::Instance();
    // The retries of owed saves end here: from now on what is owed is
    // written by the last saves and the last try below, on this thread.
    if (saves) saves->StopRetries();
    const int owed = saves ? saves->OwedCount() : 0;
    // The last saves of the state on top, while its screens still stand;
    // then the screens make their own as they go. Each of those writes what
    // is owed too.
    if (AppState* top = static_cast<AppState*>(m_machine.GetTop())) top->KeepAtEnd();
    UnregisterStates();
    // The loader has ended: a save it could not check after the last frame
    // still fails the run.
    EndIfSaveUnchecked();
    // What was owed as the end began, or a last save that failed.
    if (owed > 0 || (saves && saves->OwedCount() > 0)) SaveOwed();
    // The highscores screen's picture downloads, stopped with it, have had
    // their requests cancelled: their threads end at once and are joined
    // while the file system they write to is still there.
    PictureDownload::JoinStopped();
    // A running download is joined while the network, the file system and
    // the registry it uses are still there.
    ServerSync::DeleteInstance();
    if (Zelk::g_registry) {
        Zelk::g_registry->RemoveCallback(MUSIC_VOLUME_KEY, &OnMusicVolumeChanged, this);
        Zelk::g_registry->RemoveCallback(SOUND_VOLUME_KEY, &OnSoundVolumeChanged, this);
    }
    DeleteSingletons();
    // The animations' images go with the rest of the game, while the display
    // that holds their textures still stands, not after it at the exit.
    AnimeStudio::AtlasMgr::GetInstance()->Clear();
    FacebookProvider::Release();
    Zelk::Network::Unacquire();
}

// Every orderly end (the quit dialog, a closed window, a signal, a frame
// limit) passes here when saves were owed as it began or the screens' own
// last saves failed: what a full or read-only folder kept from the disk
// gets its last chance.
void SkirmerApplication::SaveOwed()
{
    Io::SaveManager* saves = Io::SaveManager::Instance();
    if (!saves) return;
    const bool kept = saves->SaveOwed();
    if (Platform::Tracing()) Platform::Trace(kept ? "saves owed kept at the end" : "saves owed lost at the end");
    if (!kept) Platform::Notice("progress could not be saved: " + saves->OwedFailureText());
}

void SkirmerApplication::OnKeyDown(int key)
{
    if (Io::KeyEventDispatcher* keys = Io::KeyEventDispatcher::Instance()) keys->PushKeyDown(key);
}

void SkirmerApplication::OnKeyUp(int key)
{
    if (Io::KeyEventDispatcher* keys = Io::KeyEventDispatcher::Instance()) keys->PushKeyUp(key);
}

void SkirmerApplication::OnFocusChanged(bool focused)
{
    if (Io::MonetizationManager* monetization = Io::MonetizationManager::Instance())
        monetization->OnFocusChanged(focused);
    if (AppState* top = static_cast<AppState*>(m_machine.GetTop())) top->OnFocusChanged(focused);
}

void SkirmerApplication::Update(float seconds)
{
    // A block of the pack read since the last frame, on this thread or a
    // loader's, did not check out against the pack's digest: whatever was
    // read from it failed, so the run ends now, before a picture built
    // without it is shown.
    if (EndIfContentDamaged() || EndIfSaveUnchecked()) return;
    const auto now = std::chrono::steady_clock::now();
    if (m_frameCount >= 0) {
        const double ms = std::chrono::duration<double, std::milli>(now - m_lastFrame).count();
        m_frameMsSum += ms;
        m_frameMsWorst = std::max(m_frameMsWorst, ms);
    }
    ++m_frameCount;
    m_lastFrame = now;
    Logic::EntityParamsDb::BeginFrame();
    seconds = ClampFrameTime(seconds);
    if (Io::TouchEventDispatcher* touches = Io::TouchEventDispatcher::Instance()) touches->Flush();
    if (Io::KeyEventDispatcher* keys = Io::KeyEventDispatcher::Instance()) keys->Flush();
    m_lastStepMs = static_cast<unsigned int>(seconds * 1000.0f);
    const int before = m_machine.GetCurrentId();
    m_machine.Process(this, m_lastStepMs);
    if (m_machine.GetCurrentId() != before && Platform::Tracing())
        Platform::Trace("game app-state " + std::to_string(m_machine.GetCurrentId()));
    const auto& stack = m_machine.GetStack();
    if (!stack.empty()) {
        stack.back()->Update(this, m_machine, static_cast<int>(m_lastStepMs));
        for (std::size_t i = stack.size() - 1; i-- > 0;)
            stack[i]->UpdateCovered(this, m_machine, static_cast<int>(m_lastStepMs));
    }
    if (Io::ProgressManager* progress = Io::ProgressManager::Instance()) progress->Update(seconds);
    if (EventNotifier* notifier = EventNotifier::Instance()) notifier->Update(seconds);
    // A store answer that came after its purchase stopped waiting is
    // granted now rather than at the next purchase.
    if (ZelkExt::InAppStore* store = ZelkExt::InAppStore::GetInstance()) store->Poll();
}

void SkirmerApplication::Render(Zelk::Surface& target)
{
    target.Clear(Zelk::Color(0, 0, 0, 255));
    if (StartupContent::ContentDamaged()) return;
    if (AppState* top = static_cast<AppState*>(m_machine.GetTop())) top->Render(target);
    if (Scene::RenderQueue* queue = Scene::RenderQueue::Instance()) queue->Render(target);
    if (EventNotifier* notifier = EventNotifier::Instance()) notifier->Render(target);
    // With a fixed step per frame, frames go as fast as they are drawn. A
    // frame whose state, or the game's screen, asked for the next one is
    // not held back: the start-up's hand-overs (version check, intro, the
    // loading screen's end) would each cost a whole period while showing
    // nothing new.
    if (Platform::GetOptions().frameMs <= 0) m_limiter.EndFrame(!ChangeRequested());
}

bool SkirmerApplication::EndIfContentDamaged()
{
    std::string problem;
    if (!StartupContent::ContentDamaged(&problem)) return false;
    if (!m_damageReported) {
        m_damageReported = true;
        if (Platform::Tracing()) Platform::Trace("content damaged");
        Platform::Notice(problem);
        QuitWithStatus(1);
    }
    return true;
}

// A save that could not be checked is left as it was, and nothing is
// written over it (the save manager sees to that); the game does not play
// on without it, as what it saved later would stand for the player's game.
bool SkirmerApplication::EndIfSaveUnchecked()
{
    Io::SaveManager* saves = Io::SaveManager::Instance();
    std::string problem;
    if (!saves || !saves->HasUncheckedSave(&problem)) return false;
    if (!m_uncheckedReported) {
        m_uncheckedReported = true;
        if (Platform::Tracing()) Platform::Trace("saves unchecked");
        Platform::Notice(problem);
        QuitWithStatus(1);
    }
    return true;
}

bool SkirmerApplication::ChangeRequested() const
{
    if (m_machine.HasRequestDue()) return true;
    const AppState* top = static_cast<const AppState*>(m_machine.GetTop());
    return top && top->HasChangeDue();
}

void SkirmerApplication::OnResize(int width, int height)
{
    if (AppState* top = static_cast<AppState*>(m_machine.GetTop())) top->OnResize(width, height);
    if (EventNotifier* notifier = EventNotifier::Instance()) notifier->Resize(width, height);
}

void SkirmerApplication::OnTouchDown(int x, int y, int id)
{
    if (Io::TouchEventDispatcher* touches = Io::TouchEventDispatcher::Instance())
        touches->PushTouchDown(x, y, MapTouchId(id));
}

void SkirmerApplication::OnTouchUp(int x, int y, int id)
{
    if (Io::TouchEventDispatcher* touches = Io::TouchEventDispatcher::Instance())
        touches->PushTouchUp(x, y, MapTouchId(id));
}

void SkirmerApplication::OnTouchMove(int x, int y, int id)
{
    if (Io::TouchEventDispatcher* touches = Io::TouchEventDispatcher::Instance())
        touches->PushTouchMove(x, y, MapTouchId(id));
}

void SkirmerApplication::OnMusicVolumeChanged(void*, const Zelk::NarrowString&, Zelk::RegistryKey* key)
{
    Sfx::SoundManager* sound = Sfx::SoundManager::Instance();
    if (sound && key) sound->SetMusicVolume(Sfx::SoundManager::ReadVolume(key));
}

void SkirmerApplication::OnSoundVolumeChanged(void*, const Zelk::NarrowString&, Zelk::RegistryKey* key)
{
    Sfx::SoundManager* sound = Sfx::SoundManager::Instance();
    if (sound && key) sound->SetSfxVolume(Sfx::SoundManager::ReadVolume(key));
}

} // namespace Skirmer

Zelk::DoruvoriApplication* CreateApplication() { return new Skirmer::SkirmerApplication(); }
