/*
 * Holds the whole run in one replaceable State, which the functions here share. Configure builds
 * it, Initialize starts its clock, and from then on GetEvent hands out events until Shutdown. Each
 * poll gathers an end signal, due script events and backend events into one queue and returns the
 * first whose domain was requested. Trace lines go to file and memory and also drive the script
 * and the frame shots, so an added or reworded line can change a scripted run.
 */
#include "platform/Platform.h"

#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>

#include "platform/FrameShots.h"
#include "platform/MediaRenderer.h"
#include "platform/PaymentService.h"
#include "platform/PlatformState.h"
#include "platform/WindowSystem.h"

namespace Platform {

namespace {

// Exists from start-up, so calls made before Configure find a State with default values. Configure
// destroys it, so a reference from GetState must not be kept across that call.
std::unique_ptr<State> s_state(new State());
// Set by the handler and cleared by GetEvent; several signals between two polls therefore make one
// exit event.
volatile std::sig_atomic_t s_endSignal = 0;
std::atomic<void (*)()> s_endSignalHook(nullptr);

// Only sets the flag and calls the hook. Tracing and queueing allocate and lock, which a handler
// must not do, so they wait for GetEvent.
extern "C" void OnEndSignal(int)
{
    s_endSignal = 1;
    // Loaded once into a local, so the pointer tested is the pointer called even if the hook is
    // changed in between.
    if (void (*hook)() = s_endSignalHook.load()) hook();
}

// A URL we pass on: a scheme (a letter, then letters, digits, '+', '-' or
// '.', then ':') and no control characters or spaces. This keeps anything
// that could be read as an option or a second argument away from the opener.
bool IsSafeUrl(const std::string& url)
{
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        // The position test keeps a leading '-' out: "-x:y" is refused at its first character,
        // while "a-x:y" passes.
        if (!letter && !(i > 0 && other)) return false;
    }
    // Unsigned, since bytes from 0x80 up would compare as negative in a signed char and be refused
    // as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

// Screen events are requested per context, and one context that wants them lets all of them
// through.
bool DomainRequested(const State& state, int domain)
{
    if (domain == DOMAIN_NAVIGATOR) return state.navigatorEvents;
    if (domain == DOMAIN_SCREEN) {
        for (const std::unique_ptr<Context>& context : state.contexts)
            if (context->screenEvents) return true;
        return false;
    }
    return true; // renderer and payment events exist only for their requesters
}

} // namespace

State& GetState() { return *s_state; }

// The checks run after the old State is gone, so a false return leaves the new, partly set up one
// in place. The options must be the caller's own, not the reference GetOptions returned, because
// that dies with the old State.
bool Configure(const Options& options, std::string& error)
{
    MediaRenderer::Reset();
    PaymentService::Reset();
    FrameShots::Reset(options.shots);
    s_state.reset(new State());
    State& state = *s_state;
    state.options = options;
    if (!options.scriptPath.empty() && !state.script.Load(options.scriptPath, error)) return false;
    if (!options.resourcesDir.empty()) {
        struct stat info;
        if (stat(options.resourcesDir.c_str(), &info) != 0) {
            error = "--resources " + options.resourcesDir + ": no such folder; give the folder that holds res.pak";
            return false;
        }
        if (!S_ISDIR(info.st_mode)) {
            error = "--resources " + options.resourcesDir + " is not a folder; give the folder that holds res.pak";
            return false;
        }
    }
    for (const std::string& shot : options.shots)
        if (!FrameShots::Writable(shot, error)) return false;
    // Comes last because opening truncates: a bad script, folder or shot is reported before an
    // earlier trace is emptied. A path that does not exist yet passes both checks and is created.
    if (!options.tracePath.empty()) {
        struct stat info;
        if (stat(options.tracePath.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            error = "trace " + options.tracePath + " is a directory";
            return false;
        }
        // A FIFO would hold the start until something reads it.
        if (stat(options.tracePath.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            error = "trace " + options.tracePath + " is not a regular file";
            return false;
        }
        state.traceFile.open(options.tracePath.c_str(), std::ios::out | std::ios::trunc);
        if (!state.traceFile) {
            error = "cannot write trace " + options.tracePath;
            return false;
        }
    }
    return true;
}

const Options& GetOptions() { return s_state->options; }

// Sets the zero of NowMs. Script times get a zero of their own at the first GetEvent.
bool Initialize()
{
    State& state = *s_state;
    state.initialized = true;
    state.start = std::chrono::steady_clock::now();
    Trace("initialize");
    return true;
}

// Navigator events have to be requested again after the next Initialize. The trace file stays
// open, so later lines are still written.
void Shutdown()
{
    State& state = *s_state;
    state.initialized = false;
    state.navigatorEvents = false;
    state.queue.clear();
    Trace("shutdown");
}

bool RequestNavigatorEvents()
{
    State& state = *s_state;
    if (!state.initialized || (state.options.failures & FAIL_NAVIGATOR)) {
        Trace("navigator-events fail");
        return false;
    }
    state.navigatorEvents = true;
    return true;
}

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 s_state->start)
        .count();
}

// Under a fixed step, 30 frames of 20 ms give 600, and time stands still until another frame is
// presented. The cast makes the product 64-bit, so a long run cannot overflow an int.
int64_t PlayMs()
{
    const State& state = *s_state;
    if (state.options.frameMs > 0) return static_cast<int64_t>(state.frames) * state.options.frameMs;
    return NowMs();
}

bool GetEvent(Event& event)
{
    State& state = *s_state;
    if (!state.initialized) return false;
    std::vector<Event> arrived;
    // Script times count from the first poll, so start-up time does not eat
    // into them.
    if (state.scriptStartMs < 0) state.scriptStartMs = PlayMs();
    if (s_endSignal) {
        // Cleared before the event is queued, so a signal that arrives from here on sets it again
        // and yields another exit.
        s_endSignal = 0;
        Trace("signal");
        Event exit;
        exit.domain = DOMAIN_NAVIGATOR;
        exit.code = NAVIGATOR_EXIT;
        arrived.push_back(exit);
    }
    {
        // Trace feeds the same script under this lock. The mutex is not recursive, so nothing in
        // this block may call Trace. With a first poll at 500 ms, a poll at 620 asks for events
        // due by 120.
        std::lock_guard<std::mutex> guard(state.traceLock);
        state.script.TakeDue(PlayMs() - state.scriptStartMs, state.frames, arrived);
    }
    if (state.backend) state.backend->Pump(arrived);
    for (const Event& e : arrived) state.queue.push_back(e);
    // Runs after the new arrivals are queued; whatever is posted during the tick lands behind them
    // and can still be returned by this call.
    MediaRenderer::Tick(PlayMs());
    while (!state.queue.empty()) {
        event = state.queue.front();
        state.queue.pop_front();
        // An event of a domain nobody requested is dropped for good, not kept for a later request.
        if (!DomainRequested(state, event.domain)) continue;
        // The system turns the screen before it tells the application.
        if (event.domain == DOMAIN_NAVIGATOR && event.code == NAVIGATOR_ORIENTATION) SetOrientationAngle(event.value);
        if (Tracing()) Trace("event " + DescribeEvent(event));
        return true;
    }
    return false;
}

void PostEvent(const Event& event) { s_state->queue.push_back(event); }

// The answer goes no further than the trace, for example "orientation-check-response 90 accept".
void OrientationCheckResponse(const Event& event, bool accept)
{
    Trace("orientation-check-response " + std::to_string(event.value) + (accept ? " accept" : " refuse"));
}

bool NavigatorInvoke(const std::string& url)
{
    State& state = *s_state;
    if ((state.options.failures & FAIL_INVOKE) || !IsSafeUrl(url)) {
        Trace("invoke refused");
        return false;
    }
    Trace("invoke " + url);
    // Recorded before the launch, so a URL stays in the list even when the backend fails to open
    // it. With launching off or no backend yet, recording alone counts as success.
    state.invokedUrls.push_back(url);
    if (state.options.launchUrls && state.backend && !state.backend->LaunchUrl(url)) return false;
    return true;
}

bool OpenWebPage(const std::string& url)
{
    std::string scheme = url.substr(0, url.find(':'));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The colon needs its own test: without one, substr returns the whole string, and a bare
    // "http" would pass as a scheme.
    if (url.find(':') == std::string::npos || (scheme != "http" && scheme != "https")) {
        Trace("open-web-page refused");
        return false;
    }
    return NavigatorInvoke(url);
}

const std::vector<std::string>& InvokedUrls() { return s_state->invokedUrls; }

const char* BackendName() { return s_state->backend ? s_state->backend->GetName() : ""; }

Backend* GetBackend() { return s_state->backend.get(); }

bool Tracing() { return s_state->traceFile.is_open() || s_state->options.traceToMemory; }

// The script and the shots receive the line even when neither file nor memory tracing is on.
void Trace(const std::string& line)
{
    State& state = *s_state;
    {
        // ReportOutputFailure takes this lock too, so the block stores its failure directly. The
        // shots get their line only after the lock is released.
        std::lock_guard<std::mutex> guard(state.traceLock);
        if (state.traceFile.is_open()) {
            state.traceFile << line << '\n';
            state.traceFile.flush(); // the trace must survive an abnormal end
            if (!state.traceFile && state.outputFailure.empty())
                state.outputFailure = "cannot write trace " + state.options.tracePath;
        }
        if (state.options.traceToMemory) state.traceLines.push_back(line);
        state.script.OnTraceLine(line, state.frames);
    }
    if (!state.options.shots.empty()) FrameShots::OnTraceLine(line);
}

const std::vector<std::string>& TraceLines() { return s_state->traceLines; }

void FramePresented()
{
    State& state = *s_state;
    ++state.frames;
    // Equality, not "at least", posts the exit once: with a limit of 400 the 400th frame posts it
    // and the 401st does not.
    if (FrameLimit() > 0 && state.frames == FrameLimit()) {
        Trace("frame-limit");
        Event exit;
        exit.domain = DOMAIN_NAVIGATOR;
        exit.code = NAVIGATOR_EXIT;
        PostEvent(exit);
    }
}

int FramesPresented() { return s_state->frames; }

int FrameLimit()
{
    const State& state = *s_state;
    // A negative value means no limit was given. An explicit 0 is returned as it is and so also
    // lifts the headless default.
    if (state.options.frameLimit >= 0) return state.options.frameLimit;
    bool headless = state.backend && std::string(state.backend->GetName()) == "headless";
    return headless ? state.options.headlessFrameLimit : 0;
}

std::string OutputFailure()
{
    std::lock_guard<std::mutex> guard(s_state->traceLock);
    return s_state->outputFailure;
}

void ReportOutputFailure(const std::string& what)
{
    std::lock_guard<std::mutex> guard(s_state->traceLock);
    if (s_state->outputFailure.empty()) s_state->outputFailure = what;
}

// The notice is a trace line as well, so scripts and shots can react to it.
void Notice(const std::string& line)
{
    std::fprintf(stderr, "tarnwick: %s\n", line.c_str());
    Trace("notice " + line);
}

void EndOnSignals()
{
    struct sigaction action = {};
    // The flags stay zero, without SA_RESTART, so a blocking system call can return early with
    // EINTR. The handler stays installed after the first signal.
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

void SetEndSignalHook(void (*hook)())
{
    // An atomic built on a lock could deadlock if the signal interrupted the thread holding it.
    static_assert(std::atomic<void (*)()>::is_always_lock_free, "a signal handler reads the hook");
    s_endSignalHook.store(hook);
}

} // namespace Platform
