#include "GameRun.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>

#include "GameStorage.h"
#include "skirmer/CipherKeys.h"
#include "support/TestSupport.h"

extern char** environ;

namespace PlayThrough {

void Script::Add(int frame, const std::string& event, int order)
{
    m_lines.push_back({frame, order, event});
}

void Script::WalkRight(int from, int to)
{
    // The easy pad's stick rests at (130, 515) on a 1024 x 600 display; a
    // press there dragged 100 pixels right is full speed to the right. Each
    // 30-frame stride is followed by 50 frames standing, so the monsters
    // notice the hero and come to his blows instead of being walked past.
    for (int frame = from; frame + 80 < to; frame += 80) {
        Add(frame, "touch 130 515 0");
        Add(frame + 1, "move 180 515 0");
        Add(frame + 2, "move 230 515 0");
        Add(frame + 30, "release 230 515 0");
    }
}

void Script::Attack(int from, int to)
{
    for (int frame = from; frame + 2 < to; frame += 4) {
        Add(frame, "touch 866 515 1", 1);
        Add(frame + 2, "release 866 515 1", 1);
    }
}

void Script::Tap(int from, int to, int x, int y)
{
    const std::string at = std::to_string(x) + " " + std::to_string(y) + " 2";
    for (int frame = from; frame + 2 < to; frame += 6) {
        Add(frame, "touch " + at, 2);
        Add(frame + 2, "release " + at, 2);
    }
}

std::string Script::Text(int exitFrame) const
{
    std::vector<Line> lines = m_lines;
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
    std::string text;
    for (const Line& line : lines)
        if (line.frame < exitFrame) text += "frame " + std::to_string(line.frame) + " " + line.event + "\n";
    text += "frame " + std::to_string(exitFrame) + " exit\n";
    return text;
}

namespace {

pid_t Spawn(const std::string& dir, const std::string& scriptText, const std::vector<std::string>& extra,
            const std::vector<Shot>& shots)
{
    const std::string scriptPath = dir + "/script.txt";
    const std::string tracePath = dir + "/trace.txt";
    if (!TestSupport::WriteFileText(scriptPath, scriptText)) return -1;
    std::vector<std::string> args = {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0",
                                     "--script", scriptPath, "--trace", tracePath, "--save-dir", dir + "/saves",
                                     "--seed", "7"};
    args.insert(args.end(), extra.begin(), extra.end());
    for (const Shot& shot : shots) {
        args.push_back("--shot");
        args.push_back(dir + "/" + shot.name + ".ppm," + std::to_string(shot.delay) + "," + shot.trigger);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    // The child's environment: ours, with the local clock at the afternoon.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).compare(0, 3, "TZ=") != 0) env.push_back(*e);
    env.push_back("TZ=" + AfternoonZone());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

RunResult Wait(const std::string& dir, pid_t pid)
{
    RunResult result;
    if (pid <= 0) return result;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.trace = TestSupport::ReadFileLines(dir + "/trace.txt");
    return result;
}

} // namespace

pid_t StartGame(const std::string& dir, const Script& script, int exitFrame, const std::vector<Shot>& shots)
{
    return Spawn(dir, script.Text(exitFrame), {}, shots);
}

pid_t StartScripted(const std::string& dir, const std::string& scriptText, const std::vector<Shot>& shots)
{
    return Spawn(dir, scriptText, {"--frame-ms", "25"}, shots);
}

RunResult RunScripted(const std::string& dir, const std::string& scriptText, const std::vector<Shot>& shots)
{
    return Wait(dir, StartScripted(dir, scriptText, shots));
}

RunResult RunGame(const std::string& dir, const Script& script, int exitFrame, const std::vector<Shot>& shots)
{
    return Wait(dir, StartGame(dir, script, exitFrame, shots));
}

std::string ReadSave(const std::string& dir, const std::string& name)
{
    return SkirmerTest::Decipher(TestSupport::ReadFileText(dir + "/saves/save_" + name + ".xml"),
                                 Skirmer::CipherKeys::SAVE_KEY);
}

bool WriteSave(const std::string& dir, const std::string& name, const std::string& text)
{
    return TestSupport::WriteFileText(dir + "/saves/save_" + name + ".xml",
                                      SkirmerTest::Encipher(text, Skirmer::CipherKeys::SAVE_KEY));
}

int Find(const Lines& lines, const std::string& prefix, int from) { return TestSupport::FindLine(lines, prefix, from); }

std::string AfternoonZone()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc;
    gmtime_r(&now, &utc);
    // POSIX zones count hours west of Greenwich: "PTZ-2" is two hours ahead.
    const int west = utc.tm_hour - 14;
    return "PTZ" + std::to_string(west);
}

} // namespace PlayThrough
