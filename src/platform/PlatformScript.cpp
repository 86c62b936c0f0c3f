/*
 * Turns script text into events and hands them out as time, presented frames and trace lines bring
 * them due. Parse sorts the lines into two stores: m_events, taken in order through m_next, and
 * m_handlers, which stay for the whole run. OnTraceLine copies matching handlers into m_fired and
 * keeps lines in m_seen for waiting "after" lines; TakeDue drains m_fired first, then m_events up
 * to the first line not yet due. Both methods change the same lists and take no lock, so callers
 * must keep them from running at once.
 */
#include "platform/PlatformScript.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace Platform {

namespace {

// Takes the whole word or nothing: "12x", an empty word, an overflowing number and one outside
// low..high all return false and leave value as it was. strtoll reports overflow through errno
// alone, hence the reset before the call.
bool ParseInt(const std::string& word, long long low, long long high, long long& value)
{
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long parsed = std::strtoll(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

// Fills event from the words after the event name; false when they do not fit.
typedef bool (*EventParser)(const std::vector<std::string>& args, Event& event);

// Returns true in every case, so that the parsers can end in a call to it once their arguments
// have passed.
bool Navigator(Event& event, int code, int value = 0)
{
    event.domain = DOMAIN_NAVIGATOR;
    event.code = code;
    event.value = value;
    return true;
}

bool ParseExit(const std::vector<std::string>& args, Event& e) { return args.empty() && Navigator(e, NAVIGATOR_EXIT); }
bool ParseActive(const std::vector<std::string>& args, Event& e) { return args.empty() && Navigator(e, NAVIGATOR_WINDOW_ACTIVE); }
bool ParseInactive(const std::vector<std::string>& args, Event& e) { return args.empty() && Navigator(e, NAVIGATOR_WINDOW_INACTIVE); }

bool ParseWindowState(const std::vector<std::string>& args, Event& e)
{
    // The position in this list becomes the event's value, so "thumbnail" gives 1; reordering the
    // names changes what scripts post.
    static const char* const NAMES[] = {"fullscreen", "thumbnail", "invisible"};
    if (args.size() != 1) return false;
    for (int i = 0; i < 3; ++i)
        if (args[0] == NAMES[i]) return Navigator(e, NAVIGATOR_WINDOW_STATE, i);
    return false;
}

bool ParseAngle(const std::vector<std::string>& args, Event& e, int code)
{
    long long angle = 0;
    if (args.size() != 1 || !ParseInt(args[0], -360, 360, angle)) return false;
    return Navigator(e, code, static_cast<int>(angle));
}
bool ParseOrientationCheck(const std::vector<std::string>& args, Event& e) { return ParseAngle(args, e, NAVIGATOR_ORIENTATION_CHECK); }
bool ParseOrientation(const std::vector<std::string>& args, Event& e) { return ParseAngle(args, e, NAVIGATOR_ORIENTATION); }

bool ParseTouch(const std::vector<std::string>& args, Event& e, int type)
{
    long long x = 0, y = 0, id = 0;
    if (args.size() != 3 || !ParseInt(args[0], INT_MIN, INT_MAX, x) || !ParseInt(args[1], INT_MIN, INT_MAX, y) ||
        !ParseInt(args[2], INT_MIN, INT_MAX, id))
        return false;
    e.domain = DOMAIN_SCREEN;
    e.code = type;
    e.x = static_cast<int>(x);
    e.y = static_cast<int>(y);
    e.touchId = static_cast<int>(id);
    return true;
}
bool ParseTouchDown(const std::vector<std::string>& args, Event& e) { return ParseTouch(args, e, SCREEN_TOUCH); }
bool ParseMove(const std::vector<std::string>& args, Event& e) { return ParseTouch(args, e, SCREEN_MOVE); }
bool ParseRelease(const std::vector<std::string>& args, Event& e) { return ParseTouch(args, e, SCREEN_RELEASE); }

bool ParseNavigator(const std::vector<std::string>& args, Event& e)
{
    long long code = 0, value = 0;
    if (args.empty() || args.size() > 2 || !ParseInt(args[0], 0, INT_MAX, code)) return false;
    if (args.size() == 2 && !ParseInt(args[1], INT_MIN, INT_MAX, value)) return false;
    return Navigator(e, static_cast<int>(code), static_cast<int>(value));
}

// "key back": the device's back key, pressed and let go.
bool ParseKey(const std::vector<std::string>& args, Event& e)
{
    if (args.size() != 1 || args[0] != "back") return false;
    e.domain = DOMAIN_SCREEN;
    e.code = SCREEN_KEY;
    e.value = KEYBOARD_BACK;
    return true;
}

// The last two whole numbers of a trace line ("levelup button back 548 329").
bool TrailingPoint(const std::string& line, int& x, int& y)
{
    // For "levelup button back 548 329" this gives x 548 and y 329. When either of the last two
    // words is no int, x and y keep their values.
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) words.push_back(word);
    long long a = 0, b = 0;
    if (words.size() < 2 || !ParseInt(words[words.size() - 2], INT_MIN, INT_MAX, a) ||
        !ParseInt(words.back(), INT_MIN, INT_MAX, b))
        return false;
    x = static_cast<int>(a);
    y = static_cast<int>(b);
    return true;
}

struct NamedParser {
    const char* name;
    EventParser parse;
};

// Parse compares the event word with each whole name and passes the parser only the words after
// it. A new event needs a row here as well as its parser.
const NamedParser PARSERS[] = {
    {"exit", ParseExit},
    {"active", ParseActive},
    {"inactive", ParseInactive},
    {"window-state", ParseWindowState},
    {"orientation-check", ParseOrientationCheck},
    {"orientation", ParseOrientation},
    {"touch", ParseTouchDown},
    {"move", ParseMove},
    {"release", ParseRelease},
    {"navigator", ParseNavigator},
    {"key", ParseKey},
};

} // namespace

bool Script::Parse(const std::string& text, std::string& error)
{
    // Everything a former script left behind is reset, the waiting state included, so one object
    // can be parsed into again.
    m_events.clear();
    m_handlers.clear();
    m_fired.clear();
    m_next = 0;
    m_triggers = 0;
    m_seen.clear();
    m_matched.clear();
    m_lastFrame = 0;
    m_due = -1;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line);
        std::vector<std::string> words;
        std::string word;
        while (in >> word) words.push_back(word);
        if (words.empty() || words[0][0] == '#') continue;
        std::ostringstream where;
        where << "line " << number << ": ";
        ScriptEvent scripted;
        long long time = 0;
        const bool handler = words[0] == "on";
        if (words[0] == "after" || handler) {
            // after "<prefix>" N event...: the prefix may hold spaces.
            const std::string keyword = words[0];
            const size_t open = line.find('"');
            const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
            // An empty prefix is refused because an empty trigger is what tells a "+N" line from
            // an "after" line in DueFrame and in the m_triggers count.
            if (open == std::string::npos || close == std::string::npos || close == open + 1 ||
                line.find_first_not_of(" \t") != line.find(keyword)) {
                error = where.str() + "expected a quoted trace prefix after '" + keyword + "'";
                return false;
            }
            scripted.trigger = line.substr(open + 1, close - open - 1);
            // The words are split again behind the closing quote, since the prefix may have
            // spaces. For: after "level up" 3 touch @ 1, they become: after 3 touch @ 1. Dropping
            // the keyword below then leaves the event name at words[1], where the code shared by
            // all line forms looks for it.
            std::istringstream rest(line.substr(close + 1));
            words.assign(1, keyword);
            while (rest >> word) words.push_back(word);
            if (words.size() < 2 || !ParseInt(words[1], 0, INT_MAX, time)) {
                error = where.str() + "expected a frame count after the trace prefix";
                return false;
            }
            scripted.timeMs = -1;
            scripted.frame = time;
            scripted.relative = true;
            words.erase(words.begin());
        } else if (words[0][0] == '+') {
            // This case has to come before the plain number: ParseInt accepts a leading plus sign,
            // so "+5" would otherwise be read as 5 milliseconds.
            if (!ParseInt(words[0].substr(1), 0, INT_MAX, time)) {
                error = where.str() + "expected a frame count after '+'";
                return false;
            }
            scripted.timeMs = -1;
            scripted.frame = time;
            scripted.relative = true;
        } else if (words[0] == "frame") {
            if (words.size() < 2 || !ParseInt(words[1], 0, LLONG_MAX, time)) {
                error = where.str() + "expected a frame count after 'frame'";
                return false;
            }
            // A frame of 0 or more is what marks a line as frame-keyed, for the sort below and for
            // TakeDue; timeMs is then not used.
            scripted.timeMs = -1;
            scripted.frame = time;
            words.erase(words.begin());
        } else if (ParseInt(words[0], 0, LLONG_MAX, time)) {
            scripted.timeMs = time;
        } else {
            error = where.str() + "expected a time in milliseconds or 'frame N'";
            return false;
        }
        if (words.size() < 2) {
            error = where.str() + "missing event";
            return false;
        }
        const NamedParser* parser = nullptr;
        for (const NamedParser& p : PARSERS)
            if (words[1] == p.name) parser = &p;
        if (!parser) {
            error = where.str() + "unknown event '" + words[1] + "'";
            return false;
        }
        std::vector<std::string> args(words.begin() + 2, words.end());
        if (!args.empty() && args[0] == "@" &&
            (words[1] == "touch" || words[1] == "move" || words[1] == "release")) {
            // Two zeros stand in for the point, so "touch @ 3" reaches ParseTouch as 0 0 3 and its
            // id is still checked. The real x and y are filled in when the event is posted.
            scripted.atTrace = true;
            args[0] = "0";
            args.insert(args.begin(), "0");
        }
        if (!parser->parse(args, scripted.event)) {
            error = where.str() + "bad arguments for '" + words[1] + "'";
            return false;
        }
        // Handlers stay out of m_events, so they neither hold up the lines below them nor count
        // for Finished.
        if (handler) {
            m_handlers.push_back(scripted);
            continue;
        }
        if (!scripted.trigger.empty()) ++m_triggers;
        m_events.push_back(scripted);
    }
    // Within each run of millisecond lines, due order is time order; lines
    // with equal times keep file order. Frame lines stay where they are.
    for (auto run = m_events.begin(); run != m_events.end();) {
        // Frame lines split the list into runs that are sorted apart: 500, 200, frame 3, 100
        // becomes 200, 500, frame 3, 100. The 100 still waits for the frame line above it.
        if (run->frame >= 0) {
            ++run;
            continue;
        }
        auto end = std::find_if(run, m_events.end(), [](const ScriptEvent& e) { return e.frame >= 0; });
        std::stable_sort(run, end, [](const ScriptEvent& a, const ScriptEvent& b) { return a.timeMs < b.timeMs; });
        run = end;
    }
    return true;
}

bool Script::Load(const std::string& path, std::string& error)
{
    // A directory or a device would read as an empty script and end the run
    // at once as if it had worked.
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        error = "cannot read script " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "script " + path + (S_ISDIR(info.st_mode) ? " is a directory" : " is not a regular file");
        return false;
    }
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file) {
        error = "cannot read script " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!Parse(text.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Call only while m_next is in range and its line is frame-keyed. A found frame is kept in m_due
// until TakeDue moves on, because the match removes trace lines from m_seen and a second search
// would find a later one.
int64_t Script::DueFrame()
{
    if (m_due >= 0) return m_due;
    const ScriptEvent& next = m_events[m_next];
    if (!next.relative) return next.frame;
    if (next.trigger.empty()) return m_due = m_lastFrame + next.frame;
    for (size_t i = 0; i < m_seen.size(); ++i) {
        if (m_seen[i].text.compare(0, next.trigger.size(), next.trigger) != 0) continue;
        // The delay counts from the frame the trace line was written at, not from this search. A
        // line written at frame 10 with a delay of 3 gives 13, so at frame 20 the event is due at
        // once.
        m_due = m_seen[i].frame + next.frame;
        m_matched = m_seen[i].text;
        // The lines passed over go along with the match, so the next "after" line can only match
        // something written later.
        m_seen.erase(m_seen.begin(), m_seen.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return m_due;
    }
    return -1;
}

void Script::TakeDue(int64_t nowMs, int64_t frames, std::vector<Event>& out)
{
    // m_fired is in due order, so the first entry that lies ahead ends the loop.
    size_t fired = 0;
    while (fired < m_fired.size() && m_fired[fired].frame <= frames) out.push_back(m_fired[fired++].event);
    m_fired.erase(m_fired.begin(), m_fired.begin() + static_cast<std::ptrdiff_t>(fired));
    while (m_next < m_events.size()) {
        const ScriptEvent& next = m_events[m_next];
        bool due;
        if (next.frame >= 0) {
            const int64_t at = DueFrame();
            due = at >= 0 && at <= frames;
        } else {
            due = next.timeMs <= nowMs;
        }
        // The first line not yet due blocks all lines below it, even those whose own time has
        // passed.
        if (!due) return;
        // A point missing from the matched line drops the event, but the line still counts as
        // taken below, so the script moves on.
        if (!next.atTrace) {
            out.push_back(next.event);
        } else if (int x = 0, y = 0; TrailingPoint(m_matched, x, y)) {
            out.push_back(next.event);
            out.back().x = x;
            out.back().y = y;
        }
        if (!next.trigger.empty()) --m_triggers;
        // This is the frame the line was really taken at, not the one it was due at: a line due at
        // 13 but taken at 15 makes a following "+2" due at 17.
        m_lastFrame = frames;
        m_due = -1;
        ++m_next;
    }
    if (m_triggers == 0) m_seen.clear();
}

void Script::OnTraceLine(const std::string& line, int64_t frames)
{
    // One trace line can fire several handlers, and a handler fires again on each later match.
    for (const ScriptEvent& handler : m_handlers) {
        if (line.compare(0, handler.trigger.size(), handler.trigger) != 0) continue;
        Fired fired{frames + handler.frame, handler.event};
        // The point goes into the copy in fired, so the stored handler keeps its placeholders for
        // the next match.
        if (handler.atTrace && !TrailingPoint(line, fired.event.x, fired.event.y)) continue;
        // Kept in due order; equal frames keep the order they fired in.
        auto at = std::upper_bound(m_fired.begin(), m_fired.end(), fired.frame,
                                   [](int64_t frame, const Fired& f) { return frame < f.frame; });
        m_fired.insert(at, fired);
    }
    // Lines are stored only while an "after" line is still to be taken; handlers have been served
    // above and need no history.
    if (m_triggers == 0) return;
    // A wait that is never met must not hold a long run's whole trace.
    static const size_t MAX_SEEN = 1 << 16;
    // At 65536 lines the oldest 32768 are dropped together, so the costly move to the front
    // happens seldom. An "after" line reached later can no longer match the dropped ones.
    if (m_seen.size() >= MAX_SEEN) m_seen.erase(m_seen.begin(), m_seen.begin() + MAX_SEEN / 2);
    m_seen.push_back(TraceLine{line, frames});
}

} // namespace Platform
