#pragma once
// What the heads-up display needs from services that live elsewhere: the
// analytics log, the store screen, the offer wall and the daily quests. The
// game joins these hooks at start-up (GameServices::Join); an empty hook is
// skipped (or reads as no time left and no award).
#include <string>

namespace Skirmer {
namespace Ui {

struct HudServices {
    // An analytics event; key and value are empty for an event without a
    // parameter.
    static void (*logEvent)(const std::string& name, const std::string& key, const std::string& value);
    // Prepares the store screen before the display asks for it: the kind of
    // goods it opens on and whether the opening counts as a visit.
    static void (*prepareStore)(int kind, bool visit);
    // Shows the offer wall, when the build has one.
    static void (*showOfferWall)();
    // The time left until the next daily quests, "hh:mm:ss".
    static std::string (*timeToNextDailyQuests)();
    // Whether the award for finishing every daily quest is completed.
    static bool (*allDailyQuestsDone)();

    // Puts every hook back to empty.
    static void Reset();
};

} // namespace Ui
} // namespace Skirmer
