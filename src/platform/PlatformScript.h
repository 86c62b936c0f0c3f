#pragma once
// Scripted input: a text file of timed events that drives either backend.
// One event a line: when it falls due, then the event. When is either a time
// in milliseconds since the event loop first polled for events, or "frame N":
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
//   <ms> navigator <code> [value]  (any other navigator event)
//   frame <n> <event>              (any of the events above)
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
    int64_t frame = -1; // -1 for a time-keyed event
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
    bool Finished() const { return m_next >= m_events.size(); }
    const std::vector<ScriptEvent>& GetEvents() const { return m_events; }

private:
    std::vector<ScriptEvent> m_events;
    size_t m_next = 0;
};

} // namespace Platform
