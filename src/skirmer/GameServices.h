#pragma once
// The one place where the game's modules are joined to each other. The
// world, the logic, the HUD and the screens reach services that live in
// other modules above their own through the interfaces Services holds.
// Until joined an interface gives its own answers (Services.h says which are
// "nothing there"), so a module can be tested alone. At start-up, right
// after the singletons are made, Join installs the game's implementation of
// every interface. The seam table lists them all, so a seam that the join
// misses shows up in Unjoined (and in the start-up trace) instead of
// silently doing nothing in the running game.
//
// Main thread, once, before the first state runs.
#include <string>
#include <vector>

namespace Skirmer {

struct GameServices {
    struct Seam {
        std::string name;
        bool joined;
    };

    // Joins every seam to the game's own subsystems.
    static void Join();
    // Every seam with its state.
    static std::vector<Seam> Seams();
    // The names of the seams that are not joined.
    static std::vector<std::string> Unjoined();
    // One trace line: "seams joined N unjoined NAMES|none".
    static std::string Summary();
};

} // namespace Skirmer
