#pragma once
// Runs the real program headless on the built archive with scripted input,
// a trace and pictures of chosen frames, and reads back what it left: the
// trace lines and the deciphered save files (pictures: support/ProgramShots.h).
#include <gtest/gtest.h>

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>


namespace PlayThrough {

typedef std::vector<std::string> Lines;

// A scripted run that answers what the game shows: each line falls due a
// number of frames after a trace line (After) or after the line above it
// (Then), in the order added, so a run holds however long loads take.
class Steps {
public:
    // The event `frames` frames after the next trace line starting with prefix.
    Steps& After(const std::string& prefix, int frames, const std::string& event);
    // The event `frames` frames after the line above was posted; after
    // Whenever, `frames` after the line above in that sequence.
    Steps& Then(int frames, const std::string& event);
    // The event `frames` frames after every trace line starting with prefix,
    // whenever it comes (a screen that may open in the middle of a fight).
    Steps& On(const std::string& prefix, int frames, const std::string& event);
    // From here to the next After, the Then lines (and the Tap, Stick and
    // Fight built of them) form a sequence played from every trace line
    // starting with prefix, whenever it comes: On lines at the summed delays.
    Steps& Whenever(const std::string& prefix);
    // A tap (press, and release two frames later) with a finger at a place.
    Steps& Tap(int frames, int x, int y, int finger);
    // A tap `frames` frames after the next trace line starting with prefix,
    // at the place that line ends with ("touch @ 2").
    Steps& TapTraced(const std::string& prefix, int frames);
    // A stroke of the pad's stick held for `hold` frames, dragged by (dx, dy)
    // from its centre (130, 515 on a 1024 x 600 display; 100 pixels is full
    // speed), begun `frames` after the line above.
    Steps& Stick(int frames, int dx, int dy, int hold);
    // Blows with the attack button for `frames` frames, the hero turned about
    // every 40.
    Steps& Fight(int frames);
    // A level-up screen closed by its Back wherever it comes.
    Steps& CloseLevelUps();
    // The stick pointed along each hunt line the game traces ("play hunt
    // stick"), held for `hold` frames.
    Steps& FollowHuntLines(int hold);
    // The stick held right from `frames` after the trace line starting with
    // start to the village's exit, then the world map's GO.
    Steps& OutOfTheVillage(const std::string& start = "play pad 1 stick", int frames = 5);
    // From the village start: level-up screens closed, out of the village
    // to the map's GO, and a few steps into the level.
    Steps& IntoTheFirstLevel();
    // From the next trace of the display's pause button (the village
    // shown): up and to the right from the spawn point to the captain; the
    // stick is let go when he talks, and the attack button, his while he
    // does, opens his quests.
    Steps& ToTheCaptain();
    std::string Text() const { return m_text; }

private:
    std::string m_text;
    std::string m_whenever; // the prefix of the sequence Then adds to
    int m_at = 0;           // the sequence's delay so far
};

struct Shot {
    std::string name;    // the golden file's name, without ".png"
    int delay;           // frames after the trigger line
    std::string trigger; // the first trace line starting with it
};

struct RunResult {
    int status = -1; // the exit status; -1 when the run did not exit normally or stalled
    Lines trace;
    // Empty when the run ended itself; else the report that it stalled at
    // its frame limit: its name and where it stood (TestSupport::WaitProgram
    // reports it too).
    std::string stall;
};

// Success when the run ended itself; else a failure that says it stalled,
// with its name and where it stood.
::testing::AssertionResult EndedItself(const RunResult& run);

// Starts tarnwick in dir (script and trace there, saves under dir/saves,
// shots as dir/<name>.ppm) stepping 25 ms a frame; its process id, or -1
// when it cannot start. The run ends itself (its script's exit or a quit,
// or the test ends it); should it stall, it ends after frameLimit frames
// (TestSupport::STALL_FRAMES when 0) and its end is reported as a stall of
// the run `name` (empty: the run with that trace).
pid_t StartGame(const std::string& dir, const std::string& scriptText, int frameLimit,
                const std::vector<Shot>& shots, const std::string& name = std::string());
// Starts it and waits for its end.
RunResult RunGame(const std::string& dir, const std::string& scriptText, int frameLimit,
                  const std::vector<Shot>& shots, const std::string& name = std::string());
// The same with a script text taken as it stands (trace-keyed lines
// allowed) and every frame stepping the game by 25 ms, so a run plays alike
// on any machine; the script must end the run itself.
pid_t StartScripted(const std::string& dir, const std::string& scriptText, const std::vector<Shot>& shots);
RunResult RunScripted(const std::string& dir, const std::string& scriptText, const std::vector<Shot>& shots);
// The same, for a script that outlasts what it waits for (a fight's rounds
// go on after the foe has died): once the trace holds a line starting with
// stopPrefix and `linesAfter` lines after it, the run is ended in order
// (SIGTERM), as a player closes the window.
RunResult RunScriptedUntil(const std::string& dir, const std::string& scriptText, const std::vector<Shot>& shots,
                           const std::string& stopPrefix, int linesAfter, int frameLimit = 0,
                           const std::string& name = std::string());

// Edits of a saved registry document (the text of a save file). The value
// of `key` among the keys a node holds before its first child node (the
// node named by its last path part, "/progress" for the root); false when
// the node or the key is missing.
bool SetSavedKey(std::string& document, const std::string& node, const std::string& key, const std::string& value);
std::string GetSavedKey(const std::string& document, const std::string& node, const std::string& key);
// Puts `replacement` in place of the whole node `node` (its children
// included), or before the node `before` when there is none; false when
// neither is there.
bool ReplaceSavedNode(std::string& document, const std::string& node, const std::string& replacement,
                      const std::string& before);

// The tutorial-done progress in dir/saves with the map's places pinned (the
// forest's first level chosen), the owned perks and `extra` put into
// "/progress"; false when it cannot be written.
bool WritePlayedProgress(const std::string& dir, const std::string& perks, const std::string& extra);

// The deciphered text of the save file "save_<name>.xml" in dir/saves.
std::string ReadSave(const std::string& dir, const std::string& name);
// Enciphers text into that save file; false when it cannot be written.
bool WriteSave(const std::string& dir, const std::string& name, const std::string& text);
// The tutorial-done progress with the world map's places pinned to their
// spots, the forest to its first level, so that the map's random placement
// cannot put a place under the pad's stick or send the hero elsewhere.
bool WritePinnedMapProgress(const std::string& saveDir);

// The index of the first line from `from` on that starts with prefix; -1
// when there is none.
int Find(const Lines& lines, const std::string& prefix, int from = 0);
// The index of the first line from `from` on that is exactly `line` ("game
// screen 1", not "game screen 14"); -1 when there is none.
int FindExact(const Lines& lines, const std::string& line, int from = 0);

// A TZ value that makes the local hour fourteen now, so the village is
// shown by day whenever the test runs.
std::string AfternoonZone();
// A TZ value that makes the local hour `hour` now.
std::string ZoneAtHour(int hour);
// The local hour the runs started from now on see (14 unless set).
void SetLocalHour(int hour);
// The run seed (--seed) the runs started from now on get (7 unless set).
void SetRunSeed(int seed);

} // namespace PlayThrough
