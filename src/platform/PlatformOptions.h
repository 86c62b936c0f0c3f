#pragma once
// Start-up options of the platform layer, taken from the command line.
#include <string>
#include <vector>

namespace Platform {

// Frames a headless run of the program shows when --frames is not given.
static const int DEFAULT_HEADLESS_FRAMES = 400;

enum BackendChoice {
    BACKEND_AUTO = 0,     // X11 when a display can be opened, headless otherwise
    BACKEND_HEADLESS = 1,
    BACKEND_X11 = 2,
};

// Calls that tests can make fail, one bit each.
enum Failure : unsigned {
    FAIL_NAVIGATOR = 1u << 0, // requesting navigator events
    FAIL_CONTEXT = 1u << 1,   // creating the screen context
    FAIL_WINDOW = 1u << 2,    // creating the window
    FAIL_GROUP = 1u << 3,     // creating the window group
    FAIL_INVOKE = 1u << 4,    // navigator invocations (opening URLs)
    FAIL_GL = 1u << 5,        // creating the window's GL surface
};

// Which store answers purchase requests (PaymentService.h).
enum StoreChoice {
    STORE_UNAVAILABLE = 0, // every request fails: no store on this platform
    STORE_SANDBOX = 1,     // every request is approved, like a store's test mode
    STORE_SILENT = 2,      // requests go out and are never answered (a store that hangs)
};

struct Options {
    BackendChoice backend = BACKEND_AUTO;
    std::string scriptPath;  // timed input events, see PlatformScript.h
    std::string tracePath;   // a line for every platform call worth observing
    bool traceToMemory = false; // keep the trace lines for TraceLines() (tests)
    int frameLimit = -1;     // post a navigator exit after this many presented frames; 0 none, -1 not given
    int headlessFrameLimit = 0; // the limit of a headless run when frameLimit is not given; 0 none
    int movieMs = 5000;      // how long the movie renderer "plays" a file
    int levelSeed = -1;      // generated levels are laid out from this seed; -1: a fresh one per load
    int frameMs = 0;         // every frame steps the game by exactly this many ms, unthrottled; 0: by the clock
    unsigned failures = 0;   // Failure bits
    bool gallery = false;    // the widget gallery takes the play screen's place (widget-kit runs)
    bool launchUrls = true;  // the X11 backend hands opened URLs to the desktop
    StoreChoice store = STORE_UNAVAILABLE;
    bool help = false;       // list the options and end
    std::string resourcesDir; // where res.pak and the application files are (PlatformPaths.h)
    std::string saveDir;      // where the save files go (PlatformPaths.h)
    std::vector<std::string> shots; // pictures of frames chosen by trace lines (FrameShots.h)
};

// Parses the program's arguments (argv[0] is skipped). On a bad argument
// returns false with a message in error.
bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error);

// The text listing the options.
const char* Usage();

} // namespace Platform
