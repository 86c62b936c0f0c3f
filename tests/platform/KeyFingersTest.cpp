// Keys as fingers on the pad: what touches each key sequence makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/KeyFingers.h"

namespace {

using Platform::KeyFingers;

// Writes events as "kind x y id" joined by commas, so a whole sequence compares as one string; no
// events give an empty string. A code that is neither touch nor move reads as "release", and the
// domain is left out, so the table test checks it separately.
std::string Describe(const std::vector<Platform::Event>& events)
{
    std::string text;
    for (const Platform::Event& e : events) {
        const char* kind = e.code == Platform::SCREEN_TOUCH ? "touch" : e.code == Platform::SCREEN_MOVE ? "move" : "release";
        text += std::string(text.empty() ? "" : ", ") + kind + " " + std::to_string(e.x) + " " + std::to_string(e.y) +
                " " + std::to_string(e.touchId);
    }
    return text;
}

struct Press {
    KeyFingers::Key key;
    bool down;
};

// Finger 1 is the stick, resting at 130 515 and pushed 100 pixels out; finger 2 is the attack
// button at 866 515. The first direction key touches the rest point and then moves. A diagonal
// keeps the same reach: 100 * 0.7071 is about 71, giving 201 586. Opposite keys cancel out to the
// rest point without lifting the finger.
TEST(KeyFingers, KeysHoldTheStickAndTheAttackButtonAsTwoFingers)
{
    const KeyFingers::Key L = KeyFingers::KEY_LEFT, R = KeyFingers::KEY_RIGHT, U = KeyFingers::KEY_UP,
                          D = KeyFingers::KEY_DOWN, A = KeyFingers::KEY_ATTACK;
    const struct {
        const char* what;
        std::vector<Press> presses;
        const char* touches;
    } cases[] = {
        {"a push right and back", {{R, true}, {R, false}}, "touch 130 515 1, move 230 515 1, release 230 515 1"},
        {"a turn to a diagonal and back",
         {{D, true}, {R, true}, {D, false}, {R, false}},
         "touch 130 515 1, move 130 615 1, move 201 586 1, move 230 515 1, release 230 515 1"},
        {"opposite keys rest the stick, still held",
         {{L, true}, {R, true}, {L, false}, {R, false}},
         "touch 130 515 1, move 30 515 1, move 130 515 1, move 230 515 1, release 230 515 1"},
        {"a strike while walking up",
         {{U, true}, {A, true}, {A, false}, {U, false}},
         "touch 130 515 1, move 130 415 1, touch 866 515 2, release 866 515 2, release 130 415 1"},
        {"repeats of a held key make nothing",
         {{A, true}, {A, true}, {U, true}, {U, true}, {A, false}, {A, false}},
         "touch 866 515 2, touch 130 515 1, move 130 415 1, release 866 515 2"},
        {"a release without its press makes nothing", {{U, false}, {A, false}}, ""},
    };
    for (const auto& c : cases) {
        // A new object for each row, so keys left held by one row, such as up in the repeats row,
        // do not reach the next.
        KeyFingers fingers;
        std::vector<Platform::Event> events;
        for (const Press& p : c.presses) fingers.OnKey(p.key, p.down, events);
        EXPECT_EQ(Describe(events), c.touches) << c.what;
        for (const Platform::Event& e : events) EXPECT_EQ(e.domain, Platform::DOMAIN_SCREEN) << c.what;
    }
}

// A window that loses the keyboard gets no releases of the keys held: both
// fingers are lifted, and the keys press afresh afterwards.
TEST(KeyFingers, LosingTheKeyboardLiftsEveryFinger)
{
    KeyFingers fingers;
    std::vector<Platform::Event> events;
    fingers.OnKey(KeyFingers::KEY_LEFT, true, events);
    fingers.OnKey(KeyFingers::KEY_ATTACK, true, events);
    events.clear();
    fingers.ReleaseAll(events);
    EXPECT_EQ(Describe(events), "release 30 515 1, release 866 515 2");
    events.clear();
    // The first call also forgot the held keys, so a second has nothing to lift.
    fingers.ReleaseAll(events);
    EXPECT_TRUE(events.empty());
    // Had the attack key still counted as held, this press would be taken for a repeat and make no
    // touch.
    fingers.OnKey(KeyFingers::KEY_ATTACK, true, events);
    EXPECT_EQ(Describe(events), "touch 866 515 2");
}

TEST(KeyFingers, SpotsFollowTheWindowSize)
{
    KeyFingers fingers;
    // Twice 1024 by 600 in both directions, so the spots and the reach double: 130 515 becomes 260
    // 1030, and the push goes 200 pixels instead of 100.
    fingers.SetWindowSize(2048, 1200);
    std::vector<Platform::Event> events;
    fingers.OnKey(KeyFingers::KEY_RIGHT, true, events);
    fingers.OnKey(KeyFingers::KEY_ATTACK, true, events);
    EXPECT_EQ(Describe(events), "touch 260 1030 1, move 460 1030 1, touch 1732 1030 2");
    fingers.SetWindowSize(0, -5); // no size: the last one stays
    events.clear();
    fingers.OnKey(KeyFingers::KEY_ATTACK, false, events);
    EXPECT_EQ(Describe(events), "release 1732 1030 2");
}

} // namespace
