#pragma once
// The platform application: start-up of the window, the event loop that
// drains pending platform events and then runs one frame, and the
// translation of platform events into the application base's operations.
// The game's application derives from it.
#include <cstdint>

#include "zelk/application/AbstractApp.h"

namespace Platform {
class Context;
class Window;
struct Event;
} // namespace Platform

namespace Zelk {

class DoruvoriApplication : public AbstractApp {
public:
    explicit DoruvoriApplication(uint32_t flags);
    ~DoruvoriApplication() override;

    // Ends the loop once the events already pending are handled.
    void Quit() override;
    // Asks the navigator to open the URL (as UTF-8); true when it accepted.
    bool OpenUrl(const WideString& url) override;

    // Keeps the window awake, creates the display and runs OnStartup.
    // False when the display cannot be created (no start-up ran).
    bool Init();
    // Drains pending events, then steps one frame, until quit is requested.
    void Run();
    void HandleEvent(const Platform::Event& event);
    void Shutdown();

    void SetContext(Platform::Context* context) { m_context = context; }
    void SetWindow(Platform::Window* window) { m_window = window; }
    Platform::Context* GetContext() const { return m_context; }
    Platform::Window* GetWindow() const { return m_window; }
    bool IsQuitRequested() const { return m_quitRequested != 0; }
    // A start-up that cannot go on (its content is missing) quits with a
    // status other than 0, which the program returns.
    void QuitWithStatus(int status)
    {
        m_exitStatus = status;
        Quit();
    }
    int GetExitStatus() const { return m_exitStatus; }
    bool IsMovieSkipRequested() const { return m_movieSkipRequested != 0; }

    static DoruvoriApplication* s_instance;

private:
    void HandleNavigator(const Platform::Event& event);
    void HandleScreen(const Platform::Event& event);
    void HandleRenderer(const Platform::Event& event);
    void Activate(bool active);

    uint8_t m_quitRequested;
    uint8_t m_movieSkipRequested;
    Platform::Context* m_context;
    Platform::Window* m_window;
    int m_exitStatus = 0;
};

} // namespace Zelk

// The game's application factory: a new application (reference count 0).
Zelk::DoruvoriApplication* CreateApplication();
