/*
 * Keeps the renderer's connections, contexts and event requests in three lists that own them, and
 * hands out raw pointers as handles. Calls that take a handle look it up in its list before using
 * it. Playback is only a clock: Play starts it, Tick advances it by the time passed and the speed,
 * and status events go into the platform's queue. Requests are tied to contexts by name, not by
 * pointer.
 */
#include "platform/MediaRenderer.h"

#include <algorithm>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <vector>

#include "platform/Platform.h"
#include "platform/PlatformState.h"
#include "platform/WindowSystem.h"

namespace Platform {
namespace MediaRenderer {

struct Connection {
    int contexts = 0;
};

struct Output {
    std::string type;
    std::string group; // video: the window group to show the video in
};

struct Context {
    Connection* connection = nullptr;
    std::string name;
    std::map<int, Output> outputs;
    int nextOutputId = 1;
    bool hasInput = false;
    int speed = 1000;
    bool playing = false;
    bool ended = false;
    // Playing time already scaled by speed, so it can lag behind or run ahead of the clock that
    // lastTickMs and nextStatusMs follow.
    int64_t playedMs = 0;
    int64_t lastTickMs = 0;
    int64_t nextStatusMs = 0;
    Window* videoWindow = nullptr;
};

struct EventRequest {
    std::string contextName;
    void* userData = nullptr;
};

namespace {

// Status events are reported this often while a context plays.
const int64_t STATUS_INTERVAL_MS = 100;

std::vector<std::unique_ptr<Connection>> s_connections;
std::vector<std::unique_ptr<Context>> s_contexts;
std::vector<std::unique_ptr<EventRequest>> s_requests;

// Compares addresses without reading through item, so a null or already destroyed handle can be
// tested. The lists hold no null entries, so null is not found.
template <class T>
bool Owns(const std::vector<std::unique_ptr<T>>& list, const T* item)
{
    for (const std::unique_ptr<T>& p : list)
        if (p.get() == item) return true;
    return false;
}

// Destroys the object as well as unlisting it; the caller's pointer must not be used afterwards.
template <class T>
void Erase(std::vector<std::unique_ptr<T>>& list, const T* item)
{
    list.erase(std::remove_if(list.begin(), list.end(), [item](const std::unique_ptr<T>& p) { return p.get() == item; }),
               list.end());
}

bool StartsWith(const std::string& text, const char* prefix) { return text.compare(0, std::string(prefix).size(), prefix) == 0; }

// The value of key in a "scheme:?key=value&key=value" URL.
std::string QueryValue(const std::string& url, const std::string& key)
{
    // For "screen:?a=1&wingrp=movie" and key "wingrp", the loop skips "a=1" and returns "movie".
    // The first match wins, nothing is unescaped, and a missing key looks the same as an empty
    // value.
    size_t query = url.find('?');
    if (query == std::string::npos) return std::string();
    size_t pos = query + 1;
    while (pos < url.size()) {
        size_t end = url.find('&', pos);
        if (end == std::string::npos) end = url.size();
        std::string pair = url.substr(pos, end - pos);
        if (StartsWith(pair, (key + "=").c_str())) return pair.substr(key.size() + 1);
        pos = end + 1;
    }
    return std::string();
}

void Post(void* userData, int state)
{
    Event event;
    event.domain = DOMAIN_RENDERER;
    event.code = state;
    event.userData = userData;
    PostEvent(event);
}

void CloseVideoWindow(Context* context)
{
    if (context->videoWindow) DestroyChildWindow(context->videoWindow);
    // Cleared so that a second close does nothing and the next Play can make a new window.
    context->videoWindow = nullptr;
}

} // namespace

Connection* Connect(const char*)
{
    s_connections.push_back(std::unique_ptr<Connection>(new Connection()));
    Trace("renderer connect");
    return s_connections.back().get();
}

void Disconnect(Connection* connection)
{
    if (!Owns(s_connections, connection)) return;
    // Contexts outlive their connection, so their pointer to it is cleared before it is destroyed.
    for (const std::unique_ptr<Context>& c : s_contexts)
        if (c->connection == connection) c->connection = nullptr;
    Erase(s_connections, connection);
    Trace("renderer disconnect");
}

Context* ContextCreate(Connection* connection, const char* name, int, int)
{
    // A name already in use is accepted; a request for that name then gets the events of both
    // contexts.
    if (!Owns(s_connections, connection) || !name || !*name) return nullptr;
    std::unique_ptr<Context> context(new Context());
    context->connection = connection;
    context->name = name;
    s_contexts.push_back(std::move(context));
    Trace(std::string("renderer context ") + name);
    return s_contexts.back().get();
}

bool ContextDestroy(Context* context)
{
    if (!Owns(s_contexts, context)) return false;
    CloseVideoWindow(context);
    // Traced before the erase, because the name is destroyed with the context.
    Trace("renderer context-destroy " + context->name);
    Erase(s_contexts, context);
    return true;
}

int OutputAttach(Context* context, const char* url, const char* type)
{
    if (!Owns(s_contexts, context) || !url || !type) return -1;
    std::string address(url), kind(type);
    Output output;
    output.type = kind;
    if (kind == "video" && StartsWith(address, "screen:")) {
        output.group = QueryValue(address, "wingrp");
        // Refused before an id is taken. Ids count up from 1 in each context and are not reused
        // after a detach.
        if (output.group.empty()) return -1;
    } else if (!(kind == "audio" && StartsWith(address, "audio:"))) {
        return -1;
    }
    int id = context->nextOutputId++;
    context->outputs[id] = output;
    Trace("renderer output-attach " + kind + " " + address);
    return id;
}

bool OutputDetach(Context* context, int outputId)
{
    // Erase returns 0 for an unknown id, which makes the call fail. A video window already open
    // stays until Stop or ContextDestroy.
    if (!Owns(s_contexts, context) || !context->outputs.erase(outputId)) return false;
    Trace("renderer output-detach " + std::to_string(outputId));
    return true;
}

bool InputAttach(Context* context, const char* url, const char* type)
{
    if (!Owns(s_contexts, context) || !url || !type || std::string(type) != "track") return false;
    std::string address(url);
    if (!StartsWith(address, "file://")) return false;
    struct stat info;
    bool exists = stat(address.c_str() + 7, &info) == 0 && S_ISREG(info.st_mode);
    Trace("renderer input-attach " + address + (exists ? "" : " fail"));
    // A missing file also clears an input attached earlier, and Play then refuses until a good one
    // is attached.
    context->hasInput = exists;
    return exists;
}

bool SpeedSet(Context* context, int speed)
{
    if (!Owns(s_contexts, context) || speed < 0) return false;
    // Without this, the next Tick would apply the new speed to time that passed before the change:
    // pausing 40 ms after the last tick would lose those 40 ms. It advances the other contexts too
    // and may post their events.
    MediaRenderer::Tick(PlayMs()); // account the time played at the old speed
    context->speed = speed;
    Trace("renderer speed " + std::to_string(speed));
    return true;
}

// Starts again from the beginning, even when already playing. The speed is kept, so a context set
// to 0 stays at 0.
bool Play(Context* context)
{
    if (!Owns(s_contexts, context) || !context->hasInput) return false;
    context->playing = true;
    context->ended = false;
    context->playedMs = 0;
    context->lastTickMs = PlayMs();
    // Due at once, so the first Tick after Play reports without waiting for the interval.
    context->nextStatusMs = context->lastTickMs;
    // Outputs are tried in id order until one gives a window; a context has at most one, and a
    // repeated Play keeps it.
    for (const std::pair<const int, Output>& o : context->outputs)
        if (o.second.type == "video" && !context->videoWindow) context->videoWindow = CreateChildWindow(o.second.group);
    Trace("renderer play");
    return true;
}

// Posts no event. The input, outputs and speed remain for another Play.
bool Stop(Context* context)
{
    if (!Owns(s_contexts, context)) return false;
    context->playing = false;
    CloseVideoWindow(context);
    Trace("renderer stop");
    return true;
}

EventRequest* RequestEvents(const char* contextName, int, void* userData)
{
    if (!contextName) return nullptr;
    bool known = false;
    for (const std::unique_ptr<Context>& c : s_contexts)
        if (c->name == contextName) known = true;
    // The context must exist now, but the request stays when it is destroyed and serves a later
    // context of the same name.
    if (!known) return nullptr;
    std::unique_ptr<EventRequest> request(new EventRequest());
    request->contextName = contextName;
    request->userData = userData;
    s_requests.push_back(std::move(request));
    return s_requests.back().get();
}

void StopEvents(EventRequest* request)
{
    if (!Owns(s_requests, request)) return;
    // Events already posted for this requester must not reach it any more:
    // its user data may be gone by the time they would be taken.
    std::deque<Event>& queue = GetState().queue;
    // Copied out for the filter below; the request itself is erased only after the queue is
    // cleaned.
    void* userData = request->userData;
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [userData](const Event& e) { return e.domain == DOMAIN_RENDERER && e.userData == userData; }),
                queue.end());
    Erase(s_requests, request);
    Trace("renderer stop-events");
}

void Tick(int64_t nowMs)
{
    for (const std::unique_ptr<Context>& context : s_contexts) {
        // An ended context still has playing set; skipping it here means the stopped state is
        // posted once per Play.
        if (!context->playing || context->ended) continue;
        // At speed 500, 40 ms of clock time add 20 ms. At speed 0 nothing is added, yet status
        // events continue.
        context->playedMs += (nowMs - context->lastTickMs) * context->speed / 1000;
        context->lastTickMs = nowMs;
        bool ended = context->playedMs >= GetState().options.movieMs;
        if (ended) context->ended = true;
        // The end is reported at once, even between two due times.
        if (!ended && nowMs < context->nextStatusMs) continue;
        // Counted from now rather than from the missed due time, so a late poll brings one event,
        // not a burst.
        context->nextStatusMs = nowMs + STATUS_INTERVAL_MS;
        for (const std::unique_ptr<EventRequest>& r : s_requests)
            if (r->contextName == context->name) Post(r->userData, ended ? RENDERER_STOPPED : RENDERER_PLAYING);
    }
}

void Reset()
{
    s_requests.clear();
    s_contexts.clear();
    s_connections.clear();
}

int LiveContextCount() { return static_cast<int>(s_contexts.size()); }
int LiveConnectionCount() { return static_cast<int>(s_connections.size()); }

} // namespace MediaRenderer
} // namespace Platform
