#pragma once
// The platform layer's one state object (internal to src/platform).
#include <atomic>
#include <chrono>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/PlatformOptions.h"
#include "platform/PlatformScript.h"
#include "platform/WindowSystem.h"

namespace Platform {

class Context {
public:
    bool screenEvents = false;
};

struct WindowSystemAccess {
    static Window* NewWindow(Context* context, bool child);
    static void SetGroup(Window* window, const std::string& name) { window->m_group = name; }
    static void SetProperty(Window* window, int property, int value) { window->m_properties[property] = value; }
    static bool IsNative(const Window* window) { return window->m_native; }
    static void SetNative(Window* window, bool native) { window->m_native = native; }
    static void SetBufferSize(Window* window, int width, int height)
    {
        window->m_bufferWidth = width;
        window->m_bufferHeight = height;
    }
};

struct State {
    Options options;
    std::unique_ptr<Backend> backend;
    Script script;
    // The trace may be written from loader threads: its file, its lines and
    // the script's wait for trace lines are kept under this lock.
    std::mutex traceLock;
    std::deque<Event> queue;
    std::ofstream traceFile;
    std::string outputFailure; // the first file of the run's output that could not be written
    std::vector<std::string> traceLines;
    std::vector<std::string> invokedUrls;
    bool initialized = false;
    bool navigatorEvents = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int64_t scriptStartMs = -1;
    std::atomic<int> frames{0};
    int orientation = 0;
    std::vector<std::unique_ptr<Context>> contexts;
    std::vector<std::unique_ptr<Window>> windows;
    Window* mainWindow = nullptr;
};

State& GetState();

} // namespace Platform
