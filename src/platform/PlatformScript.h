#pragma once
// Scripted input: a text file of timed events that drives either backend.
// One event a line: when it falls due, then the event. When is either a time
// in milliseconds since the event loop first polled for events (under a
// fixed frame step, --frame-ms, the steps of the frames presented since), or "frame N":
// once N frames have been presented (so "after the next frame" holds however
// slowly the machine draws). Blank lines and lines starting with '#' are
// skipped.
//
//   <ms> exit
//   <ms> active | inactive
//   <ms> window-state fullscreen | thumbnail | invisible
//   <ms> orientation-check <angle>
//   <ms> orientation <angle>
//   <ms> touch <x> <y> <id>        (touch down)
//   <ms> move <x> <y> <id>
//   <ms> release <x> <y> <id>
//   <ms> key back                  (the back key pressed and let go)
//   <ms> navigator <code> [value]  (any other navigator event)
//   frame <n> <event>              (any of the events above)
//   after "<prefix>" <n> <event>   (n frames after a trace line starting with
//                                   prefix was written, see below)
//   +<n> <event>                   (n frames after the line above was posted)
//   on "<prefix>" <n> <event>      (n frames after every trace line starting
//                                   with prefix, whenever it comes)
//
// An "on" line stands apart from file order: it answers a screen that may
// come at any point (a level-up in the middle of a fight), for the whole run.
// A script that holds only "on" lines is finished at once.
//
// In touch, move and release, "@" in place of "<x> <y>" (touch @ 3) stands
// for the last two numbers of the trace line the latest "after" line matched
// (for an "on" line: the line it answers), so a script can tap a button at
// the centre the game traced for it. Such an event is dropped when that line
// holds no two numbers.
//
// An "after" line waits for the next trace line, after the one the previous
// "after" line matched, that starts with its prefix; so a run can answer what
// the game shows however long loading takes. A prefix holds no '"'.
//
// Events fall due in file order: a line is not posted before the lines above
// it. Within a run of consecutive millisecond lines, lines are taken in time
// order (equal times in file order). All events that are due are posted
// together, so events with one time are pending at once.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PlatformEvent.h"

namespace Platform {

struct ScriptEvent {
    int64_t timeMs;     // -1 for a frame-keyed event
    int64_t frame = -1; // -1 for a time-keyed event; the delay of a relative one
    std::string trigger; // the trace prefix of an "after" line
    bool relative = false; // a "+N" line, or an "after" line (trigger set)
    bool atTrace = false;  // x and y come from the matched trace line ("@")
    Event event;
};

class Script {
public:
    // Parses text; false with "line N: ..." in error on the first bad line.
    bool Parse(const std::string& text, std::string& error);
    // Reads and parses a file; refuses anything but a regular file.
    bool Load(const std::string& path, std::string& error);

    // Appends the events due at nowMs, after frames presented frames, that
    // were not taken yet.
    void TakeDue(int64_t nowMs, int64_t frames, std::vector<Event>& out);
    // Tells the script a trace line was written after frames presented
    // frames; kept only while an "after" line may still wait for it.
    void OnTraceLine(const std::string& line, int64_t frames);
    bool Finished() const { return m_next >= m_events.size(); }
    // Whether any line waits for trace lines.
    bool WantsTrace() const { return m_triggers > 0 || !m_handlers.empty(); }
    const std::vector<ScriptEvent>& GetEvents() const { return m_events; }

private:
    struct TraceLine {
        std::string text;
        int64_t frame;
    };
    // The frame the line at m_next falls due, once known; -1 until then.
    int64_t DueFrame();

    struct Fired {
        int64_t frame;
        Event event;
    };
    std::vector<ScriptEvent> m_events;
    std::vector<ScriptEvent> m_handlers; // the "on" lines
    std::vector<Fired> m_fired;          // what they posted, in due order
    size_t m_next = 0;
    size_t m_triggers = 0;        // "after" lines not taken yet
    std::vector<TraceLine> m_seen; // trace lines after the last one matched
    std::string m_matched;         // the trace line the latest "after" line matched
    int64_t m_lastFrame = 0;      // the frame the previous line was posted at
    int64_t m_due = -1;           // the due frame of the line at m_next, once known
};

} // namespace Platform
