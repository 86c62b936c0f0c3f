#include "support/BossRunScript.h"

#include <algorithm>

#include "support/TestSupport.h"

namespace TestSupport {

namespace {

// The easy pad's stick rests at (130, 515); a drag of 100 pixels is full
// speed. The attack button is at (866, 515).
const int STICK_X = 130, STICK_Y = 515;
const char* const ATTACK = "866 515 1";
// Rounds of the fight between two walks back to the place below the middle.
const int ENGAGE_ROUNDS = 16;

bool Replace(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

std::string Point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

void Tap(std::string& script, int delay, const std::string& at)
{
    script += "+" + std::to_string(delay) + " touch " + at + "\n+2 release " + at + "\n";
}

// A press on the stick dragged (dx, dy) at full length, held for frames.
void Stride(std::string& script, int dx, int dy, int frames)
{
    const std::string half = Point(STICK_X + dx / 2, STICK_Y + dy / 2);
    const std::string full = Point(STICK_X + dx, STICK_Y + dy);
    script += "+1 touch " + Point(STICK_X, STICK_Y) + " 0\n+1 move " + half + " 0\n+1 move " + full + " 0\n+" +
              std::to_string(frames) + " release " + full + " 0\n";
}

// The stick held (dx, dy) at full length for frames, pressed afresh every
// 40 frames (a press that a fall interrupted ends with it).
void Hold(std::string& script, int dx, int dy, int frames)
{
    for (int left = frames; left > 0; left -= 40) Stride(script, dx, dy, std::min(left, 40));
}

// From anywhere in the Ball's arena (walls at 0 and 1024, 0 and 768; the
// hero walks 4 pixels a frame): left to the wall, down to the corner, right
// along the bottom to the middle (512), then up the path until the Ball
// stops him. Out of its bounce area he finds the Ball waiting in the middle.
void ReturnBelowTheMiddle(std::string& script)
{
    Hold(script, -100, 0, 260);
    Hold(script, 0, 100, 200);
    Hold(script, 100, 0, 124);
    Hold(script, 0, -100, 80);
}

} // namespace

std::string PinnedMapNode()
{
    const struct {
        const char* id;
        int spot;
    } places[] = {{"PostTutorial", 7}, {"Forest", 2},    {"Ruins", 0},     {"Hunt", 1},
                  {"BossOne", 4},      {"BossTwo", 3},   {"BossThree", 6}, {"BossFour", 5}};
    std::string map = "<node name=\"map\"><node name=\"locations\">";
    for (const auto& place : places)
        map += std::string("<node name=\"") + place.id + "\"><key name=\"position\" type=\"int\">" +
               std::to_string(place.spot) + "</key><key name=\"level_idx\" type=\"int\">0</key></node>";
    map += "</node></node>";
    return map;
}

bool MakeBossReadyProgress(std::string& progress)
{
    // What a player has when the map first offers the Ball (the first boss
    // place, a boss fight of level 5): he has reached level 5, where the
    // experience stops until the boss is beaten, and bought from the smith
    // what the boss requirements ask at that level (strength 26, defence
    // 22): the level-3 sword (strength 16, 14 of his own) and the helmet,
    // breastplate and boots of levels 3 to 5 (defence 26, about 3 of his
    // own). He kept the tutorial's sword and helmet; he has his five energy
    // points and 25 gems, enough for a few revives.
    const std::pair<const char*, const char*> edits[] = {
        {"<key name=\"complete\" type=\"bool\">false</key>", "<key name=\"complete\" type=\"bool\">true</key>"},
        {"<key name=\"oldhag\" type=\"bool\">false</key>", "<key name=\"oldhag\" type=\"bool\">true</key>"},
        {"<key name=\"notified\" type=\"int\">0</key>", "<key name=\"notified\" type=\"int\">100</key>"},
        {"<key name=\"4\" type=\"float\">1.0</key>", "<key name=\"4\" type=\"float\">5.0</key>"},
        {"<key name=\"3\" type=\"float\">5.0</key>", "<key name=\"3\" type=\"float\">25.0</key>"},
        {"<key name=\"0\" type=\"string\">Weapon_001 </key>",
         "<key name=\"0\" type=\"string\">Weapon_001 Weapon_002 Weapon_004 </key>"},
        {"<key name=\"1\" type=\"string\">ArmorHelmet_001 </key>",
         "<key name=\"1\" type=\"string\">ArmorHelmet_001 ArmorHelmet_002 ArmorHelmet_003 </key>"},
        {"<key name=\"2\" type=\"string\">ArmorBrestplate_001 </key>",
         "<key name=\"2\" type=\"string\">ArmorBrestplate_001 ArmorBrestplate_003 </key>"},
        {"<key name=\"3\" type=\"string\">ArmorBoots_001 </key>",
         "<key name=\"3\" type=\"string\">ArmorBoots_001 ArmorBoots_003 </key>"},
        {"<key name=\"weapon\" type=\"string\">Weapon_001</key>", "<key name=\"weapon\" type=\"string\">Weapon_004</key>"},
        {"<key name=\"0\" type=\"string\">ArmorHelmet_001</key>", "<key name=\"0\" type=\"string\">ArmorHelmet_003</key>"},
        {"<key name=\"1\" type=\"string\">ArmorBrestplate_001</key>",
         "<key name=\"1\" type=\"string\">ArmorBrestplate_003</key>"},
        {"<key name=\"2\" type=\"string\">ArmorBoots_001</key>", "<key name=\"2\" type=\"string\">ArmorBoots_003</key>"},
    };
    for (const auto& edit : edits)
        if (!Replace(progress, edit.first, edit.second)) return false;
    const std::string map = PinnedMapNode();
    return Replace(progress, "<node name=\"inventory\">", map + "<node name=\"inventory\">");
}

bool WriteBossReadyProgress(const std::string& saveDir)
{
    std::string progress = ReadFileText(SourceDir() + "/content/pak/data-premium/save/progress_defaults.xml");
    return MakeBossReadyProgress(progress) && MakeDirs(saveDir) &&
           WriteFileText(saveDir + "/save_progress.xml", progress);
}

void AppendBossRun(std::string& script, int rounds)
{
    // A fall opens the revive screen: its revive button, where the screen
    // traces it, pays gems and puts the hero back on his feet.
    script += "on \"revive button revive\" 10 touch @ 2\non \"revive button revive\" 12 release @ 2\n";
    // The village: the stick held right until the map opens over the exit.
    script += "after \"play enter village\" 5 touch 130 515 0\n+1 move 180 515 0\n+1 move 230 515 0\n"
              "after \"map enter\" 2 release 230 515 0\n";
    // The map: the OK of the notice that a boss fight is due (empty map when
    // it is not shown), the first boss's place, GO.
    Tap(script, 10, "511 370 1");
    Tap(script, 10, "563 375 1");
    Tap(script, 10, "928 385 1");
    // The arena: up the path into the fight's sensor; the intro takes the
    // controls away meanwhile.
    script += "after \"play enter level\" 10 touch 130 515 0\n+1 move 130 465 0\n+1 move 130 415 0\n"
              "after \"play boss Ball 0\" 0 release 130 415 0\n"
              "after \"play boss Ball 3\" 0 touch " + std::string(ATTACK) + "\n+2 release " + ATTACK + "\n";
    // The fight from below: the Ball comes to the hero (its hops end 120
    // short of him, in line with him along the longer axis) and its bites
    // knock him back down, so each round a short step up turns him towards
    // it and makes up for the knock, then three blows follow, the last two
    // chained into the strong one. Its leap can throw him anywhere, above
    // it too, and when he stands out of its bounce area it waits in the
    // middle; so after every few rounds he walks back to his place below
    // the middle, by the walls.
    for (int round = 0; round < rounds; ++round) {
        if (round > 0 && round % ENGAGE_ROUNDS == 0) ReturnBelowTheMiddle(script);
        Stride(script, 0, -100, 2);
        for (int blow = 0; blow < 3; ++blow) Tap(script, 2, ATTACK);
    }
}

} // namespace TestSupport
