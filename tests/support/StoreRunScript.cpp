#include "StoreRunScript.h"

namespace TestSupport {

namespace {

// The finger for the store's buttons (0 is the stick's, 1 the attack
// button's).
const char* const FINGER = " 2";

void After(std::string& script, const std::string& prefix, int frames, const std::string& event)
{
    script += "after \"" + prefix + "\" " + std::to_string(frames) + " " + event + "\n";
}

void Then(std::string& script, int frames, const std::string& event)
{
    script += "+" + std::to_string(frames) + " " + event + "\n";
}

// A tap where the trace line with that prefix says the button is.
void TapTraced(std::string& script, const std::string& prefix)
{
    After(script, prefix, 10, std::string("touch @") + FINGER);
    Then(script, 2, std::string("release @") + FINGER);
}

} // namespace

void AppendStoreRun(std::string& script, const std::string& tab, const std::string& item, int popup)
{
    // The stick, pushed full right from its centre (130, 515), walks the hero
    // from the spawn point along the path, under the herbalist and into the
    // smith's reach (760, 310); it lets go as soon as he talks.
    After(script, "play pad 1 stick", 5, "touch 130 515 0");
    Then(script, 1, "move 180 515 0");
    Then(script, 1, "move 230 515 0");
    After(script, "play citizen-talks Smith", 0, "release 230 515 0");
    // While the smith talks the attack button is his: it opens the store.
    Then(script, 10, "touch 866 515 1");
    Then(script, 2, "release 866 515 1");
    // The page traces its buttons whenever its cards change: the tab, then
    // the card's Buy and, once it shows, its Confirm.
    TapTraced(script, "store tab " + tab);
    TapTraced(script, "store cell " + item + " buy");
    TapTraced(script, "store cell " + item + " confirm");
    // Closing the bought popup equips the piece. The page, covered
    // meanwhile, traces its buttons again once the popup has gone.
    TapTraced(script, "popup " + std::to_string(popup) + " button");
    TapTraced(script, "store close");
}

} // namespace TestSupport
