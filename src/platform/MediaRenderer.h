#pragma once
// The multimedia renderer stand-in. It decodes nothing: an input that names
// an existing file "plays" for Options::movieMs of playing time (time at speed
// 0 does not count), while the renderer posts a status event every 100 ms to
// the requester of its events and, at the end, the stopped state. A video
// output attached to "screen:?...&wingrp=<group>" makes a child window in
// that group when playing starts.
#include <string>

namespace Platform {
namespace MediaRenderer {

struct Connection;
struct Context;
struct EventRequest;

// Null when the renderer is unreachable (never, in the stand-in).
Connection* Connect(const char* name);
void Disconnect(Connection* connection);
// Null without a connection or with an empty name.
Context* ContextCreate(Connection* connection, const char* name, int flags, int mode);
bool ContextDestroy(Context* context);
// Output id, or -1 for an unknown type or a malformed URL.
int OutputAttach(Context* context, const char* url, const char* type);
bool OutputDetach(Context* context, int outputId);
// "file://<absolute path>" of an existing regular file; false otherwise.
bool InputAttach(Context* context, const char* url, const char* type);
// 0 pauses, 1000 plays at normal speed.
bool SpeedSet(Context* context, int speed);
bool Play(Context* context);
bool Stop(Context* context);
// Requests the status events of the named context with user data; null when
// no such context exists.
EventRequest* RequestEvents(const char* contextName, int flags, void* userData);
void StopEvents(EventRequest* request);

// Posts the due status events (called by the event service on every poll).
void Tick(int64_t nowMs);
// Drops every context, connection and request.
void Reset();
int LiveContextCount();
int LiveConnectionCount();

} // namespace MediaRenderer
} // namespace Platform
