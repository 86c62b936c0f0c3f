#include "support/BossRunScript.h"

#include "support/TestSupport.h"

namespace TestSupport {

namespace {

// The easy pad's stick rests at (130, 515); a drag of 100 pixels is full
// speed. The attack button is at (866, 515).
const int STICK_X = 130, STICK_Y = 515;
const char* const ATTACK = "866 515 1";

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
    const std::pair<const char*, const char*> edits[] = {
        {"<key name=\"complete\" type=\"bool\">false</key>", "<key name=\"complete\" type=\"bool\">true</key>"},
        {"<key name=\"oldhag\" type=\"bool\">false</key>", "<key name=\"oldhag\" type=\"bool\">true</key>"},
        {"<key name=\"notified\" type=\"int\">0</key>", "<key name=\"notified\" type=\"int\">100</key>"},
        // The level cap, 20; 50 gems.
        {"<key name=\"4\" type=\"float\">1.0</key>", "<key name=\"4\" type=\"float\">20.0</key>"},
        {"<key name=\"3\" type=\"float\">5.0</key>", "<key name=\"3\" type=\"float\">50.0</key>"},
        // Owned and worn: the level-3 sword, helmet and the level-5
        // breastplate, the level-2 boots.
        {"<key name=\"0\" type=\"string\">Weapon_001 </key>", "<key name=\"0\" type=\"string\">Weapon_001 Weapon_003 </key>"},
        {"<key name=\"1\" type=\"string\">ArmorHelmet_001 </key>",
         "<key name=\"1\" type=\"string\">ArmorHelmet_001 ArmorHelmet_003 </key>"},
        {"<key name=\"2\" type=\"string\">ArmorBrestplate_001 </key>",
         "<key name=\"2\" type=\"string\">ArmorBrestplate_001 ArmorBrestplate_003 </key>"},
        {"<key name=\"3\" type=\"string\">ArmorBoots_001 </key>",
         "<key name=\"3\" type=\"string\">ArmorBoots_001 ArmorBoots_002 </key>"},
        {"<key name=\"weapon\" type=\"string\">Weapon_001</key>", "<key name=\"weapon\" type=\"string\">Weapon_003</key>"},
        {"<key name=\"0\" type=\"string\">ArmorHelmet_001</key>", "<key name=\"0\" type=\"string\">ArmorHelmet_003</key>"},
        {"<key name=\"1\" type=\"string\">ArmorBrestplate_001</key>",
         "<key name=\"1\" type=\"string\">ArmorBrestplate_003</key>"},
        {"<key name=\"2\" type=\"string\">ArmorBoots_001</key>", "<key name=\"2\" type=\"string\">ArmorBoots_002</key>"},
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
    const int steps[4][2] = {{0, -100}, {-100, 0}, {0, 100}, {100, 0}};
    for (int round = 0; round < rounds; ++round) {
        for (const auto& step : steps) {
            Stride(script, step[0], step[1], 3);
            for (int blow = 0; blow < 3; ++blow) Tap(script, 2, ATTACK);
        }
        // Right of the pad's half, inside the revive button.
        Tap(script, 1, "515 411 1");
    }
}

} // namespace TestSupport
