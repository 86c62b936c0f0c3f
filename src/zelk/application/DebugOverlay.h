#pragma once
// The engine's on-screen diagnostics: status texts, file and socket access
// icons, live plots, block-pool bars, the full-screen debug console with its
// command set, a remote console over TCP, and the crash screen. It exists only
// after DebugOverlay::Create; the application base reaches it through
// g_debugOverlay and does nothing while that is empty.
//
// Texts drawn by the overlay may hold colour escapes: the byte 1 followed by
// red, green and blue bytes colours the rest of the text.
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "zelk/application/DebugOverlayHooks.h"
#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/graphics/postprocess/Tint.h"
#include "zelk/network/Network.h"

namespace Zelk {

class DebugPlot;
class FpsCounter;
class Surface;

class DebugOverlay : public DebugOverlayHooks {
public:
    struct ConnectionThread; // the thread of one remote client

    // One remote client. Its thread reads command lines and queues them; the
    // main thread runs them, writes the replies and frees the record once the
    // thread has finished.
    struct Connection {
        DebugOverlay* owner = nullptr;
        ConnectionThread* thread = nullptr;
        SmartPtr<StreamSocket> stream;
        // Set by the thread as its last action (release order).
        std::atomic<bool> finished{false};
    };

    typedef void (*CommandFunction)(void* user, const NarrowString& arguments, Connection* connection);
    struct Command {
        CommandFunction function;
        void* user;
    };

    enum PlotSlot { PLOT_FPS = 0, PLOT_MEMORY = 1, PLOT_VIDEO_MEMORY = 2, PLOT_COUNTER = 3, PLOT_COUNT = 4 };

    static const int GLYPH_WIDTH = 6;
    static const int GLYPH_HEIGHT = 8;
    static const uint32_t LOOPBACK_ADDRESS = 0x7F000001; // 127.0.0.1, host byte order
    static const uint16_t REMOTE_CONSOLE_PORT = 1337;
    // Longer remote lines are dropped whole and answered with "Line too long".
    static const size_t MAX_REMOTE_LINE = 4096;

    DebugOverlay();
    ~DebugOverlay() override;

    // Makes a new overlay g_debugOverlay, releasing the previous one.
    static void Create();
    // The overlay in g_debugOverlay, or null.
    static DebugOverlay* GetInstance();

    // Per frame, with wall-clock seconds (not scaled by the time skew).
    void Update(float seconds) override;
    // Crash screen, else console, else status texts, icons, plots and pools.
    void Render(Surface& target) override;

    // Built-in font at (x, y), top-left of the first glyph; tab advances 16
    // pixels; no clipping, wrapping or line feeds.
    void DrawText(Surface& target, int x, int y, const char* text);

    void ShowAccessIcons(bool show); // also clears g_vfsAccess
    void ShowPoolStats(bool show);

    // Display flags, all off after construction.
    bool m_showFps = false;
    bool m_showMemory = false;
    bool m_showAccessIcons = false;
    bool m_showVideoMemory = false;
    bool m_showPoolStats = false;

    // The crash screen is up while g_debugOverlayException is set; this sets
    // both the message and the flag.
    static void RaiseCrashScreen(const NarrowString& message);
    static const NarrowString& GetCrashMessage();

    // --- Console ---------------------------------------------------------

    // True while the console is open. Set from the main thread.
    static std::atomic<bool> s_consoleEnabled;
    bool IsConsoleEnabled() const override { return s_consoleEnabled.load(); }
    void SetConsoleEnabled(bool enabled) override { s_consoleEnabled.store(enabled); }

    // Without a connection appends console lines (one per line feed); with one
    // sends CR LF lines to that client, colour escapes removed.
    void Print(const NarrowString& text, Connection* connection = nullptr);
    // Runs one command line; replies go to the same connection.
    void RunCommand(const NarrowString& line, Connection* connection = nullptr);

    void KeyDown(int key);
    void KeyUp(int key);
    void TouchDown(int x, int y, int id);
    void TouchUp(int x, int y, int id);
    void TouchMove(int x, int y, int id);
    void RenderConsole(Surface& target);

    void ConsoleTouchDown(int x, int y, int id) override { TouchDown(x, y, id); }
    void ConsoleTouchUp(int x, int y, int id) override { TouchUp(x, y, id); }
    void ConsoleTouchMove(int x, int y, int id) override { TouchMove(x, y, id); }
    void ConsoleKeyDown(int key) override { KeyDown(key); }
    void ConsoleKeyUp(int key) override { KeyUp(key); }

    // Registers a command unless the name is taken; appends a help line either way.
    void AddCommand(const NarrowString& name, CommandFunction function, void* user, const NarrowString& help);
    void RemoveCommand(const NarrowString& name);
    void AddHelpLine(const NarrowString& text);
    // Prints to the screen while logging is switched on.
    void Log(const NarrowString& text);

    const std::vector<NarrowString>& GetConsoleLines() const { return m_lines; }
    const std::vector<NarrowString>& GetHistory() const { return m_history; }
    const std::vector<NarrowString>& GetHelpLines() const { return m_helpLines; }
    const NarrowString& GetInputLine() const { return m_input; }
    int GetScroll() const { return m_scroll; }
    int GetHorizontalOffset() const { return m_horizontalOffset; }
    bool IsLogging() const { return m_logging; }
    float GetBlinkTimer() const { return m_blink; }
    void SetBlinkTimer(float value) { m_blink = value; }
    DebugPlot* GetPlot(int slot) const { return slot >= 0 && slot < PLOT_COUNT ? m_plots[slot].Get() : nullptr; }
    FpsCounter* GetFpsCounter() const { return m_fpsCounter.Get(); }
    Surface* GetFont() const { return m_font.Get(); }

    // --- Remote console --------------------------------------------------

    // Listens for remote clients on address and port (host byte order; port 0
    // picks a free one). Only the loopback address unless the caller names
    // another. False when the socket could not be made or bound.
    bool StartRemoteConsole(uint32_t address = LOOPBACK_ADDRESS, uint16_t port = REMOTE_CONSOLE_PORT);
    // The bound port, 0 while not listening.
    uint16_t GetRemoteConsolePort() const;
    size_t GetConnectionCount() const { return m_connections.size(); }
    // How many connection threads have been joined, for checking clean-up.
    size_t GetJoinedThreadCount() const { return m_joinedThreads; }

    static NarrowString StripColourEscapes(const NarrowString& text);
    static void* RemoteConnectionEntry(void* argument);
    void ServeConnection(Connection* connection);

private:
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    struct RemoteLine {
        Connection* connection;
        NarrowString line;
        bool tooLong;
    };

    // DebugOverlay.cpp
    void RenderStatus(Surface& target);
    void RenderPlots(Surface& target);
    void RenderPoolStats(Surface& target);
    void RenderCrashScreen(Surface& target);
    void TakeScriptErrors();

    // DebugConsole.cpp
    typedef void (DebugOverlay::*BuiltIn)(const NarrowString& arguments, Connection* connection);
    struct BuiltInCommand {
        const char* name;
        const char* alias;
        bool prefix; // the name starts the line and the rest are the arguments
        BuiltIn handler;
    };
    static const BuiltInCommand BUILT_IN_COMMANDS[];
    void StoreHelpLines();
    void ScrollStep(float seconds);
    void ListAssets(const NarrowString& arguments, Connection* connection);
    void ListRegistry(const NarrowString& arguments, Connection* connection);
    void ListRegistryNode(const std::string& name, const void* node, int indent, Connection* connection);
    void ListRegistryCallbacks(const NarrowString& arguments, Connection* connection);
    void SetRegistryValue(const NarrowString& arguments, Connection* connection);
    void SwitchLogging(const NarrowString& arguments, Connection* connection);
    void ListTexts(const NarrowString& arguments, Connection* connection);
    void ToggleAllPlots(const NarrowString& arguments, Connection* connection);
    void ToggleFpsPlot(const NarrowString& arguments, Connection* connection);
    void ToggleMemoryPlot(const NarrowString& arguments, Connection* connection);
    void ToggleVideoMemoryPlot(const NarrowString& arguments, Connection* connection);
    void ToggleCounterPlot(const NarrowString& arguments, Connection* connection);
    void TogglePlot(int slot);
    void Exit(const NarrowString& arguments, Connection* connection);
    void ToggleAccessIcons(const NarrowString& arguments, Connection* connection);
    void SetTimeSkew(const NarrowString& arguments, Connection* connection);
    void TogglePoolStats(const NarrowString& arguments, Connection* connection);
    void PrintHelp(const NarrowString& arguments, Connection* connection);

    // RemoteConsole.cpp
    void RemoteStep();
    void AcceptClient();
    void RunRemoteLines();
    void SendLine(Connection* connection, const NarrowString& line);
    void ReleaseConnection(Connection* connection);
    void CloseRemoteConsole();

    SmartPtr<Surface> m_font;
    Tint m_tint;
    SmartPtr<Surface> m_diskIcon;
    SmartPtr<Surface> m_networkIcon;

    NarrowString m_input;
    std::vector<NarrowString> m_lines;
    std::vector<NarrowString> m_history;
    std::vector<NarrowString> m_helpLines;
    int32_t m_scroll = 0;
    int32_t m_horizontalOffset = 0;
    bool m_logging = false;
    float m_blink = 0.0f; // runs from -0.5 to 0.5; blinking things show while above 0
    bool m_shift = false;
    int32_t m_historyIndex = -1;
    bool m_dragging = false;
    int32_t m_dragAnchor = 0;
    int32_t m_dragPrevious = 0;
    int32_t m_dragCurrent = 0;
    float m_flingVelocity = 0.0f;
    float m_flingTime = 0.0f;
    float m_flingDistance = 0.0f;
    std::map<std::string, Command> m_commands;

    SmartPtr<FpsCounter> m_fpsCounter;
    SmartPtr<DebugPlot> m_plots[PLOT_COUNT];

    SmartPtr<ListenSocket> m_listenSocket;
    std::vector<Connection*> m_connections;
    int m_networkUses = 0;
    size_t m_joinedThreads = 0;
    std::mutex m_remoteMutex; // guards m_remoteLines
    std::deque<RemoteLine> m_remoteLines;
};

} // namespace Zelk
