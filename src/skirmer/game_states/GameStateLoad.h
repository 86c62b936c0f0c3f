#pragma once
// Screen 0: shown while a level loads. It shows a title, animated dots and
// a random tip while a loader thread fills the world map, the data and the
// effects of the next level; when the loader reports completion it changes
// the machine to the play screen. The same object runs every load of the
// game and remembers what only the first load does. Under a fixed frame step
// (--frame-ms) it waits for the loader on entry, so a scripted run repeats.
// Its tree is built once, with the screen; it takes no touches, and the
// tree is not stepped: the dots follow the screen's own timer.
//
// Threads: the loader and the screen share only the progress, under the
// mutex. Everything else the loader fills is used without locks while the
// main thread only draws this screen; game events go through the locked
// dispatcher.
#include <pthread.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "skirmer/game_states/WidgetScreen.h"
#include "zelk_ext/ui/UIPanel.h"

namespace ZelkExt {
class UILabel;
class UIList;
class UIXTextArea;
} // namespace ZelkExt

namespace Skirmer {

class GameStateLoad : public WidgetScreen<ZelkExt::UIPanel> {
public:
    static const char* const FIRST_LEVEL;
    // Stack of the loader thread: the loader runs the creature script and
    // the XML readers, far deeper than a few tens of kilobytes.
    static const size_t LOADER_STACK_BYTES = 2u << 20;

    // Starts a thread running entry(arg); false when no thread was made.
    typedef bool (*StartThreadFn)(pthread_t* thread, const pthread_attr_t* attributes, void* (*entry)(void*),
                                  void* arg);
    // The POSIX thread starter, the screen's own unless it is given another.
    static bool StartPosixThread(pthread_t* thread, const pthread_attr_t* attributes, void* (*entry)(void*),
                                 void* arg);

    // startThread starts the loader thread (null: none starts, and every
    // load runs on the calling thread).
    explicit GameStateLoad(const char* levelPath = FIRST_LEVEL, StartThreadFn startThread = &StartPosixThread);
    ~GameStateLoad() override;

    void SetLevel(const std::string& path, bool keepCurrentWorld, bool tutorial);
    void SetTownFlag() { m_returnFlag = true; }
    bool IsTownLevel(const std::string& path) const;
    void SetProgress(float progress);
    float GetProgress();
    // The steps of the loads so far ("creature-script", "world-push" ...),
    // each with the progress reached; taking them empties the list. Update
    // writes them to the run's trace as "load <step>".
    std::vector<std::string> TakeLoadTrace();

    void OnEnter(ScreenHost* host, Machine& machine, const int& previous) override;
    void Update(ScreenHost* host, Machine& machine, int dtMs) override;
    void OnExit(ScreenHost* host, Machine& machine, const int& next) override;
    void Render(Zelk::Surface& target) override;
    void OnResize(int width, int height) override;

    // Starts the loader; when no thread can be made the load runs here, on
    // the calling thread, so the screen never waits for ever.
    void StartLoader();
    void JoinLoader();
    static void* LoaderThreadEntry(void* screen);
    void RunLoader();

    // The level setup steps (LevelSetup.cpp).
    void RegisterLevelStats();
    void LoadLevelAtlases(const std::string& levelPath);
    static void UnloadLevelAtlases();
    void LoadLevel(const std::string& levelPath);
    void LoadLevelSounds(const std::string& levelPath);
    static void UnloadLevelSounds();
    void CreateLevelEffects();
    static void RemoveLevelEffects();
    // The level's directory: the path up to and including its last "/".
    static std::string LevelDirectory(const std::string& levelPath);

    bool GetKeepCurrentWorld() const { return m_keepCurrentWorld; }
    bool IsFirstLoad() const { return m_firstLoad; }
    bool HasLoaderThread() const { return m_threadRunning; }
    int GetDotsIndex() const { return m_dotsIndex; }
    int GetTipNumber() const { return m_tipNumber; }

private:
    void BuildUi();
    void ShowRandomTip();
    // The normal road's reading of the character data.
    void LoadCharacterData();
    // Records a step for the trace.
    void Step(const std::string& name);
    void FlushTrace();

    StartThreadFn m_startThread;
    pthread_t m_thread;
    bool m_threadRunning = false;
    std::mutex m_mutex;
    std::string m_levelPath;
    bool m_keepCurrentWorld = false;
    bool m_returnFlag = false;
    // The level the current world holds, and the one kept aside by the
    // last push (the village the return brings back).
    std::string m_loadedLevel;
    std::string m_keptLevel;
    bool m_tutorialFlag = false;
    ZelkExt::UILabel* m_dots = nullptr;
    ZelkExt::UILabel* m_title = nullptr;
    ZelkExt::UIList* m_tipRow = nullptr;
    ZelkExt::UIXTextArea* m_tipText = nullptr;
    int m_tipWidth = 0;
    int m_tipNumber = 0;
    int m_dotsIndex = 0;
    int m_dotsTimer = 0;
    float m_progress = 0.0f;
    std::vector<std::string> m_loadTrace;
    std::atomic<int> m_loadMs{0}; // the last load's wall time
    bool m_travelling = false;
    bool m_killAllLoaded = false;
    bool m_questDataLoaded = false;
    bool m_firstLoad = true;
};

} // namespace Skirmer
