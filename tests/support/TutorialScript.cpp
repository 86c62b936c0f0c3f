#include "TutorialScript.h"

#include <algorithm>
#include <cmath>

namespace TestSupport {

namespace {

const int STICK_X = 130, STICK_Y = 515;

std::string At(int x, int y, int finger)
{
    return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(finger);
}

} // namespace

void Timeline::Add(int frame, const std::string& event, int order)
{
    m_lines.push_back({frame, order, m_lines.size(), event});
}

void Timeline::Walk(int frame, double dx, double dy, int frames)
{
    const double length = std::hypot(dx, dy);
    const int x = STICK_X + static_cast<int>(100.0 * dx / length);
    const int y = STICK_Y + static_cast<int>(100.0 * dy / length);
    Add(frame, "touch " + At(STICK_X, STICK_Y, 0));
    Add(frame + 1, "move " + At((STICK_X + x) / 2, (STICK_Y + y) / 2, 0));
    Add(frame + 2, "move " + At(x, y, 0));
    Add(frame + std::max(frames, 3), "release " + At(x, y, 0));
}

void Timeline::Tap(int frame, int x, int y, int finger)
{
    Add(frame, "touch " + At(x, y, finger), 1);
    Add(frame + 2, "release " + At(x, y, finger), 1);
}

int Timeline::End() const
{
    int end = 0;
    for (const Line& line : m_lines) end = std::max(end, line.frame + 1);
    return end;
}

void RunScript::After(const std::string& prefix, int frames, const std::string& event)
{
    m_text += "after \"" + prefix + "\" " + std::to_string(frames) + " " + event + "\n";
}

void RunScript::On(const std::string& prefix, int frames, const std::string& event)
{
    m_text += "on \"" + prefix + "\" " + std::to_string(frames) + " " + event + "\n";
}

void RunScript::Then(int frames, const std::string& event)
{
    m_text += "+" + std::to_string(frames) + " " + event + "\n";
}

void RunScript::After(const std::string& prefix, int delay, const Timeline& timeline)
{
    std::vector<Timeline::Line> lines = timeline.m_lines;
    std::sort(lines.begin(), lines.end(), [](const Timeline::Line& a, const Timeline::Line& b) {
        if (a.frame != b.frame) return a.frame < b.frame;
        return a.order != b.order ? a.order < b.order : a.added < b.added;
    });
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 0) After(prefix, delay + lines[i].frame, lines[i].event);
        else Then(lines[i].frame - lines[i - 1].frame, lines[i].event);
    }
}

void RunScript::TapAfter(const std::string& prefix, int delay, int x, int y)
{
    After(prefix, delay, "touch " + At(x, y, 1));
    Then(2, "release " + At(x, y, 1));
}

void CollectStars(RunScript& script)
{
    // Each trace line of a star at rest turns the hero towards it for a
    // moment; the lines come every half second, so he homes in on it
    // wherever it landed, and the star flies to him once he is close.
    const std::string stick = std::to_string(STICK_X) + " " + std::to_string(STICK_Y) + " 0";
    script.On("play loot xp", 0, "touch " + stick);
    script.On("play loot xp", 2, "move @ 0");
    script.On("play loot xp", 18, "release @ 0");
}

namespace TutorialScript {

namespace {

// The walk from the spawn point (177, 388) to the snots' spawn areas (about
// 700, 620 and 820, 560), around the townsfolk and the statue that stand
// solid while the tutorial holds them: up and right past the herbalist,
// right below the captain and the smith, then down beside the statue.
// Then the fight: the hero walks away and back, left and right in turn; the
// snots follow at his heels, so a turn on the spot and three swings meet
// them. Ten cycles leave time for both kills (they come in four or so) and end
// soon after, so the walks to the loot have the stick to themselves.
Timeline Fight()
{
    Timeline fight;
    fight.Walk(0, 1, -0.3, 40);
    fight.Walk(42, 1, 0, 75);
    fight.Walk(119, 0, 1, 65);
    for (int cycle = 0, frame = 190; cycle < 10; ++cycle, frame += 44) {
        const int dx = cycle % 2 == 0 ? 1 : -1;
        fight.Walk(frame, dx, 0, 20);
        fight.Walk(frame + 22, -dx, 0, 2);
        for (int swing = 25; swing < 40; swing += 6) fight.Tap(frame + swing, HIT_X, HIT_Y);
    }
    return fight;
}

// A tap with the second finger at the last two numbers of the trace line
// starting with prefix, `delay` frames after it.
void TapTraced(RunScript& script, const std::string& prefix, int delay)
{
    script.After(prefix, delay, "touch @ 1");
    script.Then(2, "release @ 1");
}

} // namespace

void Append(RunScript& script, bool homeFromFirstAdventure, const std::function<void(RunScript&)>& loot)
{
    if (!loot) CollectStars(script);
    // The level-up screen, whenever the hero's experience opens it, is
    // closed by its back button.
    script.On("levelup button back", 10, "touch @ 2");
    script.On("levelup button back", 12, "release @ 2");
    // Intro: the narrator's Continue. PlayerFocus ends by itself.
    script.TapAfter("tutorial continue 0", 5, CONTINUE_X, CONTINUE_Y);
    // Controls: any touch, away from every button.
    script.TapAfter("tutorial enter 2", 10, 512, 200);
    // Attack, then the loot of the fallen snots, whose experience levels the
    // hero up.
    script.After("tutorial enter 3", 5, Fight());
    if (loot) loot(script);
    // LevelUp: the narrator's Continue once the level-up screen has closed.
    // Interaction: its Continue.
    script.TapAfter("tutorial continue 4", 5, CONTINUE_X, CONTINUE_Y);
    script.TapAfter("tutorial continue 5", 5, INTERACTION_CONTINUE_X, INTERACTION_CONTINUE_Y);
    // Visit and VisitCaptain: the walk where the step's arrow leads, to the
    // smith and to the captain; VillageExit: the walk into the village's
    // exit. The steps trace the stick's point that way every half second.
    const std::string stick = std::to_string(STICK_X) + " " + std::to_string(STICK_Y) + " 0";
    for (const char* lead : {"tutorial arrow stick", "tutorial leave stick"}) {
        script.On(lead, 0, "touch " + stick);
        script.On(lead, 2, "move @ 0");
        script.On(lead, 18, "release @ 0");
    }
    // Once the smith talks, the attack button (now his) opens his store.
    script.TapAfter("play citizen-talks Smith", 10, HIT_X, HIT_Y);
    // BuySword: the focused weapon's Buy, which turns it into Confirm, then
    // Confirm where Buy was, then Equip in the popup that reports the
    // purchase.
    TapTraced(script, "tutorial buy", 20);
    TapTraced(script, "tutorial confirm", 30);
    TapTraced(script, "popup 27 button", 15);
    // BuyHelmet: the helmets' tab once the popup has gone, then the focused
    // helmet's Buy, Confirm and Equip.
    TapTraced(script, "tutorial tab", 35);
    TapTraced(script, "tutorial buy", 20);
    TapTraced(script, "tutorial confirm", 30);
    TapTraced(script, "popup 27 button", 15);
    // ShopExit: the close button the arrow points at.
    TapTraced(script, "tutorial close", 15);
    // CaptainMsg: its Continue. VisitCaptain: the walk to the captain, whose
    // quests screen the attack button opens; QuestExit: the back key closes
    // it.
    TapTraced(script, "tutorial continue 10", 5);
    script.TapAfter("play citizen-talks Captain", 10, HIT_X, HIT_Y);
    script.After("game screen 11", 40, "key back");
    // Adventure: its Continue. VillageExit: the walk into the exit; then
    // the world map's GO.
    TapTraced(script, "tutorial continue 13", 5);
    script.After("map button go", 15, "touch @ 2");
    script.Then(2, "release @ 2");
    // The first adventure loads with the tutorial done; the HUD's way home
    // and the prompt's Yes bring the hero back to the village.
    if (!homeFromFirstAdventure) return;
    TapTraced(script, "play hud village", 30);
    TapTraced(script, "return open yes", 15);
}

} // namespace TutorialScript
} // namespace TestSupport
