#pragma once
// An application that records what the frame driver and the event handler
// call, a debug overlay that does the same, and a fixture that gives the
// application a headless window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/WindowSystem.h"
#include "zelk/application/DebugOverlayHooks.h"
#include "zelk/application/doruvori/DoruvoriApplication.h"

namespace AppTest {

class RecordingApp : public Zelk::DoruvoriApplication {
public:
    explicit RecordingApp(uint32_t flags = FLAG_GAME) : Zelk::DoruvoriApplication(flags) {}

    void Update(float seconds) override
    {
        updates.push_back(seconds);
        calls.push_back("update");
        if (onUpdate) onUpdate(*this);
    }
    void Render(Zelk::Surface&) override;
    void PostRender(Zelk::Surface&) override { calls.push_back("post-render"); }
    void OnTouchDown(int x, int y, int id) override { Touch("down", x, y, id); }
    void OnTouchUp(int x, int y, int id) override { Touch("up", x, y, id); }
    void OnTouchMove(int x, int y, int id) override { Touch("move", x, y, id); }
    void OnKeyDown(int key) override { calls.push_back("key-down " + std::to_string(key)); }
    void OnKeyUp(int key) override { calls.push_back("key-up " + std::to_string(key)); }
    void OnFocusChanged(bool active) override { calls.push_back(active ? "focus 1" : "focus 0"); }
    void OnResize(int w, int h) override { calls.push_back("resize " + std::to_string(w) + "x" + std::to_string(h)); }
    void OnStartup() override { calls.push_back("startup"); }

    std::vector<std::string> calls;
    std::vector<float> updates;
    // Colour the render clears to (red, green, blue in 0..1).
    float clear[3] = {0.0f, 0.0f, 0.0f};
    void (*onUpdate)(RecordingApp&) = nullptr;
    int touchDelayMs = 0;

private:
    void Touch(const char* kind, int x, int y, int id);
};

class RecordingOverlay : public Zelk::DebugOverlayHooks {
public:
    explicit RecordingOverlay(std::vector<std::string>& calls, bool* destroyed = nullptr)
        : m_calls(calls), m_destroyed(destroyed)
    {
    }
    ~RecordingOverlay() override
    {
        if (m_destroyed) *m_destroyed = true;
    }
    void Update(float) override { m_calls.push_back("overlay-update"); }
    void Render(Zelk::Surface&) override { m_calls.push_back("overlay-render"); }
    bool IsConsoleEnabled() const override { return consoleOpen; }
    void SetConsoleEnabled(bool enabled) override { consoleOpen = enabled; }
    void ConsoleTouchDown(int, int, int id) override { m_calls.push_back("console-down " + std::to_string(id)); }
    void ConsoleTouchUp(int, int, int id) override { m_calls.push_back("console-up " + std::to_string(id)); }
    void ConsoleTouchMove(int, int, int id) override { m_calls.push_back("console-move " + std::to_string(id)); }
    void ConsoleKeyDown(int key) override { m_calls.push_back("console-key-down " + std::to_string(key)); }
    void ConsoleKeyUp(int key) override { m_calls.push_back("console-key-up " + std::to_string(key)); }

    bool consoleOpen = false;

private:
    std::vector<std::string>& m_calls;
    bool* m_destroyed;
};

// A headless platform with a context, a window and its group, and a
// recording application bound to them. Display() runs Init.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override { Start(0); }
    void TearDown() override { Stop(); }

    void Start(unsigned failures, uint32_t flags = Zelk::AbstractApp::FLAG_GAME, int movieMs = 60000);
    void Stop();
    // Creates the display and runs the start-up.
    void Display();
    // Hands every pending platform event to the application.
    void Pump();
    Platform::Event Navigator(int code, int value = 0);
    Platform::Event Screen(int type, int x, int y, int id);
    bool Traced(const std::string& line) const;
    int TraceCount(const std::string& prefix) const;

    Zelk::SmartPtr<RecordingApp> m_app;
    Platform::Context* m_context = nullptr;
    Platform::Window* m_window = nullptr;
};

} // namespace AppTest
