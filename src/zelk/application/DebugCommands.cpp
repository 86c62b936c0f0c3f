// The debug console's command set: a fixed table of built-in commands
// (listings, registry edits, plots, time skew, flags, quitting), then the
// commands an application registers.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "zelk/application/AbstractApp.h"
#include "zelk/application/DebugOverlay.h"
#include "zelk/application/DebugPlot.h"
#include "zelk/application/FpsCounter.h"
#include "zelk/application/TimeSkew.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/IOStream.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"
#include "zelk/system/CUtils.h"
#include "zelk/system/Memory.h"

namespace Zelk {

namespace {

// StoreHelpLines copies these into m_helpLines, which PrintHelp prints. The text is separate from
// BUILT_IN_COMMANDS, so adding a command there does not add a line here.
const char* const HELP_LINES[] = {
    "1. assets: show managed assets",
    "           star denotes held asset",
    "2. reglist: lists registry keys",
    "3. regcallbacks: lists registry callbacks",
    "regset reg/path value: sets registry key",
    "4. logging: switch ZELK_MSG logging",
    "5. texts: show text dictionary",
    "6. plot: show / hide all debug plots",
    "  61. plot f: show / hide fps plot",
    "  62. plot m: show / hide memory plot",
    "  63. plot v: show / hide video memory plot",
    "7. exit: close application",
    "8. floppy: show disk access indicator",
    "9. timeskew skew: set time skew",
    "13. pool: pool allocator stats",
};

// These are streamed as C strings in front of the text they colour, so no byte before the closing
// 0 may itself be 0, or the rest of the code would be cut off.
const char NODE_COLOUR[] = { 1, char(192), char(192), char(255), 0 };
const char KEY_COLOUR[] = { 1, char(255), char(128), char(128), 0 };
const char VALUE_COLOUR[] = { 1, char(255), char(255), char(255), 0 };

// The counter plot samples this; nothing counts it yet.
int32_t s_plotCounter = 0;

// Gives 0 while there is no overlay or no counter, so a plot can sample at any time.
float SampleFps()
{
    DebugOverlay* overlay = DebugOverlay::GetInstance();
    return overlay && overlay->GetFpsCounter() ? overlay->GetFpsCounter()->m_rate : 0.0f;
}
float SampleMemory() { return GetUsedMemory() * (1.0f / 1024.0f); }
float SampleVideoMemory() { return GetUsedVideoMemory() * (1.0f / 1024.0f); }
float SampleCounter() { return static_cast<float>(s_plotCounter); }

// Indexed by the plot slot, so the order must match the PLOT_ constants that the toggle commands
// pass to TogglePlot.
const DebugPlot::ValueFunction PLOT_SOURCES[DebugOverlay::PLOT_COUNT] = {
    SampleFps, SampleMemory, SampleVideoMemory, SampleCounter,
};

} // namespace

// RunCommand takes the first row that matches. Names of prefix rows end in a blank, so "9 0.5"
// sets the skew while a bare "9" does not match that row. The empty name in the last row makes an
// empty input line print the help.
const DebugOverlay::BuiltInCommand DebugOverlay::BUILT_IN_COMMANDS[] = {
    { "1", "assets", false, &DebugOverlay::ListAssets },
    { "2", "reglist", false, &DebugOverlay::ListRegistry },
    { "3", "regcallbacks", false, &DebugOverlay::ListRegistryCallbacks },
    { "regset ", nullptr, true, &DebugOverlay::SetRegistryValue },
    { "4", "logging", false, &DebugOverlay::SwitchLogging },
    { "5", "texts", false, &DebugOverlay::ListTexts },
    { "6", "plot", false, &DebugOverlay::ToggleAllPlots },
    { "61", "plot f", false, &DebugOverlay::ToggleFpsPlot },
    { "62", "plot m", false, &DebugOverlay::ToggleMemoryPlot },
    { "63", "plot v", false, &DebugOverlay::ToggleVideoMemoryPlot },
    { "64", "plot b", false, &DebugOverlay::ToggleCounterPlot },
    { "7", "exit", false, &DebugOverlay::Exit },
    { "8", "floppy", false, &DebugOverlay::ToggleAccessIcons },
    { "9 ", "timeskew ", true, &DebugOverlay::SetTimeSkew },
    { "13", "pool", false, &DebugOverlay::TogglePoolStats },
    { "", "help", false, &DebugOverlay::PrintHelp },
};

void DebugOverlay::StoreHelpLines()
{
    for (const char* line : HELP_LINES) m_helpLines.push_back(line);
}

// Tries the built-in table first and the registered commands second, so a registered command with
// the exact name of a built-in one is never reached. The connection is passed on to the handler so
// that its answer goes back to whoever typed the line; null means the local console.
void DebugOverlay::RunCommand(const NarrowString& line, Connection* connection)
{
    // Only local lines enter the history; remote ones would mix into what the Up key recalls. An
    // index of -1 means no entry is being browsed, so the next Up starts at the newest.
    if (!connection) {
        m_history.push_back(line);
        m_historyIndex = -1;
    }
    for (const BuiltInCommand& command : BUILT_IN_COMMANDS) {
        for (const char* name : { command.name, command.alias }) {
            // A row may have no alias, as "regset " does.
            if (!name) continue;
            if (command.prefix) {
                size_t length = strlen(name);
                // Compares only the first characters of the line: "9 0.5" starts with "9 ", and
                // the handler receives "0.5".
                if (line.compare(0, length, name) == 0) {
                    (this->*command.handler)(line.substr(length), connection);
                    return;
                }
            } else if (line == name) {
                (this->*command.handler)(NarrowString(), connection);
                return;
            }
        }
    }
    // Cuts at the first blank only: "foo a b" runs foo with "a b". Without a blank, find gives
    // npos, so the name is the whole line and the arguments are empty.
    size_t blank = line.find(' ');
    NarrowString name = line.substr(0, blank);
    NarrowString arguments = blank == std::string::npos ? NarrowString() : NarrowString(line.substr(blank + 1));
    auto found = m_commands.find(name);
    if (found == m_commands.end()) {
        Print("Unknown command", connection);
        return;
    }
    // The user pointer given to AddCommand is handed back untouched as the function's first
    // argument.
    found->second.function(found->second.user, arguments, connection);
}

void DebugOverlay::ListAssets(const NarrowString&, Connection* connection)
{
    if (!g_assetDict) {
        Print("AssetDict not available", connection);
        return;
    }
    Print("Assets maintained by AssetDict:", connection);
    // "C " held by the dictionary, "* " still alive elsewhere, blanks gone.
    std::vector<AssetDict::EntryInfo> entries = g_assetDict->ListEntries();
    int held = 0;
    for (const AssetDict::EntryInfo& entry : entries) {
        NarrowString line(entry.held ? "C " : entry.alive ? "* " : "  ");
        // Counts both the "C " and the "* " entries. Two held, one alive elsewhere and one gone
        // print as "Held/total: 3/4".
        if (entry.held || entry.alive) ++held;
        line += entry.name;
        Print(line, connection);
    }
    NarrowString totals("Held/total: ");
    totals << held << "/" << static_cast<int>(entries.size());
    Print(totals, connection);
}

void DebugOverlay::ListRegistry(const NarrowString&, Connection* connection)
{
    if (!g_registry) {
        Print("Registry not available", connection);
        return;
    }
    ListRegistryNode("root", &g_registry->Root(), 0, connection);
}

// Prints a node's title, then its keys, then its children by recursion, each level two blanks
// deeper: root stands at 0, its keys and child titles at 2, the children's keys at 4. nodePointer
// must point to a Registry::Node, since it is cast back unchecked.
void DebugOverlay::ListRegistryNode(const std::string& name, const void* nodePointer, int indent, Connection* connection)
{
    const Registry::Node& node = *static_cast<const Registry::Node*>(nodePointer);
    NarrowString title(static_cast<size_t>(indent), ' ');
    title << NODE_COLOUR << "[" << name << "]";
    Print(title, connection);
    for (const auto& entry : node.keys) {
        NarrowString line(static_cast<size_t>(indent + 2), ' ');
        line << KEY_COLOUR << entry.first << VALUE_COLOUR;
        const RegistryKey& key = *entry.second;
        RegistryKey::Data data = key.GetData();
        switch (key.GetType()) {
        case RegistryKey::TYPE_BOOL:
            line << (data.AsBool() ? ": true" : ": false");
            break;
        case RegistryKey::TYPE_INT:
            line << ": " << static_cast<int>(data.AsInt());
            break;
        case RegistryKey::TYPE_FLOAT: {
            // Large enough for any finite float: the longest "%f" text has a sign, 39 digits, the
            // point and 6 decimals, 47 characters before the closing 0.
            char number[64];
            snprintf(number, sizeof(number), "%f", static_cast<double>(data.AsFloat()));
            line << ": " << number;
            break;
        }
        case RegistryKey::TYPE_STRING:
            // A string key may carry a null text, which is shown as an empty pair of quotes.
            line << ": \"" << (data.text ? data.text : "") << "\"";
            break;
        // A key of another type is listed by its name alone.
        default:
            break;
        }
        Print(line, connection);
    }
    for (const auto& child : node.children) ListRegistryNode(child.first, child.second.get(), indent + 2, connection);
}

void DebugOverlay::ListRegistryCallbacks(const NarrowString&, Connection* connection)
{
    if (!g_registry) {
        Print("Registry not available", connection);
        return;
    }
    // The map gathers callbacks with the same prefix under one heading and sorts the headings;
    // within a group the descriptions keep the order in which the registry returned them.
    std::map<std::string, std::vector<NarrowString>> byPrefix;
    for (const Registry::Callback& callback : g_registry->GetCallbacks())
        byPrefix[callback.prefix].push_back(callback.description);
    for (const auto& group : byPrefix) {
        Print(group.first, connection);
        for (const NarrowString& description : group.second) Print("  " + description, connection);
    }
}

// Takes "path value" and derives the key's type from how the value is written: true or false,
// quoted text, or else a number. Each refusal prints its reason and leaves before any setter is
// called.
void DebugOverlay::SetRegistryValue(const NarrowString& arguments, Connection* connection)
{
    if (!g_registry) {
        Print("Registry not available", connection);
        return;
    }
    // The first blank ends the path, so a path cannot contain blanks but a quoted value can.
    size_t blank = arguments.find(' ');
    if (blank == std::string::npos) {
        Print("Bad params", connection);
        return;
    }
    NarrowString path = arguments.substr(0, blank);
    NarrowString value = arguments.substr(blank + 1);
    if (value.empty()) {
        Print("Empty value", connection);
        return;
    }
    RegistryKey* key = g_registry->FindKey(path.c_str(), true);
    if (!key) {
        Print("Bad registry path", connection);
        return;
    }
    bool ok;
    char first = value.front(), last = value.back();
    if (value == "true") {
        ok = key->SetBool(true);
    } else if (value == "false") {
        // This and the test for true match the exact lower-case word; in quotes the same word is
        // stored as a string.
        ok = key->SetBool(false);
    } else if (value.size() >= 2 && first == last && (first == '\'' || first == '"')) {
        // Quotes must match at both ends and are stripped: '42' stores a string where a bare 42
        // stores an int. The size test keeps a lone quote from counting as both ends; two quotes
        // alone store an empty string.
        ok = key->SetString(value.substr(1, value.size() - 2).c_str());
    } else {
        // For example, 3.0 is stored as the int 3, while 3.5 has a fraction and 3000000000 exceeds
        // the int range, so both are stored as floats.
        double number = StrToFloat(value.c_str());
        // Whole numbers that fit an int become ints; the rest floats.
        if (number == std::floor(number) && number >= -2147483648.0 && number <= 2147483647.0)
            ok = key->SetInt(static_cast<int32_t>(number));
        else
            ok = key->SetFloat(static_cast<float>(number));
    }
    if (!ok) Print("Setting registry value failed", connection);
}

void DebugOverlay::SwitchLogging(const NarrowString&, Connection* connection)
{
    // The switch controls Log, which prints to the local console only, so a remote client would
    // see nothing from it.
    if (connection) {
        Print("ZELK_MSG logging not available on remote connections", connection);
        return;
    }
    m_logging = !m_logging;
    Print(m_logging ? "Logging enabled" : "Logging disabled");
}

void DebugOverlay::ListTexts(const NarrowString&, Connection* connection)
{
    if (!g_textDict) {
        Print("TextDict not available", connection);
        return;
    }
    for (const auto& entry : g_textDict->GetAll()) Print(entry.first + " -> " + NarrowString(entry.second), connection);
}

// Clearing the pointer lets the plot go, so showing it again starts with a new DebugPlot. The slot
// is not checked and must be below PLOT_COUNT.
void DebugOverlay::TogglePlot(int slot)
{
    if (m_plots[slot]) m_plots[slot] = nullptr;
    else m_plots[slot] = new DebugPlot(PLOT_SOURCES[slot]);
}

void DebugOverlay::ToggleAllPlots(const NarrowString&, Connection*)
{
    // Hides the plots only if all of them are shown. Otherwise it adds the missing ones and leaves
    // the existing objects in place, so one call from a mixed state shows everything and a second
    // hides everything.
    bool allShown = true;
    for (const SmartPtr<DebugPlot>& plot : m_plots)
        if (!plot) allShown = false;
    for (int slot = 0; slot < PLOT_COUNT; ++slot) {
        if (allShown) m_plots[slot] = nullptr;
        else if (!m_plots[slot]) m_plots[slot] = new DebugPlot(PLOT_SOURCES[slot]);
    }
}

void DebugOverlay::ToggleFpsPlot(const NarrowString&, Connection*) { TogglePlot(PLOT_FPS); }
void DebugOverlay::ToggleMemoryPlot(const NarrowString&, Connection*) { TogglePlot(PLOT_MEMORY); }
void DebugOverlay::ToggleVideoMemoryPlot(const NarrowString&, Connection*) { TogglePlot(PLOT_VIDEO_MEMORY); }
void DebugOverlay::ToggleCounterPlot(const NarrowString&, Connection*) { TogglePlot(PLOT_COUNTER); }

void DebugOverlay::Exit(const NarrowString&, Connection*)
{
    // Quit is virtual and empty in AbstractApp, so the effect depends on the application's
    // override.
    if (AbstractApp::s_application) AbstractApp::s_application->Quit();
}

void DebugOverlay::ToggleAccessIcons(const NarrowString&, Connection*)
{
    m_showAccessIcons = !m_showAccessIcons;
    // Reset on every switch, so accesses recorded earlier do not show up when the icons are turned
    // on.
    g_vfsAccess.store(0);
}

void DebugOverlay::SetTimeSkew(const NarrowString& arguments, Connection* connection)
{
    // The number the text starts with, as the C library reads it (exponents
    // included: "1e-1" is 0.1); the game sets no numeric locale, so it is
    // read in C notation. The update and the mixer scale by the skew, so it
    // must stay positive and finite: a text that reads as no number gives 0,
    // and a refused value keeps the old one.
    const float value = static_cast<float>(std::strtod(arguments.c_str(), nullptr));
    // Written as a negated comparison because NaN fails every comparison: "nan" is refused here,
    // where a test for value <= 0 would let it through. "abc" reads as 0 and "inf" fails the
    // finite test.
    if (!(value > 0.0f) || !std::isfinite(value)) {
        Print("Bad time skew", connection);
        return;
    }
    g_timeSkew = value;
}

void DebugOverlay::TogglePoolStats(const NarrowString&, Connection*) { m_showPoolStats = !m_showPoolStats; }

void DebugOverlay::PrintHelp(const NarrowString&, Connection* connection)
{
    // A copy: an application's help lines may change while they are sent.
    std::vector<NarrowString> lines = m_helpLines;
    for (const NarrowString& line : lines) Print(line, connection);
}

} // namespace Zelk
