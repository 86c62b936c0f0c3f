// Program entry: sets up the platform, creates the application through the
// game's factory, opens the window and runs the event loop.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Platform.h"
#include "platform/PlatformOptions.h"
#include "platform/PlatformPaths.h"
#include "platform/SaveFolderLock.h"
#include "platform/WindowSystem.h"
#include "platform/sound/PcmSink.h"
#include "zelk/application/doruvori/DoruvoriApplication.h"
#include "zelk/base/Sha256.h"

namespace {

const char* const WINDOW_GROUP = "ZelkApplication";

// One line at the end of a headless run, which has nothing else to show.
void PrintHeadlessSummary(const Platform::Options& options)
{
    if (std::string(Platform::BackendName()) != "headless") return;
    std::string trace = options.tracePath.empty() ? std::string("no trace (--trace FILE keeps one)")
                                                  : "trace in " + options.tracePath;
    std::printf("tarnwick: headless run ended after %d frames in %.1f s; frames were drawn off-screen; %s\n",
                Platform::FramesPresented(), static_cast<double>(Platform::NowMs()) / 1000.0, trace.c_str());
    std::fflush(stdout);
}

// Says why the run cannot go on: a platform step failed, asked for by
// --fail or not.
void Refused(const char* what, unsigned failure, const char* option)
{
    std::string line = what;
    if (Platform::GetOptions().failures & failure) line += std::string(" (--fail ") + option + ")";
    Platform::Notice(line);
}

// Reads the command line and the sound setting into options: -1 to go on,
// else the status to end with.
int ReadOptions(int argc, char** argv, Platform::Options& options)
{
    options.headlessFrameLimit = Platform::DEFAULT_HEADLESS_FRAMES;
    std::string error;
    const char* sound = std::getenv("TARNWICK_SOUND");
    if (!Platform::ParseOptions(argc, argv, options, error) ||
        !Platform::CheckPcmSinkSetting(sound ? sound : "", error) || !Platform::Configure(options, error)) {
        std::fprintf(stderr, "tarnwick: %s\n%s", error.c_str(), Platform::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(Platform::Usage(), stdout);
        return 0;
    }
    return -1;
}

// The save folder keeps saves, and no other game writes them; false, said
// why, when it cannot be so.
bool TakeSaveFolder()
{
    std::string error;
    Platform::Paths paths = Platform::GetPaths();
    // A game that cannot keep its saves would lose all progress silently.
    std::string place;
    if (!Platform::CheckSaveFolder(paths.saves, place, error)) {
        std::fprintf(stderr, "tarnwick: %s\n", error.c_str());
        return false;
    }
    // From here on the folder is named by its place alone: a relative name
    // would follow a working directory renamed under the game, and a link
    // one put in the folder's place meanwhile.
    paths.saves = place;
    Platform::SetPaths(paths);
    // Two games on one folder would overwrite each other's saves. A file
    // system without locks still keeps saves: the game plays on, as it
    // would have before there was a lock, and says so.
    switch (Platform::LockSaveFolder(Platform::GetPaths().saves, error)) {
    case Platform::LOCK_TAKEN: return true;
    case Platform::LOCK_UNSUPPORTED: std::fprintf(stderr, "tarnwick: %s\n", error.c_str()); return true;
    default: std::fprintf(stderr, "tarnwick: %s\n", error.c_str()); return false;
    }
}

// The context, the window and its group for app; false, said why, when a
// step fails.
bool OpenWindow(Zelk::DoruvoriApplication& app, Platform::Context*& context, Platform::Window*& window)
{
    context = Platform::CreateContext();
    if (!context || !Platform::RequestScreenEvents(context)) {
        Refused("the graphics context could not be made", Platform::FAIL_CONTEXT, "context");
        return false;
    }
    app.SetContext(context);
    window = Platform::CreateWindow(context);
    if (!window) {
        Refused("the window could not be made", Platform::FAIL_WINDOW, "window");
        return false;
    }
    if (!Platform::CreateWindowGroup(window, WINDOW_GROUP)) {
        Refused("the window could not join its window group", Platform::FAIL_GROUP, "group");
        return false;
    }
    app.SetWindow(window);
    return true;
}

// Runs app to its end; the status it ends with.
int RunApplication(Zelk::DoruvoriApplication& app)
{
    if (!app.Init()) {
        // No display: the GL context or drawable could not be made.
        Refused("the display could not be made: GL did not start", Platform::FAIL_GL, "gl");
        return 1;
    }
    app.Run();
    app.Shutdown();
    return app.GetExitStatus();
}

} // namespace

int main(int argc, char** argv)
{
    Platform::Options options;
    const int ended = ReadOptions(argc, argv, options);
    if (ended >= 0) return ended;
    // The pack, the saves and downloaded data are all checked by their
    // SHA-256: without it the game could tell none of them from a damaged one.
    if (!Zelk::Sha256::Available()) {
        std::fprintf(stderr, "tarnwick: the crypto library makes no SHA-256 digests, which check the resource "
                             "pack, the saves and downloaded data; the game cannot run without them\n");
        return 1;
    }
    Platform::EndOnSignals();
    // The engine's application and data folders lead to the resources and
    // the save directory.
    Platform::SetPaths(Platform::ProgramPaths(options));
    if (!TakeSaveFolder()) return 2;
    Platform::Trace("paths resources " + Platform::GetPaths().resources + " saves " + Platform::GetPaths().saves);

    Zelk::SmartPtr<Zelk::DoruvoriApplication> app(CreateApplication());
    Platform::Initialize();
    if (!Platform::RequestNavigatorEvents()) {
        Refused("the navigator's events could not be requested", Platform::FAIL_NAVIGATOR, "navigator");
        std::exit(-1);
    }
    Platform::Context* context = nullptr;
    Platform::Window* window = nullptr;
    if (!OpenWindow(*app, context, window)) {
        app = nullptr;
        return 1;
    }
    int result = RunApplication(*app);
    app = nullptr; // the last reference: releases the engine's global services

    if (result == 0) PrintHeadlessSummary(options);
    Platform::Shutdown();
    // A run whose trace or pictures were lost has not done what was asked.
    const std::string lost = Platform::OutputFailure();
    if (!lost.empty()) {
        std::fprintf(stderr, "tarnwick: %s\n", lost.c_str());
        if (result == 0) result = 1;
    }
    bool windowGone = Platform::DestroyWindow(window);
    bool contextGone = Platform::DestroyContext(context);
    if (!windowGone || !contextGone) result = 1;
    return result;
}
