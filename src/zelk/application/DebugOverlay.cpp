/*
 * Runs the overlay's frame: Update advances the blink timer, queued script errors, plots and
 * remote clients, and Render then picks one view: crash screen first, console next, status view
 * otherwise. Status texts, pool sizes and crash screen all go through DrawText, which maps bytes
 * to cells of the font picture. Script errors cross from other threads through a mutex-guarded
 * queue, and the same mutex guards the overlay count that decides when the error hook is removed.
 */
#include "zelk/application/DebugOverlay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "zelk/application/DebugOverlayArt.h"
#include "zelk/application/DebugPlot.h"
#include "zelk/application/FpsCounter.h"
#include "zelk/application/GlobalServices.h"
#include "zelk/application/Version.h"
#include "zelk/base/IOStream.h"
#include "zelk/base/Lua.h"
#include "zelk/graphics/pixeldata/MemPixelData.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/system/AllocPool.h"
#include "zelk/system/Memory.h"

namespace Zelk {

std::atomic<bool> DebugOverlay::s_consoleEnabled{false};

namespace {

const unsigned char COLOUR_ESCAPE = 1;
const int FIRST_GLYPH = 32;
const int LAST_GLYPH = 185;
const int GLYPHS_PER_ROW = 85;
const int TAB_ADVANCE = 16;

const unsigned char GLYPH_MISSING = 163;
const unsigned char GLYPH_TOP_LEFT = 164;
const unsigned char GLYPH_TOP_RIGHT = 165;
const unsigned char GLYPH_BOTTOM_LEFT = 166;
const unsigned char GLYPH_BOTTOM_RIGHT = 167;
const unsigned char GLYPH_HORIZONTAL = 179;
const unsigned char GLYPH_VERTICAL = 180;

const char* const CRASH_TITLE = "GURU MEDITATION";
// Length of CRASH_TITLE, so the box fits the title even when the message is shorter or empty.
const size_t CRASH_MIN_WIDTH = 15;
// DrawText ends the text at a zero colour byte, so none of these may be 0. Blue may equal the
// escape byte because all four escape bytes are consumed together.
const unsigned char CRASH_RED = 247, CRASH_GREEN = 32, CRASH_BLUE = 1;

// Shared with the script error hook, which may run on a loader thread: the
// errors wait here until the overlay's next update shows them.
std::mutex s_scriptErrorMutex;
std::vector<NarrowString> s_scriptErrors;
// Counts overlays because Create builds the new one before the old one goes: 1, 2, then 1 again,
// so the old destructor leaves the hook in place.
int s_liveOverlays = 0;

// Kept outside the overlay, so a message can be raised before one exists.
NarrowString s_crashMessage;

void ReportScriptError(const char* fileLine, const char* message)
{
    // One lock covers both entries, so a location and its message stay adjacent when several
    // threads report.
    std::lock_guard<std::mutex> lock(s_scriptErrorMutex);
    s_scriptErrors.push_back(NarrowString(fileLine));
    s_scriptErrors.push_back(NarrowString(message));
}

SmartPtr<Surface> SurfaceFromXpm(const char* const* xpm)
{
    SmartPtr<MemPixelData> pixels(new MemPixelData(xpm));
    return SmartPtr<Surface>(new Surface(pixels.Get()));
}

Rect GlyphCell(unsigned char code)
{
    // Codes outside the font fall back to the missing glyph. Code 65 gives index 33, cell (198,
    // 0); code 163 gives index 131, which wraps to column 46 of the second row, cell (276, 8).
    int c = (code >= FIRST_GLYPH && code <= LAST_GLYPH) ? code : GLYPH_MISSING;
    return Rect{ ((c - FIRST_GLYPH) % GLYPHS_PER_ROW) * DebugOverlay::GLYPH_WIDTH,
                 ((c - FIRST_GLYPH) / GLYPHS_PER_ROW) * DebugOverlay::GLYPH_HEIGHT, DebugOverlay::GLYPH_WIDTH,
                 DebugOverlay::GLYPH_HEIGHT };
}

} // namespace

DebugOverlay::DebugOverlay()
{
    m_font = SurfaceFromXpm(DebugOverlayArt::FONT_XPM);
    m_diskIcon = SurfaceFromXpm(DebugOverlayArt::DISK_XPM);
    m_networkIcon = SurfaceFromXpm(DebugOverlayArt::NETWORK_XPM);
    m_fpsCounter = new FpsCounter();

    m_font->ConvertTo565();
    m_diskIcon->ConvertTo565();
    m_networkIcon->ConvertTo565();
    // Glyph backgrounds are black; the key is used only while the console draws.
    if (PixelData* pixels = m_font->GetPixelData()) {
        pixels->m_colorKey[0] = pixels->m_colorKey[1] = pixels->m_colorKey[2] = 0;
        pixels->m_colorKey[3] = 255;
    }
    m_diskIcon->m_flags |= SURFACE_COLOR_KEY;
    m_networkIcon->m_flags |= SURFACE_COLOR_KEY;

    StoreHelpLines();
    Print(Version::String);

    std::lock_guard<std::mutex> lock(s_scriptErrorMutex);
    ++s_liveOverlays;
    Lua::s_errorReporter = ReportScriptError;
}

DebugOverlay::~DebugOverlay()
{
    // Goes first, while all members still exist: connection threads point back to this overlay
    // through their owner field.
    CloseRemoteConsole();
    {
        std::lock_guard<std::mutex> lock(s_scriptErrorMutex);
        // Only the last overlay removes the hook, and a reporter installed by someone else is left
        // alone.
        if (--s_liveOverlays == 0 && Lua::s_errorReporter == ReportScriptError) Lua::s_errorReporter = nullptr;
    }
    for (SmartPtr<DebugPlot>& plot : m_plots) plot = nullptr;
    m_fpsCounter = nullptr;
    m_commands.clear();
}

void DebugOverlay::Create()
{
    SmartPtr<DebugOverlay> overlay(new DebugOverlay());
    g_debugOverlay = overlay;
}

// Null both for an empty handle and for a hooks object of another class.
DebugOverlay* DebugOverlay::GetInstance() { return dynamic_cast<DebugOverlay*>(g_debugOverlay.Get()); }

void DebugOverlay::RaiseCrashScreen(const NarrowString& message)
{
    s_crashMessage = message;
    g_debugOverlayException = true;
}

const NarrowString& DebugOverlay::GetCrashMessage() { return s_crashMessage; }

void DebugOverlay::ShowAccessIcons(bool show)
{
    m_showAccessIcons = show;
    // Drops file access noted before the switch, so the disk icon reports only later activity.
    g_vfsAccess.store(0);
}

void DebugOverlay::ShowPoolStats(bool show) { m_showPoolStats = show; }

void DebugOverlay::DrawText(Surface& target, int x, int y, const char* text)
{
    if (!text || !m_font) return;
    uint32_t rememberedFlags = m_font->m_flags;
    // Unsigned bytes keep codes above 127 positive for the glyph lookup and the colour division.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    bool coloured = false;
    float red = 1.0f, green = 1.0f, blue = 1.0f;
    int penX = x;
    while (*p) {
        unsigned char b = *p;
        if (b == COLOUR_ESCAPE) {
            // A cut-off escape at the end of the text ends the text.
            if (!p[1] || !p[2] || !p[3]) break;
            red = p[1] / 255.0f;
            green = p[2] / 255.0f;
            blue = p[3] / 255.0f;
            coloured = true;
            p += 4;
            continue;
        }
        ++p;
        if (b == '\t') {
            // Relative to the pen, not to tab stops: in "A\tB" drawn at 0, A ends at 6 and B
            // starts at 22.
            penX += TAB_ADVANCE;
            continue;
        }
        Rect cell = GlyphCell(b);
        if (coloured) {
            m_tint.SetColor(red, green, blue);
            m_tint.Apply(*m_font, target, penX, y, &cell);
        } else {
            target.Blit(static_cast<float>(penX), static_cast<float>(y), m_font.Get(), &cell);
        }
        penX += GLYPH_WIDTH;
    }
    m_font->m_flags |= rememberedFlags;
}

void DebugOverlay::TakeScriptErrors()
{
    std::vector<NarrowString> errors;
    {
        std::lock_guard<std::mutex> lock(s_scriptErrorMutex);
        // Swapping empties the queue in one step, so printing happens without the lock and never
        // holds up a reporting thread.
        errors.swap(s_scriptErrors);
    }
    if (errors.empty()) return;
    s_consoleEnabled.store(true);
    SuspendSound(MIXER_PAUSE_CONSOLE, true);
    for (const NarrowString& line : errors) Print(line);
}

void DebugOverlay::Update(float seconds)
{
    m_blink += seconds;
    // Restarts at -0.5 whatever the overshoot, so a long frame cannot push the timer out of its
    // range.
    if (m_blink > 0.5f) m_blink = -0.5f;
    TakeScriptErrors();
    if (s_consoleEnabled.load()) ScrollStep(seconds);
    // The counter stands still while neither the status text nor the FPS plot needs it.
    if (m_showFps || m_plots[PLOT_FPS]) {
        m_fpsCounter->Update(seconds);
        if (m_plots[PLOT_FPS]) m_plots[PLOT_FPS]->Update(seconds);
    }
    for (int slot = PLOT_MEMORY; slot < PLOT_COUNT; ++slot)
        if (m_plots[slot]) m_plots[slot]->Update(seconds);
    RemoteStep();
}

void DebugOverlay::Render(Surface& target)
{
    if (g_debugOverlayException) {
        RenderCrashScreen(target);
        return;
    }
    if (s_consoleEnabled.load()) {
        RenderConsole(target);
        return;
    }
    RenderStatus(target);
    if (m_showAccessIcons) {
        int w = target.GetWidth(), h = target.GetHeight();
        if (g_vfsAccess.load()) {
            target.Blit(static_cast<float>(w - m_diskIcon->GetWidth()), static_cast<float>(h - m_diskIcon->GetHeight()),
                        m_diskIcon.Get(), nullptr);
            // Cleared once drawn, so the icon lasts one frame unless new access sets the flag
            // again.
            g_vfsAccess.store(0);
        }
        if (g_netAccess.load()) {
            // Leaves room for the disk icon even when that is not drawn, so this one does not jump
            // sideways.
            target.Blit(static_cast<float>(w - m_diskIcon->GetWidth() - m_networkIcon->GetWidth()),
                        static_cast<float>(h - m_networkIcon->GetHeight()), m_networkIcon.Get(), nullptr);
            g_netAccess.store(0);
        }
    }
    RenderPlots(target);
    RenderPoolStats(target);
}

void DebugOverlay::RenderStatus(Surface& target)
{
    char text[32];
    if (m_showFps) {
        snprintf(text, sizeof(text), "FPS: %i", static_cast<int>(m_fpsCounter->m_rate + 0.5f));
        DrawText(target, 0, 0, text);
    }
    if (m_showMemory) {
        snprintf(text, sizeof(text), "MEM: %iKB", GetUsedMemory() / 1024);
        DrawText(target, m_showFps ? 70 : 0, 0, text);
    }
    if (m_showVideoMemory) {
        // The memory text takes at most 17 glyphs with a ten-digit number, 102 pixels, so 105 are
        // reserved for it and 70 for the FPS text; with both shown, this starts at 175.
        int x = m_showFps && m_showMemory ? 175 : m_showMemory ? 105 : m_showFps ? 70 : 0;
        snprintf(text, sizeof(text), "VRAM: %iKB", GetUsedVideoMemory() / 1024);
        DrawText(target, x, 0, text);
    }
}

void DebugOverlay::RenderPlots(Surface& target)
{
    int count = 0;
    for (const SmartPtr<DebugPlot>& plot : m_plots)
        if (plot) ++count;
    // Also keeps the division below from dividing by zero.
    if (count == 0) return;
    int w = target.GetWidth(), h = target.GetHeight();
    // Only existing plots share the width: two on 800 pixels get 400 each, are drawn 380 wide and
    // start at 10 and 410.
    int slotWidth = w / count;
    target.FillRect(0, static_cast<float>(h - 100), static_cast<float>(w), static_cast<float>(h), Color(0, 0, 0, 128));
    int x = 10;
    for (const SmartPtr<DebugPlot>& plot : m_plots) {
        if (!plot) continue;
        plot->Render(target, Rect{ x, h - 90, slotWidth - 20, 80 });
        x += slotWidth;
    }
}

void DebugOverlay::RenderPoolStats(Surface& target)
{
    if (!m_showPoolStats || !AllocPool::s_instance) return;
    int y = 32;
    for (AllocPool::Pool* pool = AllocPool::s_instance->GetFirstPool(); pool; pool = pool->GetNext(), y += 8) {
        // Five characters and the terminator; snprintf cuts longer sizes to their first five
        // digits.
        char size[6];
        snprintf(size, sizeof(size), "%5i", static_cast<int>(pool->GetBlockSize()));
        DrawText(target, 0, y, size);
        float top = static_cast<float>(y);
        target.FillRect(41, top, 147, top + 6, Color(0, 0, 0, 128));
        target.DrawRect(42.5f, top + 1.5f, 146.5f, top + 5.5f, Color(255, 255, 255, 255));
        // A pool without blocks has no bar.
        if (pool->GetBlockCount() == 0) continue;
        // Percentage used as pixels: 30 of 120 blocks gives 25, a bar from 44 to 69.
        uint32_t fill = 100u * pool->GetUsed() / pool->GetBlockCount();
        target.FillRect(44, top + 2, 44.0f + fill, top + 4, Color(255, 0, 0, 255));
    }
}

void DebugOverlay::RenderCrashScreen(Surface& target)
{
    const size_t w = std::max(s_crashMessage.size(), CRASH_MIN_WIDTH);
    // Each side adds a border cell and a blank one. A 20-character message makes 24 cells, 144
    // pixels, so x is 88 on a 320-pixel target.
    const size_t cells = w + 4;
    const int x = (target.GetWidth() - static_cast<int>(GLYPH_WIDTH * cells)) / 2;
    // Escape (4 bytes), the cells, the terminator.
    std::string line(4 + cells, ' ');
    line[0] = static_cast<char>(COLOUR_ESCAPE);
    line[1] = static_cast<char>(CRASH_RED);
    line[2] = static_cast<char>(CRASH_GREEN);
    line[3] = static_cast<char>(CRASH_BLUE);
    // Stays valid because the line is never resized; rows are rewritten in place behind the colour
    // escape.
    char* cell = &line[4];
    auto border = [&](unsigned char left, unsigned char fill, unsigned char right) {
        cell[0] = static_cast<char>(left);
        for (size_t i = 1; i + 1 < cells; ++i) cell[i] = static_cast<char>(fill);
        cell[cells - 1] = static_cast<char>(right);
    };

    // Rows lie 8 pixels apart from 100 to 148, one glyph height, so the border pieces join up.
    // Drawing order is free, which lets rows with equal content share one buffer.
    border(GLYPH_TOP_LEFT, GLYPH_HORIZONTAL, GLYPH_TOP_RIGHT);
    DrawText(target, x, 100, line.c_str());
    border(GLYPH_BOTTOM_LEFT, GLYPH_HORIZONTAL, GLYPH_BOTTOM_RIGHT);
    DrawText(target, x, 148, line.c_str());
    border(GLYPH_VERTICAL, ' ', GLYPH_VERTICAL);
    DrawText(target, x, 108, line.c_str());
    DrawText(target, x, 124, line.c_str());
    DrawText(target, x, 140, line.c_str());
    // Centres the title: a width of 15 puts it at cell 2 of 19, a width of 25 at cell 7 of 29.
    // While the timer is not above 0 the row stays blank.
    if (m_blink > 0.0f) memcpy(cell + (w - 11) / 2, CRASH_TITLE, strlen(CRASH_TITLE));
    DrawText(target, x, 116, line.c_str());
    // Wipes the title from the shared buffer before the message goes in; a short message would
    // otherwise leave parts of it visible.
    border(GLYPH_VERTICAL, ' ', GLYPH_VERTICAL);
    // Bytes that would end the line early or start an escape show as blanks.
    for (size_t i = 0; i < s_crashMessage.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s_crashMessage[i]);
        cell[2 + i] = (c == 0 || c == COLOUR_ESCAPE) ? ' ' : static_cast<char>(c);
    }
    DrawText(target, x, 132, line.c_str());
}

} // namespace Zelk
