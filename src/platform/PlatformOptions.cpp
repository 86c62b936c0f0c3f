/*
 * Turns the command line into an Options value, stopping at the first argument it cannot use with
 * a message for the user. Numbers and failure lists go through small parsers that report only
 * success, and ParseOptions words the error. Paths are stored unchecked; Configure tests the ones
 * it uses.
 */
#include "platform/PlatformOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/FrameShots.h"

namespace Platform {

namespace {

// Accepts a whole decimal number from 0 to INT_MAX and leaves value untouched otherwise: "12"
// passes, while "12x", "-1" and an empty text fail.
bool ParseCount(const char* text, int& value)
{
    if (!text || !*text) return false;
    // strtol sets errno on overflow but never clears it, so an old error would make a good number
    // fail.
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 10);
    // The INT_MAX test matters where long is wider than int: 3000000000 parses without an error
    // there but would not survive the cast.
    if (errno != 0 || *end != '\0' || parsed < 0 || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

struct NamedFailure {
    const char* name;
    unsigned bit;
};

// The names --fail accepts. Usage lists them by hand, so a new entry has to be added there too.
const NamedFailure FAILURES[] = {
    {"navigator", FAIL_NAVIGATOR}, {"context", FAIL_CONTEXT}, {"window", FAIL_WINDOW},
    {"group", FAIL_GROUP},         {"invoke", FAIL_INVOKE},   {"gl", FAIL_GL},
};

// Bits are added to those already set, so "--fail gl --fail window" makes both fail. Names must
// match exactly: "gl, window" is refused for its space and "gl,,window" for its empty name, while
// an empty list or a trailing comma passes. Bits of names before an unknown one stay set.
bool ParseFailures(const std::string& list, unsigned& bits)
{
    std::istringstream in(list);
    std::string name;
    while (std::getline(in, name, ',')) {
        bool known = false;
        for (const NamedFailure& f : FAILURES) {
            if (name == f.name) {
                bits |= f.bit;
                known = true;
            }
        }
        if (!known) return false;
    }
    return true;
}

} // namespace

// Written by hand, apart from the parser, so an option added to or changed in ParseOptions needs
// its line here as well.
const char* Usage()
{
    return "usage: tarnwick [options]\n"
           "  --headless          no window, even when an X display is available\n"
           "  --x11               a window on the X display (fails without one)\n"
           "  --frames N          exit after N frames were shown; 0: no limit (a headless\n"
           "                      run without this option ends after 400 frames)\n"
           "  --script FILE       timed or frame-keyed input events (see src/platform/PlatformScript.h)\n"
           "  --trace FILE        write a line for every platform call worth observing\n"
           "  --movie-ms N        how long the stand-in movie renderer plays a file\n"
           "  --fail LIST         make platform calls fail (navigator,context,window,group,invoke,gl)\n"
           "  --gallery           show the widget gallery in place of the play screen\n"
           "  --no-launch-urls    record opened URLs without starting the desktop's opener\n"
           "  --store sandbox     approve every purchase, like a store's test mode\n"
           "  --store silent      a store that never answers (purchases fail after the wait)\n"
           "  --seed N            levels, the map's places and the world's random draws\n"
           "                      come out the same on every run\n"
           "  --frame-ms N        step the game by exactly N ms a frame, as fast as frames are\n"
           "                      drawn (repeatable scripted runs); default: by the clock\n"
           "  --resources DIR     the application files (res.pak); default: app/native beside the program\n"
           "  --save-dir DIR      the save files; default: $XDG_DATA_HOME/tarnwick or ~/.local/share/tarnwick\n"
           "  --shot F,N,PREFIX   write frame N after the first trace line starting with PREFIX to F (PPM)\n"
           "  --help              this list\n";
}

// Options are changed as they are read, so after a false return some may already be set. When an
// option that holds a single value is repeated, the last one wins.
bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // The next argument is taken as the value whatever it looks like, even when it starts with
        // "--"; it is null for the last argument.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool takesValue = true;
        if (!std::strcmp(arg, "--headless")) {
            options.backend = BACKEND_HEADLESS;
            takesValue = false;
        } else if (!std::strcmp(arg, "--x11")) {
            options.backend = BACKEND_X11;
            takesValue = false;
        } else if (!std::strcmp(arg, "--help")) {
            // Parsing goes on after this, so a bad argument later in the line still fails the
            // call.
            options.help = true;
            takesValue = false;
        } else if (!std::strcmp(arg, "--gallery")) {
            options.gallery = true;
            takesValue = false;
        } else if (!std::strcmp(arg, "--no-launch-urls")) {
            options.launchUrls = false;
            takesValue = false;
        } else if (!value) {
            // Options without a value must be tested above this branch, or they would be refused
            // as the last argument. Those that take one come below and can rely on value not being
            // null. A lone "--frames" ends here, and so does an unknown last argument.
            error = std::string("unknown option or missing value: ") + arg;
            return false;
        } else if (!std::strcmp(arg, "--frames")) {
            if (!ParseCount(value, options.frameLimit)) {
                error = std::string("--frames needs a count, not ") + value;
                return false;
            }
        } else if (!std::strcmp(arg, "--movie-ms")) {
            if (!ParseCount(value, options.movieMs)) {
                error = std::string("--movie-ms needs a count, not ") + value;
                return false;
            }
        } else if (!std::strcmp(arg, "--seed")) {
            if (!ParseCount(value, options.levelSeed)) {
                error = std::string("--seed needs a count, not ") + value;
                return false;
            }
        } else if (!std::strcmp(arg, "--frame-ms")) {
            // Zero is a valid count but refused here, because PlayMs reads a frameMs of 0 as
            // running by the clock.
            if (!ParseCount(value, options.frameMs) || options.frameMs < 1 || options.frameMs > 1000) {
                error = std::string("--frame-ms needs a count of 1 to 1000, not ") + value;
                return false;
            }
        } else if (!std::strcmp(arg, "--script")) {
            options.scriptPath = value;
        } else if (!std::strcmp(arg, "--trace")) {
            options.tracePath = value;
        } else if (!std::strcmp(arg, "--store")) {
            // Only the two other stores have a name here; the default one is what remains when the
            // option is not given.
            if (!std::strcmp(value, "sandbox")) {
                options.store = STORE_SANDBOX;
            } else if (!std::strcmp(value, "silent")) {
                options.store = STORE_SILENT;
            } else {
                error = std::string("--store: unknown store ") + value;
                return false;
            }
        } else if (!std::strcmp(arg, "--resources")) {
            options.resourcesDir = value;
        } else if (!std::strcmp(arg, "--save-dir")) {
            options.saveDir = value;
        } else if (!std::strcmp(arg, "--shot")) {
            // Valid words the error itself. Each --shot adds to the list, so several can be asked
            // for in one run.
            if (!FrameShots::Valid(value, error)) return false;
            options.shots.push_back(value);
        } else if (!std::strcmp(arg, "--fail")) {
            if (!ParseFailures(value, options.failures)) {
                error = std::string("--fail: unknown call in ") + value;
                return false;
            }
        } else {
            error = std::string("unknown option: ") + arg;
            return false;
        }
        // Steps over the value, and the loop then steps over the option: in "--frames 5
        // --headless" i goes from 1 to 3.
        if (takesValue) ++i;
    }
    return true;
}

} // namespace Platform
