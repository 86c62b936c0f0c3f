// The console's command table, key map, history, printing and scrolling.
#include <gtest/gtest.h>

#include <thread>

#include "DebugOverlayTestSupport.h"
#include "zelk/application/AbstractApp.h"
#include "zelk/application/DebugPlot.h"
#include "zelk/application/TimeSkew.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/IOStream.h"
#include "zelk/base/KeyCode.h"
#include "zelk/base/Lua.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"
#include "support/TestSupport.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/Vfs.h"

using namespace Zelk;

namespace {

// Drives the console in two ways: Run and Reply hand a finished line to RunCommand, while Type
// goes through the key codes and the input line.
class DebugConsoleTest : public OverlayRecordingTest {
protected:
    void TearDown() override
    {
        // Both are globals that the tests change, so they are put back before the next test can
        // see them.
        g_registry = nullptr;
        g_timeSkew = 1.0f;
        OverlayRecordingTest::TearDown();
    }

    // The lines a command prints on the screen, without the "> " echo.
    std::vector<NarrowString> Run(const NarrowString& line)
    {
        // Output is appended at the end, so the line count taken here marks where the reply
        // starts. RunCommand itself prints no echo; that comes with KEY_SELECT.
        size_t before = m_overlay->GetConsoleLines().size();
        m_overlay->RunCommand(line);
        const auto& lines = m_overlay->GetConsoleLines();
        return std::vector<NarrowString>(lines.begin() + before, lines.end());
    }

    // Gives the last line of the output. A silent command yields the marker text, since back() on
    // an empty vector is undefined.
    NarrowString Reply(const NarrowString& line)
    {
        std::vector<NarrowString> lines = Run(line);
        return lines.empty() ? NarrowString("<nothing>") : lines.back();
    }

    // Relies on the letter and digit key codes being consecutive. Characters outside the cases
    // below are skipped without notice, and KEY_SELECT is left to the caller.
    void Type(const char* keys)
    {
        for (const char* c = keys; *c; ++c) {
            if (*c >= 'a' && *c <= 'z') m_overlay->KeyDown(KEY_A + (*c - 'a'));
            else if (*c >= '0' && *c <= '9') m_overlay->KeyDown(KEY_0 + (*c - '0'));
            else if (*c == ' ') m_overlay->KeyDown(KEY_SPACE);
            else if (*c == '.') m_overlay->KeyDown(KEY_PERIOD);
            else if (*c == '/') m_overlay->KeyDown(KEY_SLASH);
        }
    }
};

} // namespace

// No type is given on the command line, so the spelling of the value alone decides it.
TEST_F(DebugConsoleTest, RegsetPicksTheTypeFromTheValue)
{
    g_registry = new Registry();
    struct Case {
        const char* line;
        const char* path;
        int type;
        const char* text; // string value, or the reply
    };
    // Quotes of either kind make a string and are not stored, true makes a bool and a decimal
    // point makes a float. xyz is no number and becomes the int 0, while 3000000000 exceeds
    // 2147483647, the largest 32-bit int, and becomes a float.
    const Case cases[] = {
        { "regset /settings/music 0.5", "/settings/music", RegistryKey::TYPE_FLOAT, nullptr },
        { "regset /settings/count 2", "/settings/count", RegistryKey::TYPE_INT, nullptr },
        { "regset /settings/name 'ab'", "/settings/name", RegistryKey::TYPE_STRING, "ab" },
        { "regset /settings/quoted \"ab\"", "/settings/quoted", RegistryKey::TYPE_STRING, "ab" },
        { "regset /settings/flag true", "/settings/flag", RegistryKey::TYPE_BOOL, nullptr },
        { "regset /a/b xyz", "/a/b", RegistryKey::TYPE_INT, nullptr },
        { "regset /a/big 3000000000", "/a/big", RegistryKey::TYPE_FLOAT, nullptr },
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Run(c.line).empty()) << c.line << ": no confirmation";
        const RegistryKey* key = g_registry->FindKey(c.path);
        ASSERT_NE(key, nullptr) << c.line;
        EXPECT_EQ(key->GetType(), c.type) << c.line;
        // Text is set for the string cases alone; the numbers and the flag are compared after the
        // loop.
        if (c.text) {
            EXPECT_STREQ(key->GetData().text, c.text) << c.line;
        }
    }
    EXPECT_FLOAT_EQ(g_registry->GetFloatValue("/settings/music"), 0.5f);
    EXPECT_EQ(g_registry->GetIntValue("/settings/count"), 2);
    EXPECT_EQ(g_registry->GetIntValue("/a/b"), 0);
    EXPECT_TRUE(g_registry->GetBoolValue("/settings/flag"));
    EXPECT_FLOAT_EQ(g_registry->GetFloatValue("/a/big"), 3e9f);

    // Here text is the expected reply, and path and type go unread. A trailing space makes the
    // difference between a missing parameter and an empty value; the last line is well formed, but
    // its key cannot be set.
    const Case failures[] = {
        { "regset /settings/music", nullptr, 0, "Bad params" },
        { "regset /settings/music ", nullptr, 0, "Empty value" },
        { "regset settings/music 1", nullptr, 0, "Bad registry path" },
        { "regset /machine/resolution/x 5", nullptr, 0, "Setting registry value failed" },
    };
    for (const Case& c : failures) EXPECT_EQ(Reply(c.line), c.text) << c.line;
    // The refused lines named this key too and must not have touched the value stored earlier.
    EXPECT_FLOAT_EQ(g_registry->GetFloatValue("/settings/music"), 0.5f);

    // Without a registry the commands have to answer instead of following a null pointer, also
    // when called by number.
    g_registry = nullptr;
    EXPECT_EQ(Reply("regset /a 1"), "Registry not available");
    EXPECT_EQ(Reply("reglist"), "Registry not available");
    EXPECT_EQ(Reply("3"), "Registry not available");
}

TEST_F(DebugConsoleTest, TimeskewReadsTheLeadingNumberAndTakesOnlyPositiveOnes)
{
    // The order counts: the last entry leaves the skew at 0.25, the value that the refused lines
    // below must keep.
    const struct {
        const char* line;
        float skew;
    } taken[] = {
        { "timeskew 0.5", 0.5f }, { "9 2.5e1", 25.0f }, { "timeskew 1e-1", 0.1f }, { "9 +3", 3.0f },
        // As the C library reads a number: what follows it is not read.
        { "timeskew 1e-1x", 0.1f }, { "timeskew 0.5 ", 0.5f }, { "9  0.75", 0.75f }, { "timeskew 2,5", 2.0f },
        { "9 0.25", 0.25f },
    };
    for (const auto& t : taken) {
        EXPECT_TRUE(Run(t.line).empty()) << t.line;
        EXPECT_FLOAT_EQ(g_timeSkew, t.skew) << t.line;
    }
    // The long row of nines is above the largest float, about 3.4e38, and 1e-60 is below the
    // smallest, so it would turn into 0. Infinity and NaN are refused as well, although they parse
    // as numbers.
    for (const char* refused : { "timeskew 0", "timeskew -2", "timeskew abc", "9 ", "timeskew 99999999999999999999999999999999999999999",
                                 "timeskew 1e-60", "timeskew inf", "timeskew nan" }) {
        EXPECT_EQ(Reply(refused), "Bad time skew") << refused;
        EXPECT_FLOAT_EQ(g_timeSkew, 0.25f) << refused << " keeps the old skew";
    }
    // Without a space after it the word does not match the command at all, whereas "9 " above
    // matches and then lacks its number.
    EXPECT_EQ(Reply("timeskew"), "Unknown command");
}

TEST_F(DebugConsoleTest, PlotCommandsCreateAndDropPlots)
{
    // One digit for each plot slot, slot 0 leftmost, so 1000 means that just the first plot
    // exists.
    auto shown = [&] {
        std::string s;
        for (int i = 0; i < DebugOverlay::PLOT_COUNT; ++i) s += m_overlay->GetPlot(i) ? '1' : '0';
        return s;
    };
    Run("plot f");
    EXPECT_EQ(shown(), "1000");
    // The bare command fills the gaps as long as a plot is missing, and drops the lot once none
    // is.
    Run("plot");
    EXPECT_EQ(shown(), "1111") << "missing plots are created";
    Run("6");
    EXPECT_EQ(shown(), "0000") << "all shown: all dropped";
    // From 0000 these three commands switch on one slot each. The later "plot m" finds slot 1
    // already on and so drops it, which turns 0111 into 0011.
    Run("62");
    Run("plot v");
    Run("64");
    EXPECT_EQ(shown(), "0111");
    Run("plot m");
    EXPECT_EQ(shown(), "0011");
    // A count of 1 means that the overlay's own reference is the sole one, so dropping the plot
    // there really frees it.
    EXPECT_EQ(m_overlay->GetPlot(DebugOverlay::PLOT_VIDEO_MEMORY)->GetRefCount(), 1);
}

TEST_F(DebugConsoleTest, HelpListsAndUnknownCommands)
{
    std::vector<NarrowString> help = Run("help");
    // The help has 15 lines although its numbering ends at 13. Other tests here count on the 15 as
    // well.
    ASSERT_EQ(help.size(), 15u);
    EXPECT_EQ(help.front(), "1. assets: show managed assets");
    EXPECT_EQ(help.back(), "13. pool: pool allocator stats");
    EXPECT_EQ(Run(""), help);
    EXPECT_EQ(Reply("frobnicate now"), "Unknown command");
    EXPECT_EQ(Reply("logging"), "Logging enabled");
    EXPECT_TRUE(m_overlay->IsLogging());
    // The number is the same switch as the word, so this second call turns logging off again.
    EXPECT_EQ(Reply("4"), "Logging disabled");
    EXPECT_EQ(Reply("texts"), "TextDict not available");
    EXPECT_EQ(Reply("assets"), "AssetDict not available");
    g_assetDict = new AssetDict();
    EXPECT_EQ(Run("1"), (std::vector<NarrowString>{ "Assets maintained by AssetDict:", "Held/total: 0/0" }));
    {
        // The block keeps this surface referenced from outside while the listing runs.
        SmartPtr<Surface> alive(new Surface(2, 2, 3));
        g_assetDict->Insert<Surface>("b/alive.png", alive, false);
        // The true makes the dictionary hold the surface itself, so it outlives the temporary
        // pointer. The next one is inserted with false, and its surface is gone when the statement
        // ends.
        g_assetDict->Insert<Surface>("a/held.png", SmartPtr<Surface>(new Surface(2, 2, 3)), true);
        g_assetDict->Insert<Surface>("c/gone.png", SmartPtr<Surface>(new Surface(2, 2, 3)), false);
        // The listing is sorted by path, not by insertion. C marks a surface held by the
        // dictionary, a star one kept alive elsewhere and a blank one that is gone; 2/3 counts the
        // first two kinds against the total.
        EXPECT_EQ(Run("assets"), (std::vector<NarrowString>{ "Assets maintained by AssetDict:", "C a/held.png",
                                                             "* b/alive.png", "  c/gone.png", "Held/total: 2/3" }));
    }
    g_assetDict = nullptr;

    // Raised by hand, so that the check below can see the command clear it.
    g_vfsAccess = 1;
    Run("floppy");
    EXPECT_TRUE(m_overlay->m_showAccessIcons);
    EXPECT_EQ(g_vfsAccess.load(), 0) << "switching the icons clears the file flag";
    Run("13");
    EXPECT_TRUE(m_overlay->m_showPoolStats);
    // The eleven are the Run and Reply calls above, with the empty line, the unknown command and
    // the repeated assets included.
    EXPECT_EQ(m_overlay->GetHistory().size(), 11u) << "every screen command enters the history";
}

TEST_F(DebugConsoleTest, ListingsOfRegistryCallbacksAndTexts)
{
    g_registry = new Registry();
    g_registry->SetInt("/game/level", 3);
    g_registry->SetString("/game/name", "x");
    std::vector<NarrowString> lines = Run("reglist");
    // The registry may list further keys, so just the first four lines are pinned down.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(DebugOverlay::StripColourEscapes(lines[0]), "[root]");
    // A colour escape is the byte 1 followed by three colour bytes; StripColourEscapes removes
    // these four and leaves the text.
    EXPECT_EQ(lines[0], NarrowString("\x01\xc0\xc0\xff[root]"));
    EXPECT_EQ(DebugOverlay::StripColourEscapes(lines[1]), "  [game]");
    EXPECT_EQ(DebugOverlay::StripColourEscapes(lines[2]), "    level: 3");
    EXPECT_EQ(DebugOverlay::StripColourEscapes(lines[3]), "    name: \"x\"");

    auto callback = [](void*, const NarrowString&, RegistryKey*) {};
    // /b is registered before /a, yet the listing puts /a first.
    g_registry->AddCallback("/b", callback, nullptr, "OnB", "b.cpp", 1);
    g_registry->AddCallback("/a", callback, nullptr, "OnA1", "a.cpp", 2);
    // The pointer value 1 is never followed, as the callback ignores its arguments. It merely
    // gives the second entry on /a a different user pointer.
    g_registry->AddCallback("/a", callback, reinterpret_cast<void*>(1), "OnA2", "a.cpp", 3);
    lines = Run("regcallbacks");
    // Two path lines and three callback lines, each callback indented below its path.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "/a");
    EXPECT_EQ(lines[1].substr(0, 2), "  ");
    EXPECT_NE(lines[1].find("OnA1"), std::string::npos);
    EXPECT_NE(lines[2].find("OnA2"), std::string::npos);
    EXPECT_EQ(lines[3], "/b");

    g_textDict = new TextDict();
    // The dictionary is empty and the output is not compared; the command just has to cope with
    // having nothing to list.
    Run("texts");
    g_textDict = nullptr;
}

TEST_F(DebugConsoleTest, RegisteredCommandsGetTheirArguments)
{
    struct Call {
        NarrowString arguments;
        int count = 0;
    } call;
    // The lambda captures nothing, so it can convert to a plain function pointer. Its state comes
    // in through the user pointer, which is the local struct above.
    auto function = [](void* user, const NarrowString& arguments, DebugOverlay::Connection* connection) {
        Call* c = static_cast<Call*>(user);
        c->arguments = arguments;
        ++c->count;
        // A command run from the screen has no connection to answer to.
        EXPECT_EQ(connection, nullptr);
    };
    size_t helpBefore = m_overlay->GetHelpLines().size();
    m_overlay->AddCommand("spawn", function, &call, "spawn a thing");
    // A second registration under a taken name still adds a help line, but its null function must
    // not replace the first one.
    m_overlay->AddCommand("spawn", nullptr, nullptr, "");
    EXPECT_EQ(m_overlay->GetHelpLines().size(), helpBefore + 2);
    EXPECT_EQ(m_overlay->GetHelpLines()[helpBefore], "spawn: spawn a thing");
    EXPECT_EQ(m_overlay->GetHelpLines()[helpBefore + 1], "spawn");
    Run("spawn goblin 3");
    EXPECT_EQ(call.arguments, "goblin 3");
    Run("spawn");
    EXPECT_EQ(call.arguments, "");
    EXPECT_EQ(call.count, 2) << "the first registration stays";
    m_overlay->RemoveCommand("spawn");
    // One removal is enough, so the second registration has left nothing behind that would answer.
    EXPECT_EQ(Reply("spawn"), "Unknown command");
}

TEST_F(DebugConsoleTest, KeyMapWithAndWithoutShift)
{
    struct Case {
        int key;
        char plain;
        char shifted;
    };
    // The bare numbers are key codes used without a named constant. Both passes below press the
    // keys in this order and build the expected line as they go.
    const Case cases[] = {
        { KEY_0, '0', ')' }, { KEY_2, '2', '@' }, { KEY_9, '9', '(' },  { KEY_A, 'a', 'A' },
        { KEY_Z, 'z', 'Z' }, { KEY_SPACE, ' ', ' ' }, { KEY_QUOTE, '\'', '"' }, { KEY_SLASH, '/', '?' },
        { KEY_PERIOD, '.', '>' }, { KEY_EQUALS, '=', '+' }, { 35, ';', ':' }, { 36, ',', '<' },
        { 37, '-', '_' }, { KEY_LEFT_BRACKET, '[', '{' }, { KEY_RIGHT_BRACKET, ']', '}' },
    };
    std::string plain, shifted;
    for (const Case& c : cases) {
        m_overlay->KeyDown(c.key);
        plain += c.plain;
    }
    EXPECT_EQ(m_overlay->GetInputLine(), plain);
    for (size_t i = 0; i < plain.size(); ++i) m_overlay->KeyDown(KEY_BACK);
    EXPECT_EQ(m_overlay->GetInputLine(), "");
    // One more than there are characters: deleting from an empty line must do nothing.
    m_overlay->KeyDown(KEY_BACK);
    // Shift is a state that lasts from its key down to its key up, so one press covers the whole
    // loop.
    m_overlay->KeyDown(KEY_SHIFT);
    for (const Case& c : cases) {
        m_overlay->KeyDown(c.key);
        shifted += c.shifted;
    }
    EXPECT_EQ(m_overlay->GetInputLine(), shifted);
    m_overlay->KeyUp(KEY_SHIFT);
    m_overlay->KeyDown(KEY_A);
    EXPECT_EQ(m_overlay->GetInputLine().back(), 'a');
    // Codes without a character, among them -1 and 500 far outside the map, must leave the input
    // line alone.
    for (int ignored : { int(KEY_HASH), int(KEY_MENU), 40, 500, -1 }) m_overlay->KeyDown(ignored);
    EXPECT_EQ(m_overlay->GetInputLine(), shifted + "a");
}

TEST_F(DebugConsoleTest, SelectRunsTheInputAndHistoryBrowses)
{
    // With an empty history, browsing either way must not reach for an entry.
    m_overlay->KeyDown(KEY_DOWN);
    m_overlay->KeyDown(KEY_UP);
    EXPECT_EQ(m_overlay->GetInputLine(), "") << "no history yet";
    for (const char* command : { "a", "b", "c" }) {
        Type(command);
        m_overlay->KeyDown(KEY_SELECT);
    }
    EXPECT_EQ(m_overlay->GetInputLine(), "");
    // A reference, so later reads of size() include what has been printed since.
    const auto& lines = m_overlay->GetConsoleLines();
    // KEY_SELECT first echoes the line and then prints the reply, so the echo is last but one.
    EXPECT_EQ(lines[lines.size() - 2], "> c");
    EXPECT_EQ(lines.back(), "Unknown command");
    m_overlay->KeyDown(KEY_UP);
    m_overlay->KeyDown(KEY_UP);
    EXPECT_EQ(m_overlay->GetInputLine(), "b");
    m_overlay->KeyDown(KEY_DOWN);
    EXPECT_EQ(m_overlay->GetInputLine(), "c");
    // The newest entry is the end of the way down; the line stays at c and is not cleared.
    m_overlay->KeyDown(KEY_DOWN);
    EXPECT_EQ(m_overlay->GetInputLine(), "c");
    m_overlay->KeyDown(KEY_UP);
    m_overlay->KeyDown(KEY_UP);
    m_overlay->KeyDown(KEY_UP);
    EXPECT_EQ(m_overlay->GetInputLine(), "a") << "stops at the oldest entry";

    // The line holds just "a", so one deletion empties it.
    m_overlay->KeyDown(KEY_BACK);
    size_t before = lines.size();
    m_overlay->KeyDown(KEY_SELECT);
    // 16 is one echo line plus the 15 lines of help.
    EXPECT_EQ(lines.size(), before + 16) << "an empty line prints the help";
}

TEST_F(DebugConsoleTest, PrintSplitsLinesAndKeepsScrolledViews)
{
    size_t before = m_overlay->GetConsoleLines().size();
    // The trailing newline opens a third, empty line.
    m_overlay->Print("one\ntwo\n");
    ASSERT_EQ(m_overlay->GetConsoleLines().size(), before + 3);
    EXPECT_EQ(m_overlay->GetConsoleLines()[before + 1], "two");
    EXPECT_EQ(m_overlay->GetConsoleLines()[before + 2], "");
    EXPECT_EQ(m_overlay->GetScroll(), 0) << "at the newest line the view follows";
    m_overlay->KeyDown(KEY_VOLUME_DOWN);
    m_overlay->Print("three");
    // One press went back 20 lines. The new line then pushes the offset to 21, so the same text
    // stays in view.
    EXPECT_EQ(m_overlay->GetScroll(), 21);
    m_overlay->KeyDown(KEY_VOLUME_UP);
    m_overlay->KeyDown(KEY_VOLUME_UP);
    // Two presses would lead from 21 to 1 and then to -19, so the offset has to stop at 0.
    EXPECT_EQ(m_overlay->GetScroll(), 0);
    // Touches with ids 3 and 4 page back and forward by 20 lines, like the volume keys. The offset
    // may exceed the few lines here, as nothing has been rendered that would limit it.
    m_overlay->TouchDown(0, 0, 3);
    EXPECT_EQ(m_overlay->GetScroll(), 20);
    m_overlay->TouchDown(0, 0, 4);
    EXPECT_EQ(m_overlay->GetScroll(), 0);

    m_overlay->KeyDown(KEY_RIGHT);
    m_overlay->KeyDown(KEY_RIGHT);
    EXPECT_EQ(m_overlay->GetHorizontalOffset(), 20);
    m_overlay->KeyDown(KEY_LEFT);
    m_overlay->KeyDown(KEY_LEFT);
    // Two steps of 10 were made to the right; the third step back must not go below 0.
    m_overlay->KeyDown(KEY_LEFT);
    EXPECT_EQ(m_overlay->GetHorizontalOffset(), 0);
}

TEST_F(DebugConsoleTest, DragAndFlingScrollByLines)
{
    DebugOverlay::s_consoleEnabled = true;
    m_overlay->TouchDown(0, 100, 0);
    m_overlay->TouchMove(0, 112, 0);
    m_overlay->TouchMove(0, 122, 0);
    // Moves are just collected until an update turns them into lines: 12 + 10 = 22 pixels, and 22
    // / 7 gives 3.
    m_overlay->Update(0.01f);
    EXPECT_EQ(m_overlay->GetScroll(), 3) << "22 pixels: three lines of 7";
    // From 122 to 92 is 30 pixels up, four whole lines, one more than the three scrolled so far.
    m_overlay->TouchMove(0, 92, 0);
    m_overlay->Update(0.01f);
    EXPECT_EQ(m_overlay->GetScroll(), 0) << "dragging up stops at the newest line";

    m_overlay->TouchMove(0, 102, 0);
    m_overlay->TouchUp(0, 102, 0);
    // No update has run since the move, so neither the drag nor the fling shows yet.
    EXPECT_EQ(m_overlay->GetScroll(), 0);
    // Velocity 10: after 0.25 s two fling steps add 10 and 8 units; every
    // 2 units beyond the first 2 are a line.
    m_overlay->Update(0.25f);
    // The steps add up to 18 units; 18 - 2 = 16, and 16 / 2 = 8 lines.
    EXPECT_EQ(m_overlay->GetScroll(), 8);

    m_overlay->TouchDown(0, 0, 7);
    m_overlay->TouchDown(0, 50, 0);
    m_overlay->TouchMove(0, 40, 0);
    m_overlay->TouchUp(0, 40, 0);
    // A full second is long enough for the fling to use up the 8 lines and run into the limit.
    m_overlay->Update(1.0f);
    EXPECT_EQ(m_overlay->GetScroll(), 0) << "a fling upwards ends at the newest line";
}

TEST_F(DebugConsoleTest, ConsoleRowsArrowsAndScrollBar)
{
    DebugOverlay::s_consoleEnabled = true;
    // The version line is line 0; lines 1 to 4 follow.
    for (int i = 1; i < 5; ++i) m_overlay->Print(NarrowString("L") << i);
    m_overlay->Render(*m_target);
    // Row r is drawn at y = (r + 1) * 8. Five lines on 72 rows start at row 72 - 5 = 67, hence 68
    // * 8.
    EXPECT_EQ(TextAt(0, 68 * 8).substr(0, 4), "ZELK") << "a short list sits at the bottom, from row 67";
    EXPECT_EQ(TextAt(0, 72 * 8), "L4") << "the last row is row 71";
    EXPECT_EQ(TextAt(0, 69 * 8), "L1");
    EXPECT_EQ(TextAt(0, 0), "");
    EXPECT_TRUE(Quads(Color(128, 128, 128, 255)).empty()) << "no scroll bar";

    // This makes 100 lines in all, 28 more than fit on the 72 rows.
    for (int i = 5; i < 100; ++i) m_overlay->Print(NarrowString("L") << i);
    const std::string up = " \xa0\xa0\xa0", down = " \xa1\xa1\xa1";
    struct Step {
        int volumeDownPresses;
        const char* firstRow;
        const char* lastRow;
        bool upArrows;
        bool downArrows;
        int scrollAfter;
    };
    const Step steps[] = {
        { 0, "L28", "L99", true, false, 0 },
        { 1, "L8", "L79", true, true, 20 },
        { 1, nullptr, "L71", false, true, 28 },
    };
    for (const Step& s : steps) {
        for (int i = 0; i < s.volumeDownPresses; ++i) m_overlay->KeyDown(KEY_VOLUME_DOWN);
        // Clears the previous frame, or TextAt and Quads could find its output.
        m_batcher->ClearRecord();
        m_overlay->Render(*m_target);
        if (s.firstRow) {
            EXPECT_EQ(TextAt(0, 8), s.firstRow);
        }
        EXPECT_EQ(TextAt(0, 72 * 8), s.lastRow);
        EXPECT_EQ(TextAt(0, 0) == up, s.upArrows);
        EXPECT_EQ(TextAt(0, HEIGHT - 16) == down, s.downArrows);
        EXPECT_EQ(m_overlay->GetScroll(), s.scrollAfter);
        EXPECT_FALSE(Quads(Color(128, 128, 128, 255)).empty()) << "scroll bar";
    }

    m_overlay->KeyDown(KEY_RIGHT);
    m_batcher->ClearRecord();
    m_overlay->Render(*m_target);
    // With the offset at 28, y = 8 * 6 is row 5 and shows L5. Shifted by 10, nothing of its two
    // characters is left.
    EXPECT_EQ(TextAt(0, 8 * 6), "\xa2") << "a short line shows only the left arrow";
}

namespace {

// Counts what gets past the base class, so a test can tell whether a key or a step went to the
// application or to the console.
class QuitRecordingApp : public AbstractApp {
public:
    QuitRecordingApp() : AbstractApp(FLAG_GAME) {}
    void Update(float) override { ++updates; }
    void OnKeyDown(int) override { ++appKeys; }
    void Quit() override { ++quits; }
    int updates = 0;
    int appKeys = 0;
    int quits = 0;
};

} // namespace

// Runs without the fixture, because here the application owns the overlay and releases it.
TEST(DebugOverlayAppTest, ApplicationBaseOpensTheConsoleAndExitQuits)
{
    SmartPtr<QuitRecordingApp> app(new QuitRecordingApp());
    DebugOverlay::Create();
    DebugOverlay* overlay = DebugOverlay::GetInstance();
    app->KeyDown(KEY_TILDE);
    EXPECT_TRUE(DebugOverlay::s_consoleEnabled);
    // The keys go through the application, not straight to the overlay, so the routing in the base
    // class is tested too.
    for (int key : { int(KEY_E), int(KEY_X), int(KEY_I), int(KEY_T) }) app->KeyDown(key);
    EXPECT_EQ(overlay->GetInputLine(), "exit");
    EXPECT_EQ(app->appKeys, 0);
    app->Step(0.1f);
    EXPECT_EQ(app->updates, 0) << "the application waits while the console is open";
    app->KeyDown(KEY_SELECT);
    EXPECT_EQ(app->quits, 1);
    // Quit is overridden and just counts, so the application lives on and the console has to be
    // closed by its key.
    app->KeyDown(KEY_TILDE);
    EXPECT_FALSE(DebugOverlay::s_consoleEnabled);
    app->Step(0.1f);
    EXPECT_EQ(app->updates, 1);
    // The plain overlay pointer taken above must not be used after this.
    app = nullptr;
    EXPECT_FALSE(g_debugOverlay) << "the application base releases the overlay";
}

TEST_F(DebugConsoleTest, ScriptErrorsOpenTheConsoleAtTheNextUpdate)
{
    ASSERT_NE(Lua::s_errorReporter, nullptr);
    size_t before = m_overlay->GetConsoleLines().size();
    // Scripts may fail on a loader thread; the report waits for the update.
    std::thread loader([] { Lua::s_errorReporter("Fatal error reading file ai.lua", "ai.lua:3: boom"); });
    // Joined before the checks, so the report has been handed in and a console that is still
    // closed proves that it waits.
    loader.join();
    EXPECT_FALSE(DebugOverlay::s_consoleEnabled);
    m_overlay->Update(0.01f);
    EXPECT_TRUE(DebugOverlay::s_consoleEnabled);
    ASSERT_EQ(m_overlay->GetConsoleLines().size(), before + 2);
    EXPECT_EQ(m_overlay->GetConsoleLines()[before], "Fatal error reading file ai.lua");
    EXPECT_EQ(m_overlay->GetConsoleLines()[before + 1], "ai.lua:3: boom");
    g_debugOverlay = nullptr;
    EXPECT_EQ(Lua::s_errorReporter, nullptr) << "removed with the last overlay";
}

TEST_F(DebugConsoleTest, TextListingShowsIdsWithUtf8TextsAndLogFollowsTheSwitch)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::MakeDirs("app/native"));
    // The file has IDS_B first, so the listing shows that it sorts by id. The two bytes after
    // "caf" are one UTF-8 character and must come out unchanged.
    ASSERT_TRUE(TestSupport::WriteFileText("app/native/en.xml",
                                           "<strings><string id=\"IDS_B\">b</string>"
                                           "<string id=\"IDS_A\">caf\xC3\xA9</string></strings>"));
    Vfs::Init();
    Vfs::MountNative("", "", 0);
    g_textDict = new TextDict();
    g_textDict->Load("en.xml");
    EXPECT_EQ(Run("texts"), (std::vector<NarrowString>{ "IDS_A -> caf\xC3\xA9", "IDS_B -> b" }));
    // The dictionary goes before the file system it was loaded through is shut down.
    g_textDict = nullptr;
    Vfs::Shutdown();

    // Printing the help puts a known line last, so the check after Log("quiet") would notice an
    // added one.
    EXPECT_EQ(Run("").size(), 15u);
    m_overlay->Log("quiet");
    EXPECT_EQ(m_overlay->GetConsoleLines().back(), "13. pool: pool allocator stats") << "logged while logging is off";
    Run("logging");
    m_overlay->Log("heard");
    EXPECT_EQ(m_overlay->GetConsoleLines().back(), "heard");
}
