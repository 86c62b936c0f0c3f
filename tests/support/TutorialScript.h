#pragma once
// Script lines for runs of the real program (the language is described in
// src/platform/PlatformScript.h), keyed to trace lines and to each other
// rather than to frame numbers, and the tutorial's own lines: a fresh save's
// run appends them to play the tutorial step by step.
#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

// Events at frames counted from a start, written out in frame order.
class Timeline {
public:
    // Lines of one frame keep the order of their order key (lower first),
    // then the order they were added in.
    void Add(int frame, const std::string& event, int order = 0);
    // A finger (0) on the easy pad's stick at (130, 515) pushed 100 pixels
    // towards (dx, dy) at `frame`, full speed that way, and lifted `frames`
    // later.
    void Walk(int frame, double dx, double dy, int frames);
    // Another finger taps (x, y) at `frame` and lifts two frames later.
    void Tap(int frame, int x, int y, int finger = 1);
    // The frame after the last event.
    int End() const;

private:
    friend class RunScript;
    struct Line {
        int frame;
        int order;
        size_t added;
        std::string event;
    };
    std::vector<Line> m_lines;
};

class RunScript {
public:
    // `frames` frames after the next trace line starting with prefix (after
    // the one the previous such line matched).
    void After(const std::string& prefix, int frames, const std::string& event);
    // `frames` frames after the line above was posted.
    void Then(int frames, const std::string& event);
    // The timeline's events, its frame 0 `delay` frames after the trace line.
    void After(const std::string& prefix, int delay, const Timeline& timeline);
    // A tap at (x, y) `delay` frames after the trace line.
    void TapAfter(const std::string& prefix, int delay, int x, int y);
    // `frames` frames after every trace line starting with prefix, whenever
    // it comes (a screen that may open in the middle of a fight).
    void On(const std::string& prefix, int frames, const std::string& event);
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// Walks the hero to every experience star the game traces lying at rest
// ("play loot xp ... stick X Y"), whenever it comes: lines that answer every
// such trace line for the whole run.
void CollectStars(RunScript& script);

namespace TutorialScript {

// Where the narrator's Continue button and the pad's attack button sit on a
// 1024 x 600 display (the run checks them against its trace).
const int CONTINUE_X = 837, CONTINUE_Y = 539;
const int HIT_X = 866, HIT_Y = 515;
const int INTERACTION_CONTINUE_X = 810, INTERACTION_CONTINUE_Y = 537;

// Appends the lines that play the whole tutorial on a fresh save, each
// step's lines keyed to its "tutorial enter <id>" trace line or to the trace
// line of what it waits for, taps at the centres the game traced: the
// narrator's Continue, the touch that ends the controls, the walk to the
// first snots and the fight (long enough for both to fall), the walks to
// their experience stars (CollectStars), which level the hero up, the level-up screen's back button
// where the screen traces it, the two Continues after it, the walk to the
// smith, whose store opens; there the sword's Buy, its Confirm and the Equip
// of the popup that reports it, the helmets' tab, the helmet's Buy, Confirm
// and Equip, and the close button; the narrator's Continue, the walk to the captain, whose
// quests screen the back key closes, the last Continue, and the walk the way
// the last step traces towards the village's exit, into it. The world map's GO then ends the tutorial and loads
// the first adventure, and the HUD's way home with the prompt's Yes brings
// the hero back to the village ("play enter village"), where a caller goes
// on. A run that stops short of a step leaves its lines waiting, so give the
// program a frame limit.
//
// Without homeFromFirstAdventure the lines end with the world map's GO: the
// caller plays the first adventure.
//
// With loot, the stars are left to it: in place of CollectStars, loot adds
// its lines right after the fight's, keyed after them, and must bring the
// stars in itself (the level-up the later lines wait for).
void Append(RunScript& script, bool homeFromFirstAdventure = true,
            const std::function<void(RunScript&)>& loot = nullptr);

} // namespace TutorialScript
} // namespace TestSupport
