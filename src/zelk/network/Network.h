#pragma once
// The network service: creates sockets, looks up host names (IPv4) and swaps
// byte orders. One shared instance lives while at least one user has
// acquired it. No platform header is needed to use it.
#include <atomic>
#include <chrono>
#include <cstdint>

#include "zelk/base/IOStream.h"
#include "zelk/base/RefCounter.h"
#include "zelk/network/Uri.h"

namespace Zelk {

// Set to 1 by every socket connect, send and receive attempt; the debug
// overlay shows an activity icon while it is set and clears it. Atomic
// because request threads set it while the main thread clears it.
extern std::atomic<uint8_t> g_netAccess;

// Time-outs for outgoing connections (0 means wait as long as the system
// does). Accepted connections keep no receive time-out: a server waits for
// its client.
struct NetworkSettings {
    uint32_t connectTimeoutMs = 10000;
    // Each blocking receive or send on an outgoing connection waits at most
    // this long for progress.
    uint32_t ioTimeoutMs = 30000;
};

enum SocketState : int32_t {
    SOCKET_NOT_CONNECTED = 0, // never connected, or closed by the peer
    SOCKET_CONNECTED = 1,
    SOCKET_FAILED = 2,
};

// A connected byte stream. Read blocks until all requested bytes arrived,
// the peer closed or the connection failed; a non-blocking socket also
// returns after 100 ms without data (-2 when nothing arrived at all).
class StreamSocket : public IOStream {
public:
    bool IsOpen() override { return GetState() == SOCKET_CONNECTED; }
    int32_t GetStatus() override { return GetState() == SOCKET_FAILED ? 2 : 1; }

    // Address and port in host byte order; returns the new state.
    virtual int32_t Connect(uint32_t address, uint16_t port) = 0;
    virtual int32_t GetState() = 0;
    // Option 0 turns send coalescing off; other options give false.
    virtual bool SetOption(int32_t option) = 0;
    // Shuts the connection down both ways, so that a read blocked on another
    // thread returns.
    virtual void Shutdown() = 0;

    // Reads what has arrived, waiting only until at least one byte is there:
    // the count (1 to size), 0 when the peer closed, less on failure. This
    // default reads a single byte with Read.
    virtual int32_t ReadSome(void* buffer, uint32_t size) { return size ? Read(buffer, 1) : 0; }
    // A point after which connecting, sending and receiving fail instead of
    // waiting on; the socket's state becomes failed. Sockets that cannot
    // wait with a limit ignore it (their callers check the time themselves).
    virtual void SetDeadline(std::chrono::steady_clock::time_point deadline) { (void)deadline; }
};

enum ListenState : int32_t {
    LISTEN_CREATED = 0,
    LISTEN_LISTENING = 1,
    LISTEN_FAILED = 2,
};

// A non-blocking listening socket, polled with Accept.
class ListenSocket : public RefCounter {
public:
    // Binds to address and port (host byte order, port 0 picks a free one)
    // and listens; true on success.
    virtual bool Listen(uint32_t address, uint16_t port) = 0;
    // One pending connection as a new blocking socket, or null when none is
    // pending (state kept) or accepting failed (state failed).
    virtual StreamSocket* Accept() = 0;
    virtual int32_t GetState() = 0;
    bool IsListening() { return GetState() == LISTEN_LISTENING; }
    // The bound port (host byte order), 0 when not bound.
    virtual uint16_t GetLocalPort() = 0;
};

class Network : public RefCounter {
public:
    // New objects have reference count 0.
    virtual StreamSocket* CreateStreamSocket(bool blocking) = 0;
    virtual StreamSocket* CreateDatagramSocket(bool blocking) = 0;
    virtual ListenSocket* CreateListenSocket() = 0;

    // IPv4 address of the URI's host in host byte order; 0 when the lookup
    // fails.
    virtual uint32_t Resolve(const Uri& uri) = 0;
    // Starts a lookup on a thread of its own unless one for the same URI text
    // is pending; GetResolved collects the result once, CancelResolve drops it.
    virtual void ResolveAsync(const Uri& uri) = 0;
    virtual bool GetResolved(const Uri& uri, uint32_t& address) = 0;
    virtual void CancelResolve(const Uri& uri) = 0;

    virtual uint16_t HostToNet16(uint16_t value) = 0;
    virtual uint32_t HostToNet32(uint32_t value) = 0;
    virtual uint16_t NetToHost16(uint16_t value) = 0;
    virtual uint32_t NetToHost32(uint32_t value) = 0;

    // Takes one use of the shared service, creating it on the first use.
    static void Acquire();
    // Gives one use back; the last one destroys the shared service. (Not
    // named Release: that would hide the reference count's Release, which
    // handles call.)
    static void Unacquire();
    // The shared service, null while nobody has acquired it. Callers that
    // keep it should use GetShared, which takes the reference atomically.
    static Network* GetInstance();
    static SmartPtr<Network> GetShared();

    // Thread-safe; read when a connection is made.
    static void SetSettings(const NetworkSettings& settings);
    static NetworkSettings GetSettings();
};

} // namespace Zelk
