#pragma once
// Scripted input: a text file of timed events that drives either backend.
// One event a line: a time in milliseconds since the event loop first
// polled for events, then the event. Blank lines and lines starting with '#' are skipped.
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
//
// Events fall due in file order; all events whose time has come are posted
// together, so events with one time are pending at once.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PlatformEvent.h"

namespace Platform {

struct ScriptEvent {
    int64_t timeMs;
    Event event;
};

class Script {
public:
    // Parses text; false with "line N: ..." in error on the first bad line.
    bool Parse(const std::string& text, std::string& error);
    // Reads and parses a file.
    bool Load(const std::string& path, std::string& error);

    // Appends the events due at nowMs that were not taken yet.
    void TakeDue(int64_t nowMs, std::vector<Event>& out);
    bool Finished() const { return m_next >= m_events.size(); }
    const std::vector<ScriptEvent>& GetEvents() const { return m_events; }

private:
    std::vector<ScriptEvent> m_events;
    size_t m_next = 0;
};

} // namespace Platform
