#pragma once
// The platform's event service and navigator: a stand-in for the tablet's
// system services. Events come from the window-system backend (X11 or
// headless), from a script of timed events, from the movie renderer and from
// posts by the platform itself. Everything runs on the main thread.
#include <string>
#include <vector>

#include "platform/PlatformEvent.h"
#include "platform/PlatformOptions.h"

namespace Platform {

// Replaces the whole platform state (queue, script, trace, windows, renderer)
// by a fresh one set up from options. Loads the script and opens the trace;
// false with a message when the script cannot be read or parsed, the trace
// or a shot's file cannot be written, or --resources names no folder.
bool Configure(const Options& options, std::string& error);
const Options& GetOptions();

// Starts the event service and its clock; script times count from here.
bool Initialize();
// Stops the event service; undelivered events are dropped.
void Shutdown();

// Asks for navigator events; false when they cannot be had.
bool RequestNavigatorEvents();

// Takes the next pending event without waiting; false when none is pending.
bool GetEvent(Event& event);
// Appends an event to the pending ones.
void PostEvent(const Event& event);

// Answers an orientation check.
void OrientationCheckResponse(const Event& event, bool accept);

// Asks the system to open a URL (a web page). Only URLs that start with a
// scheme ("https:", "mailto:" ...) and hold no control characters are passed
// on. The X11 backend starts the desktop's opener with the URL as a separate
// argument; every backend records it. True when the invocation was accepted.
bool NavigatorInvoke(const std::string& url);
// Opens a web page: only "http:" and "https:" addresses (any case) go on to
// NavigatorInvoke; everything else is refused with a trace line. With
// --no-launch-urls the address is only recorded.
bool OpenWebPage(const std::string& url);
// Every URL accepted by NavigatorInvoke since Configure.
const std::vector<std::string>& InvokedUrls();

// Milliseconds since Initialize on a monotonic clock.
int64_t NowMs();
// The clock of script times and of the movie renderer: under a fixed frame
// step (--frame-ms) the frames presented times the step, so they fall at the
// same frame in every run; otherwise NowMs.
int64_t PlayMs();

// Name of the backend in use ("x11" or "headless"); empty before the first
// context exists.
const char* BackendName();

// Writes one line to the trace (file and/or memory) when tracing is on.
void Trace(const std::string& line);
bool Tracing();
// The lines kept when Options::traceToMemory is set.
const std::vector<std::string>& TraceLines();

// Counts presented frames; posts the navigator exit when the frame limit is reached.
void FramePresented();
int FramesPresented();
// The frame limit in force: the --frames value, else the headless default
// once the headless backend runs; 0 for none.
int FrameLimit();

// What the run was asked to write and could not (the trace, a shot), for
// the program's exit; empty when everything was written.
std::string OutputFailure();
// Records such a failure; the first one is kept.
void ReportOutputFailure(const std::string& what);

// Writes "tarnwick: " and line to the standard error: what the user should
// know about a choice the platform made or could not make.
void Notice(const std::string& line);

// From now on SIGINT, SIGTERM and SIGHUP end the run in order: the next
// poll for events posts a navigator exit, and the hook set below is called
// at once, from the signal handler, so that work on another thread that
// the main thread waits for can stop.
void EndOnSignals();
// Called from the signal handler on every such signal: it may only do what
// a handler may (set a lock-free atomic flag). Null for none.
void SetEndSignalHook(void (*hook)());

} // namespace Platform
