/*
 * Puts an application on a headless platform and makes what happens there comparable as text.
 * Start configures the platform, creates context, window and group, and hands the first two to the
 * application; Display then runs Init, and Pump passes on the waiting events. The application's
 * side is logged in its calls list, the platform's side in an in-memory trace that Traced and
 * TraceCount search line by line. Stop undoes Start and resets the overlay and time skew globals.
 */
#include "AppTestSupport.h"

#include <GLES2/gl2.h>
#include <unistd.h>

#include "zelk/application/TimeSkew.h"

namespace AppTest {

void RecordingApp::Render(Zelk::Surface&)
{
    calls.push_back("render");
    glClearColor(clear[0], clear[1], clear[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void RecordingApp::Touch(const char* kind, int, int, int id)
{
    calls.push_back(std::string(kind) + " " + std::to_string(id));
    if (touchDelayMs > 0) usleep(static_cast<useconds_t>(touchDelayMs) * 1000);
}

void AppFixture::Start(unsigned failures, uint32_t flags, int movieMs)
{
    // SetUp has already run Start(0), so a test that calls Start itself, with other failures or
    // flags, first takes that set-up down.
    Stop();
    Platform::Options options;
    options.backend = Platform::BACKEND_HEADLESS;
    options.traceToMemory = true;
    options.failures = failures;
    options.movieMs = movieMs;
    std::string error;
    ASSERT_TRUE(Platform::Configure(options, error)) << error;
    Platform::Initialize();
    ASSERT_TRUE(Platform::RequestNavigatorEvents());
    m_app = new RecordingApp(flags);
    m_context = Platform::CreateContext();
    ASSERT_TRUE(m_context);
    ASSERT_TRUE(Platform::RequestScreenEvents(m_context));
    m_window = Platform::CreateWindow(m_context);
    ASSERT_TRUE(m_window);
    ASSERT_TRUE(Platform::CreateWindowGroup(m_window, "ZelkApplication"));
    m_app->SetContext(m_context);
    m_app->SetWindow(m_window);
}

void AppFixture::Stop()
{
    // The application reference goes first, while the context it was given still exists.
    m_app = nullptr;
    Zelk::g_debugOverlay = nullptr;
    Zelk::g_debugOverlayException = false;
    Zelk::g_timeSkew = 1.0f;
    if (m_context) Platform::DestroyContext(m_context);
    m_context = nullptr;
    m_window = nullptr;
}

void AppFixture::Display()
{
    ASSERT_TRUE(m_app->Init());
    // Whatever Init called is dropped, so a test's list starts with its own first event.
    m_app->calls.clear();
}

void AppFixture::Pump()
{
    Platform::Event event;
    while (Platform::GetEvent(event)) m_app->HandleEvent(event);
}

Platform::Event AppFixture::Navigator(int code, int value)
{
    Platform::Event event;
    event.domain = Platform::DOMAIN_NAVIGATOR;
    event.code = code;
    event.value = value;
    return event;
}

Platform::Event AppFixture::Screen(int type, int x, int y, int id)
{
    Platform::Event event;
    event.domain = Platform::DOMAIN_SCREEN;
    event.code = type;
    event.x = x;
    event.y = y;
    event.touchId = id;
    return event;
}

bool AppFixture::Traced(const std::string& line) const
{
    for (const std::string& l : Platform::TraceLines())
        if (l == line) return true;
    return false;
}

int AppFixture::TraceCount(const std::string& prefix) const
{
    int count = 0;
    for (const std::string& l : Platform::TraceLines())
        if (l.compare(0, prefix.size(), prefix) == 0) ++count;
    return count;
}

} // namespace AppTest
