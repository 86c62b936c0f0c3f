/*
 * Runs the real game as a child process, without a window, and hands its trace back to the tests.
 * Steps builds the input script line by line; StartGame writes it into the run's folder and
 * launches the program; RunGame and RunScriptedUntil wait for the end and read the trace, in which
 * Find and FindExact look up lines. The save helpers prepare or inspect the files under the
 * folder's "saves", so those that prepare one belong before the start. The local hour and the seed
 * are shared by all runs and read at launch, so they too must be set first.
 */
#include "GameRun.h"
#include "skirmer/io/SaveSeal.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "GameStorage.h"
#include "skirmer/common/CipherKeys.h"
#include "support/BossRunScript.h"
#include "support/TestSupport.h"

namespace PlayThrough {

namespace {
// The local hour of the runs started next.
int s_localHour = 14;
// Passed to each game at launch, so that runs of one script roll alike until SetRunSeed changes
// it.
int s_runSeed = 7;
} // namespace

// Starts a new chain hung on a trace line and ends any Whenever, so the Then calls that follow
// write steps relative to the one before.
Steps& Steps::After(const std::string& prefix, int frames, const std::string& event)
{
    m_whenever.clear();
    m_text += "after \"" + prefix + "\" " + std::to_string(frames) + " " + event + "\n";
    return *this;
}

// Has two forms. In a plain chain it writes "+frames", counted from the previous step. After
// Whenever it writes a full "on" line, counted from the trace line itself, so the delays are
// summed: Whenever(p).Then(5, a).Then(3, b) puts a at 5 and b at 8.
Steps& Steps::Then(int frames, const std::string& event)
{
    if (!m_whenever.empty()) {
        m_at += frames;
        return On(m_whenever, m_at, event);
    }
    m_text += "+" + std::to_string(frames) + " " + event + "\n";
    return *this;
}

// Leaves the state of Whenever alone, so Then can use it for its own lines.
Steps& Steps::On(const std::string& prefix, int frames, const std::string& event)
{
    m_text += "on \"" + prefix + "\" " + std::to_string(frames) + " " + event + "\n";
    return *this;
}

// Writes nothing yet; it only sets the prefix and the zero point for the Then calls that follow,
// until After ends it.
Steps& Steps::Whenever(const std::string& prefix)
{
    m_whenever = prefix;
    m_at = 0;
    return *this;
}

// The finger is down for two frames, so a tap takes frames + 2 in all. Giving it another finger
// than the stick's 0 lets both be down at once.
Steps& Steps::Tap(int frames, int x, int y, int finger)
{
    const std::string at = std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(finger);
    return Then(frames, "touch " + at).Then(2, "release " + at);
}

// Writes "@" where other steps give x and y, so the script itself fixes no position.
Steps& Steps::TapTraced(const std::string& prefix, int frames)
{
    return After(prefix, frames, "touch @ 2").Then(2, "release @ 2");
}

// Pushes the stick from its middle in two moves, half way and then all the way: with dx 100 it
// goes from 130 to 180 to 230. Multiplying before halving means that an odd distance is rounded
// only at the half-way point.
Steps& Steps::Stick(int frames, int dx, int dy, int hold)
{
    const int x = 130, y = 515;
    const auto at = [&](int part) {
        return std::to_string(x + dx * part / 2) + " " + std::to_string(y + dy * part / 2) + " 0";
    };
    return Then(frames, "touch " + at(0)).Then(1, "move " + at(1)).Then(1, "move " + at(2)).Then(hold, "release " + at(2));
}

// Both delays count from the trace line, so the touch at 10 and the release at 12 are two frames
// apart. A chain begun by Whenever keeps its prefix and its sum.
Steps& Steps::CloseLevelUps()
{
    return On("level-up open back", 10, "touch @ 2").On("level-up open back", 12, "release @ 2");
}

// All three delays count from the same trace line, so hold must be greater than 1 for the release
// to come after the move.
Steps& Steps::FollowHuntLines(int hold)
{
    On("play hunt stick", 0, "touch 130 515 0").On("play hunt stick", 1, "move @ 0");
    return On("play hunt stick", hold, "release @ 0");
}

// Pushes the stick right and leaves the finger down, since the walk has no fixed length; the trace
// line for the exit lets it go. The button on the map is then tapped with finger 2.
Steps& Steps::OutOfTheVillage(const std::string& start, int frames)
{
    After(start, frames, "touch 130 515 0").Then(1, "move 180 515 0").Then(1, "move 230 515 0");
    After("play exit-reached", 0, "release 230 515 0");
    return After("map button go", 10, "touch 928 385 2").Then(2, "release 928 385 2");
}

// The last push is timed instead of waiting for a line: touch at 10, moves at 11 and 12, release
// 30 frames later at 42.
Steps& Steps::IntoTheFirstLevel()
{
    CloseLevelUps().OutOfTheVillage();
    After("play enter level", 10, "touch 130 515 0").Then(1, "move 180 515 0").Then(1, "move 230 515 0");
    return Then(30, "release 230 515 0");
}

// Holds the stick until the trace says that the Captain talks, and only then lets go and presses
// the button.
Steps& Steps::ToTheCaptain()
{
    After("play hud button pause", 40, "touch 130 515 0").Then(1, "move 170 485 0").Then(1, "move 210 455 0");
    After("play citizen-talks Captain", 0, "release 210 455 0");
    return Tap(10, 866, 515, 1);
}

// Writes whole rounds only: 100 frames give two and drop the last 20, and fewer than 40 give none.
// A flick takes 2 + 1 + 4 = 7 frames and eight taps of four frames take 32, so a round fills 39 of
// the 40 it is counted as.
Steps& Steps::Fight(int frames)
{
    // Each blow lunges the hero the way he faces. A flick of the stick turns
    // him about every 40 frames, left and right in turn, so he holds the
    // middle and strikes both ways; the monsters come to him.
    for (int frame = 0, turn = 0; frame + 40 <= frames; frame += 40, ++turn) {
        // Even turns go to 70 and odd ones to 190, each 60 from the middle at 130.
        const std::string to = std::to_string(turn % 2 == 1 ? 190 : 70) + " 515 0";
        Then(2, "touch 130 515 0").Then(1, "move " + to).Then(4, "release " + to);
        for (int blow = 0; blow < 8; ++blow) Tap(2, 866, 515, 1);
    }
    return *this;
}

::testing::AssertionResult EndedItself(const RunResult& run)
{
    // Judges only whether the run stalled, and shows the stall text as the failure. The exit
    // status is left to the caller.
    if (run.stall.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << run.stall;
}

// Returns the child's process id, or -1 when the script cannot be written. Script, trace, saves
// and pictures all lie in dir, so games running at the same time need a folder each. Whoever calls
// this has to wait for the process.
pid_t StartGame(const std::string& dir, const std::string& scriptText, int frameLimit,
                const std::vector<Shot>& shots, const std::string& name)
{
    const std::string scriptPath = dir + "/script.txt";
    const std::string tracePath = dir + "/trace.txt";
    if (!TestSupport::WriteFileText(scriptPath, scriptText)) return -1;
    // The trace of an earlier run in the same folder must not be read as
    // this one's.
    std::remove(tracePath.c_str());
    // Every frame steps the game by 25 ms, however long it took to draw.
    std::vector<std::string> args = {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frame-ms", "25",
                                     "--script", scriptPath, "--trace", tracePath,
                                     "--save-dir", dir + "/saves", "--seed", std::to_string(s_runSeed)};
    for (const Shot& shot : shots) {
        args.push_back("--shot");
        args.push_back(dir + "/" + shot.name + ".ppm," + std::to_string(shot.delay) + "," + shot.trigger);
    }
    // The child's environment: ours, with the local clock at the afternoon.
    TestSupport::ProgramLaunch launch;
    launch.args = args;
    launch.env = {"TZ=" + ZoneAtHour(s_localHour)};
    // A limit of zero or less means the usual one, which is how the Scripted calls ask for it.
    launch.stallFrames = frameLimit > 0 ? frameLimit : TestSupport::STALL_FRAMES;
    launch.name = name;
    return TestSupport::StartProgram(launch);
}

namespace {

// Reads the trace once the game has ended, so no line is still to come. Any end other than a
// normal exit gives -1 and cannot be taken for an exit code of 0.
RunResult Ended(const std::string& dir, const TestSupport::ProgramEnd& end)
{
    RunResult result;
    result.status = end.how == TestSupport::ProgramEnd::EXITED ? end.code : -1;
    result.trace = TestSupport::ReadFileLines(dir + "/trace.txt");
    result.stall = end.stall;
    return result;
}

} // namespace

RunResult RunGame(const std::string& dir, const std::string& scriptText, int frameLimit,
                  const std::vector<Shot>& shots, const std::string& name)
{
    const pid_t pid = StartGame(dir, scriptText, frameLimit, shots, name);
    if (pid <= 0) return RunResult();
    const TestSupport::ProgramEnd end = TestSupport::WaitProgram(pid);
    if (end.how == TestSupport::ProgramEnd::NOT_STARTED) return RunResult();
    return Ended(dir, end);
}

// Only starts the game, so that the test can act while it runs; the waiting is up to the caller.
pid_t StartScripted(const std::string& dir, const std::string& scriptText, const std::vector<Shot>& shots)
{
    return StartGame(dir, scriptText, 0, shots);
}

RunResult RunScripted(const std::string& dir, const std::string& scriptText, const std::vector<Shot>& shots)
{
    return RunGame(dir, scriptText, 0, shots);
}

// Plays until a given trace line and some lines after it have appeared, then asks the game to end.
// If the line does not come, the run goes on until the game ends or the stall limit is met.
RunResult RunScriptedUntil(const std::string& dir, const std::string& scriptText, const std::vector<Shot>& shots,
                           const std::string& stopPrefix, int linesAfter, int frameLimit,
                           const std::string& name)
{
    const pid_t pid = StartGame(dir, scriptText, frameLimit, shots, name);
    if (pid <= 0) return RunResult();
    const std::string tracePath = dir + "/trace.txt";
    bool stopped = false;
    const TestSupport::ProgramEnd end = TestSupport::WaitProgram(
        pid, 0,
        [&] {
            // The check is called again while the game shuts down, and the signal is to be sent
            // once.
            if (stopped) return;
            const Lines soFar = TestSupport::ReadFileLines(tracePath);
            const int at = Find(soFar, stopPrefix);
            if (at >= 0 && static_cast<int>(soFar.size()) > at + linesAfter) {
                kill(pid, SIGTERM);
                stopped = true;
            }
        },
        200);
    return Ended(dir, end);
}

namespace {

// Where the node named `name` opens: just after its opening tag; npos when
// it is missing.
size_t NodeBody(const std::string& document, const std::string& name)
{
    const std::string tag = "<node name=\"" + name + "\">";
    const size_t at = document.find(tag);
    return at == std::string::npos ? at : at + tag.size();
}

// The end of the opening tag of `key` among the keys `node` holds before
// its first child node; npos when the node or the key is missing.
size_t KeyTagEnd(const std::string& document, const std::string& node, const std::string& key)
{
    const size_t body = NodeBody(document, node);
    if (body == std::string::npos) return body;
    // Its own keys come before its first child and before its end.
    const size_t end = std::min(document.find("<node", body), document.find("</node>", body));
    // The closing quote is part of the search, so a key whose name merely begins the same does not
    // match.
    const size_t at = document.find("<key name=\"" + key + "\"", body);
    // A key found beyond the end belongs to a child or to a later node. A missing child gives
    // npos, the largest value, so the minimum above then falls on the closing tag.
    if (at == std::string::npos || at > end) return std::string::npos;
    return document.find('>', at);
}

} // namespace

// Changes a key that exists and adds none: when the node or key is missing it returns false and
// leaves the document as it was. The value goes in as it is, so it must already be fit for XML.
bool SetSavedKey(std::string& document, const std::string& node, const std::string& key, const std::string& value)
{
    const size_t open = KeyTagEnd(document, node, key);
    if (open == std::string::npos) return false;
    // An empty key may be written as one tag ("<key ... />").
    if (document[open - 1] == '/') {
        // Turns the two characters "/>" into ">", the value and a closing tag.
        document.replace(open - 1, 2, ">" + value + "</key>");
        return true;
    }
    const size_t close = document.find('<', open);
    if (close == std::string::npos) return false;
    document.replace(open + 1, close - open - 1, value);
    return true;
}

// A missing key, a key written as one tag and an empty value all give an empty string, so the
// caller cannot tell them apart.
std::string GetSavedKey(const std::string& document, const std::string& node, const std::string& key)
{
    const size_t open = KeyTagEnd(document, node, key);
    if (open == std::string::npos || document[open - 1] == '/') return std::string();
    const size_t close = document.find('<', open);
    return close == std::string::npos ? std::string() : document.substr(open + 1, close - open - 1);
}

// Swaps the first node of that name, tags and content together, so the replacement must be a
// complete node. If there is none, the replacement is put in front of the node named by before;
// without that one either, nothing changes and it returns false.
bool ReplaceSavedNode(std::string& document, const std::string& node, const std::string& replacement,
                      const std::string& before)
{
    const std::string tag = "<node name=\"" + node + "\">";
    const size_t start = document.find(tag);
    if (start == std::string::npos) {
        const size_t at = document.find("<node name=\"" + before + "\">");
        if (at == std::string::npos) return false;
        document.insert(at, replacement);
        return true;
    }
    // Its end: the "</node>" that closes it, counting the nodes inside.
    int depth = 0;
    // Starts on the node's own opening tag, so the first pass makes the depth 1. With one child it
    // runs 1, 2, 1, 0, and the tag that brings it to 0 is the node's own.
    size_t at = start;
    while (true) {
        const size_t open = document.find("<node", at);
        const size_t close = document.find("</node>", at);
        if (close == std::string::npos) return false;
        if (open != std::string::npos && open < close) {
            // A node written as one tag ("<node name=... />") holds nothing.
            const size_t tagEnd = document.find('>', open);
            if (tagEnd != std::string::npos && document[tagEnd - 1] != '/') ++depth;
            at = open + 5;
        } else {
            // Steps over the seven characters of "</node>", so that the replacement below takes
            // the closing tag along.
            at = close + 7;
            if (--depth == 0) break;
        }
    }
    document.replace(start, at - start, replacement);
    return true;
}

// The text comes back with its seal still at the end; WriteSave takes that off again.
std::string ReadSave(const std::string& dir, const std::string& name)
{
    return SkirmerTest::Decipher(TestSupport::ReadFileText(dir + "/saves/save_" + name + ".xml"),
                                 Skirmer::CipherKeys::SAVE_KEY);
}

// Builds a save from the finished tutorial, with the fixed map and the given perks. The extra text
// goes in beside the tutorial node, so it must be whole nodes. The file is edited as plain text
// and written back only when every edit worked; after a failed edit the unedited one stays on
// disk.
bool WritePlayedProgress(const std::string& dir, const std::string& perks, const std::string& extra)
{
    const std::string saveDir = dir + "/saves";
    if (!TestSupport::WriteTutorialDoneProgress(saveDir)) return false;
    const std::string file = saveDir + "/save_progress.xml";
    std::string progress = TestSupport::ReadFileText(file);
    if (!ReplaceSavedNode(progress, "map", TestSupport::PinnedMapNode(), "inventory")) return false;
    if (!SetSavedKey(progress, "perks", "owned", perks)) return false;
    const size_t at = progress.find("<node name=\"tutorial\">");
    if (at == std::string::npos) return false;
    progress.insert(at, extra);
    return TestSupport::WriteFileText(file, progress);
}

// Takes the folder of the saves itself, where WritePlayedProgress takes the run's folder and adds
// "/saves".
bool WritePinnedMapProgress(const std::string& saveDir)
{
    if (!TestSupport::WriteTutorialDoneProgress(saveDir)) return false;
    const std::string file = saveDir + "/save_progress.xml";
    std::string progress = TestSupport::ReadFileText(file);
    if (!ReplaceSavedNode(progress, "map", TestSupport::PinnedMapNode(), "inventory")) return false;
    return TestSupport::WriteFileText(file, progress);
}

bool WriteSave(const std::string& dir, const std::string& name, const std::string& text)
{
    // A save read back and edited still carries the seal of what the game
    // wrote: the edited document is sealed afresh, as the game would.
    const size_t seal = text.rfind("<!-- sha256 ");
    const std::string document = seal == std::string::npos ? text : text.substr(0, seal);
    std::string sealed;
    // When sealing fails, nothing is written and the earlier file stays.
    return Skirmer::Io::SaveSeal::Seal(document, sealed) &&
           TestSupport::WriteFileText(dir + "/saves/save_" + name + ".xml",
                                      SkirmerTest::Encipher(sealed, Skirmer::CipherKeys::SAVE_KEY));
}

int Find(const Lines& lines, const std::string& prefix, int from) { return TestSupport::FindLine(lines, prefix, from); }

// Find matches beginnings only, so the search goes on past lines that merely start with the text,
// such as "play enter level 2" when "play enter level" is wanted.
int FindExact(const Lines& lines, const std::string& line, int from)
{
    for (int at = Find(lines, line, from); at >= 0; at = Find(lines, line, at + 1))
        if (lines[at] == line) return at;
    return -1;
}

std::string AfternoonZone() { return ZoneAtHour(14); }

// Names a time zone in which it is now the given hour, from 0 to 23. Only the hour is shifted and
// the minutes stay those of UTC, so a run started shortly before the full hour passes into the
// next one.
std::string ZoneAtHour(int hour)
{
    const std::time_t now = std::time(nullptr);
    std::tm utc;
    gmtime_r(&now, &utc);
    // POSIX zones count hours west of Greenwich: "PTZ-2" is two hours ahead.
    const int west = utc.tm_hour - hour;
    // At 12 UTC and for hour 14 this gives 12 - 14 = -2, "PTZ-2"; at 23 UTC and for hour 0 it
    // gives "PTZ23". The result stays between -23 and 23.
    return "PTZ" + std::to_string(west);
}

// Holds for all later starts in this process until it is set again; a game already running keeps
// its hour.
void SetLocalHour(int hour) { s_localHour = hour; }

void SetRunSeed(int seed) { s_runSeed = seed; }

} // namespace PlayThrough
