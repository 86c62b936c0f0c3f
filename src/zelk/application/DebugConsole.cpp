// The debug console: printed lines, the input line, the key map, scrolling by
// keys and touch drags, and the screen drawing. The commands live in
// DebugCommands.cpp.
#include <algorithm>
#include <cmath>

#include "zelk/application/DebugOverlay.h"
#include "zelk/base/KeyCode.h"
#include "zelk/graphics/Color.h"
#include "zelk/graphics/surface/Surface.h"

namespace Zelk {

namespace {

const int SCROLL_PAGE = 20;
const int OFFSET_STEP = 10;
const int DRAG_PIXELS_PER_LINE = 7;
// ScrollStep advances a fling in fixed steps of this many seconds, adding the velocity to the
// distance and multiplying it by FLING_DECAY at each one.
const float FLING_STEP = 0.1f;
const float FLING_DECAY = 0.8f;
const float FLING_UNITS_PER_LINE = 2.0f;
const float FLING_MIN_VELOCITY = 0.1f;

// Indexed by the digit, so the string starts with the character for 0: Shift and 2 give '@'.
const char* const SHIFTED_DIGITS = ")!@#$%^&*(";

// Characters typed by the keys that are not letters or digits.
struct KeyCharacter {
    int key;
    char plain;
    char shifted;
};
const KeyCharacter KEY_CHARACTERS[] = {
    { KEY_SPACE, ' ', ' ' },  { KEY_QUOTE, '\'', '"' },       { KEY_SLASH, '/', '?' },
    { KEY_PERIOD, '.', '>' }, { KEY_EQUALS, '=', '+' },       { 35, ';', ':' },
    { 36, ',', '<' },         { 37, '-', '_' },               { KEY_LEFT_BRACKET, '[', '{' },
    { KEY_RIGHT_BRACKET, ']', '}' },
};

const unsigned char GLYPH_ARROW_UP = 160;
const unsigned char GLYPH_ARROW_DOWN = 161;
const unsigned char GLYPH_ARROW_LEFT = 162;

} // namespace

// Splits the text at newlines and sends each piece to the connection or appends it to the local
// lines. Empty pieces count: "a\n" gives "a" and an empty line, and an empty text gives one empty
// line.
void DebugOverlay::Print(const NarrowString& text, Connection* connection)
{
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        NarrowString line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (connection) {
            SendLine(connection, line);
        } else {
            m_lines.push_back(line);
            // Keep the lines in view while scrolled back.
            if (m_scroll > 0) ++m_scroll;
        }
        if (end == std::string::npos) return;
        start = end + 1;
    }
}

void DebugOverlay::AddCommand(const NarrowString& name, CommandFunction function, void* user, const NarrowString& help)
{
    // The first registration of a name wins; a later one does not replace its function or user
    // pointer.
    if (!m_commands.count(name)) m_commands[name] = Command{ function, user };
    AddHelpLine(help.empty() ? name : NarrowString(name + ": " + help));
}

void DebugOverlay::RemoveCommand(const NarrowString& name) { m_commands.erase(name); }

void DebugOverlay::AddHelpLine(const NarrowString& text) { m_helpLines.push_back(text); }

void DebugOverlay::Log(const NarrowString& text)
{
    if (m_logging) Print(text);
}

// Edits the input line, recalls history and moves the view. Digits and letters are computed from
// the distance to KEY_0 and KEY_A, so those key codes must be consecutive; other characters come
// from KEY_CHARACTERS, and what remains is treated as control keys.
void DebugOverlay::KeyDown(int key)
{
    if (key >= KEY_0 && key <= KEY_9) {
        m_input.push_back(m_shift ? SHIFTED_DIGITS[key - KEY_0] : static_cast<char>('0' + key - KEY_0));
        return;
    }
    if (key >= KEY_A && key <= KEY_Z) {
        m_input.push_back(static_cast<char>((m_shift ? 'A' : 'a') + key - KEY_A));
        return;
    }
    for (const KeyCharacter& k : KEY_CHARACTERS) {
        if (k.key == key) {
            m_input.push_back(m_shift ? k.shifted : k.plain);
            return;
        }
    }
    const int historySize = static_cast<int>(m_history.size());
    switch (key) {
    case KEY_BACK:
        if (!m_input.empty()) m_input.pop_back();
        break;
    case KEY_SELECT: {
        // Runs a copy, so a command that changes m_input cannot alter the line being executed.
        NarrowString line = m_input;
        Print("> " + line);
        RunCommand(line);
        m_input.clear();
        break;
    }
    case KEY_UP:
        // The first Up jumps to the newest entry, and further ones go back and stop at the oldest:
        // with three entries the index runs 2, 1, 0 and stays there.
        if (m_historyIndex == -1 && historySize > 0) {
            m_historyIndex = historySize - 1;
            m_input = m_history[m_historyIndex];
        } else if (m_historyIndex > 0) {
            --m_historyIndex;
            m_input = m_history[m_historyIndex];
        }
        break;
    case KEY_DOWN:
        // Stops at the newest entry and does nothing when no entry is being browsed.
        if (m_historyIndex >= 0 && m_historyIndex + 1 < historySize) {
            ++m_historyIndex;
            m_input = m_history[m_historyIndex];
        }
        break;
    case KEY_RIGHT:
        m_horizontalOffset += OFFSET_STEP;
        break;
    case KEY_LEFT:
        if (m_horizontalOffset > 0) m_horizontalOffset -= OFFSET_STEP;
        break;
    case KEY_VOLUME_UP:
        // m_scroll counts lines back from the newest, so 0 is the bottom of the output and paging
        // down stops there.
        m_scroll = std::max(0, m_scroll - SCROLL_PAGE);
        break;
    case KEY_VOLUME_DOWN:
        // No upper limit is applied here; RenderConsole cuts the value back once the output is
        // longer than the view.
        m_scroll += SCROLL_PAGE;
        break;
    case KEY_SHIFT:
        m_shift = true;
        break;
    default:
        break;
    }
}

void DebugOverlay::KeyUp(int key)
{
    if (key == KEY_SHIFT) m_shift = false;
}

void DebugOverlay::TouchDown(int x, int y, int id)
{
    (void)x;
    // Touch ids 3 and 4 act as page keys, back and forward; only id 0 drags.
    if (id == 3) {
        m_scroll += SCROLL_PAGE;
    } else if (id == 4) {
        m_scroll = std::max(0, m_scroll - SCROLL_PAGE);
    } else if (id == 0) {
        m_dragging = true;
        // The anchor is where scrolling is measured from, while the previous and current positions
        // give the fling its speed. All start equal, so a tap without a move has a speed of 0.
        m_dragAnchor = m_dragPrevious = m_dragCurrent = y;
    }
}

void DebugOverlay::TouchMove(int x, int y, int id)
{
    (void)x;
    if (id != 0) return;
    m_dragPrevious = m_dragCurrent;
    m_dragCurrent = y;
}

void DebugOverlay::TouchUp(int x, int y, int id)
{
    (void)x;
    (void)y;
    if (id != 0) return;
    // The speed is the last move's distance: moving from 100 to 112 just before release gives 12.
    // The release position itself is not used.
    m_flingVelocity = static_cast<float>(m_dragCurrent - m_dragPrevious);
    m_flingTime = 0.0f;
    m_flingDistance = 0.0f;
    m_dragging = false;
}

void DebugOverlay::ScrollStep(float seconds)
{
    if (m_dragging) {
        // Every 7 pixels of drag move the view by a line: down shows older lines.
        int d = m_dragCurrent - m_dragAnchor;
        // The anchor follows each line scrolled, so the rest carries over to the next call: a drag
        // of 20 pixels scrolls two lines and keeps 6. Exactly 7 pixels do not scroll yet.
        while (d > DRAG_PIXELS_PER_LINE) {
            d -= DRAG_PIXELS_PER_LINE;
            ++m_scroll;
            m_dragAnchor += DRAG_PIXELS_PER_LINE;
        }
        // At the newest line the anchor stays put, so an upward drag beyond it must be drawn back
        // before the view scrolls again.
        while (d < -DRAG_PIXELS_PER_LINE && m_scroll != 0) {
            d += DRAG_PIXELS_PER_LINE;
            --m_scroll;
            m_dragAnchor -= DRAG_PIXELS_PER_LINE;
        }
        return;
    }
    if (std::fabs(m_flingVelocity) <= FLING_MIN_VELOCITY) return;
    m_flingTime += seconds;
    // Fixed steps make the fling independent of the frame rate. A speed of 10 adds 10, 8 and 6.4
    // in the first three steps, 24.4 units in total, which the loop below turns into 12 lines with
    // 0.4 left over.
    while (m_flingTime > FLING_STEP) {
        m_flingTime -= FLING_STEP;
        m_flingDistance += m_flingVelocity;
        m_flingVelocity *= FLING_DECAY;
    }
    while (m_flingDistance > FLING_UNITS_PER_LINE) {
        m_flingDistance -= FLING_UNITS_PER_LINE;
        ++m_scroll;
    }
    if (m_flingDistance < -FLING_UNITS_PER_LINE) {
        while (m_scroll != 0 && m_flingDistance < -FLING_UNITS_PER_LINE) {
            m_flingDistance += FLING_UNITS_PER_LINE;
            --m_scroll;
        }
        if (m_flingDistance < -FLING_UNITS_PER_LINE) m_flingVelocity = 0.0f; // stopped at the newest line
    }
}

void DebugOverlay::RenderConsole(Surface& target)
{
    if (!m_font) return;
    const int w = target.GetWidth(), h = target.GetHeight();
    const int count = static_cast<int>(m_lines.size());
    // Set only for this drawing and cleared at the end, so a return added in between would leave
    // the font's flag on.
    m_font->m_flags |= SURFACE_COLOR_KEY;
    target.FillRect(0, 0, static_cast<float>(w), static_cast<float>(h), Color(0, 0, 0, 192));
    DrawText(target, 0, h - GLYPH_HEIGHT, ("> " + m_input).c_str());
    if (m_blink > 0.0f) {
        float cursor = static_cast<float>(GLYPH_WIDTH * m_input.size());
        target.DrawLine(12 + cursor, static_cast<float>(h - 1), 18 + cursor, static_cast<float>(h - 1),
                        Color(255, 255, 255, 255));
    }

    // Three text rows are kept free: the top one for the up arrows and the bottom two for the down
    // arrows and the input line.
    const int rows = h / GLYPH_HEIGHT - 3;
    // With 100 lines and 17 rows the scroll is held to 83, which puts the oldest line at the top.
    if (rows < count && count - rows < m_scroll) m_scroll = count - rows;
    const int above = std::max(0, count - rows - m_scroll);
    // Short output sits at the bottom, next to the input line: 5 lines in 17 rows start at row 12.
    const int firstRow = std::max(0, rows - count);
    if (above > 0) {
        const char up[] = { ' ', char(GLYPH_ARROW_UP), char(GLYPH_ARROW_UP), char(GLYPH_ARROW_UP), 0 };
        DrawText(target, 0, 0, up);
    }
    int drawn = 0;
    for (int r = firstRow; r < rows; ++r) {
        int i = above + (r - firstRow);
        if (i >= count) break;
        const NarrowString& line = m_lines[i];
        if (m_horizontalOffset > 0) {
            NarrowString shifted(1, char(GLYPH_ARROW_LEFT));
            // The offset is limited to the line's length because substr throws beyond it; a line
            // scrolled fully out shows just the arrow.
            shifted += line.substr(std::min<size_t>(m_horizontalOffset, line.size()));
            DrawText(target, 0, (r + 1) * GLYPH_HEIGHT, shifted.c_str());
        } else {
            DrawText(target, 0, (r + 1) * GLYPH_HEIGHT, line.c_str());
        }
        ++drawn;
    }
    const int end = above + drawn;
    if (end < count) {
        const char down[] = { ' ', char(GLYPH_ARROW_DOWN), char(GLYPH_ARROW_DOWN), char(GLYPH_ARROW_DOWN), 0 };
        DrawText(target, 0, h - 2 * GLYPH_HEIGHT, down);
    }
    if (above > 0 || end < count) {
        const Color grey(128, 128, 128, 255);
        target.DrawRect(w - 6 + 0.5f, 2.5f, w - 2 + 0.5f, h - 2 + 0.5f, grey);
        float k = static_cast<float>(h - 6) / count;
        int top = static_cast<int>(above * k) + 4;
        int bottom = static_cast<int>(end * k) + 4;
        target.FillRect(static_cast<float>(w - 5), static_cast<float>(top), static_cast<float>(w - 4),
                        static_cast<float>(bottom), grey);
    }
    m_font->m_flags &= ~static_cast<uint32_t>(SURFACE_COLOR_KEY);
}

} // namespace Zelk
