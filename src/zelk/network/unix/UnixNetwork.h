#pragma once
// The network service on BSD sockets. Socket and thread headers stay in the
// .cpp files.
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "zelk/network/Network.h"

namespace Zelk {

class UnixNetwork : public Network {
public:
    UnixNetwork();
    // Waits for every lookup thread still running, cancelled ones included.
    ~UnixNetwork() override;

    StreamSocket* CreateStreamSocket(bool blocking) override;
    StreamSocket* CreateDatagramSocket(bool blocking) override;
    ListenSocket* CreateListenSocket() override;

    uint32_t Resolve(const Uri& uri) override;
    void ResolveAsync(const Uri& uri) override;
    bool GetResolved(const Uri& uri, uint32_t& address) override;
    void CancelResolve(const Uri& uri) override;

    uint16_t HostToNet16(uint16_t value) override;
    uint32_t HostToNet32(uint32_t value) override;
    uint16_t NetToHost16(uint16_t value) override;
    uint32_t NetToHost32(uint32_t value) override;

    // Stack size of lookup threads: the C library's name lookup needs far
    // more than a minimal stack.
    static const size_t LOOKUP_STACK_SIZE = 256 * 1024;

    struct Lookup;

private:
    static void* LookupThread(void* arg);
    // Joins and frees cancelled lookups whose thread has ended. Called with
    // the mutex held.
    void ReapCancelled();

    std::map<NarrowString, Lookup*> m_pending; // keyed by the URI's text
    std::vector<Lookup*> m_cancelled;          // thread still running
    std::mutex m_mutex;
};

// A TCP (or UDP) socket. Outgoing connections get the connect and I/O
// time-outs of the network settings.
class UnixStreamSocket : public StreamSocket {
public:
    enum { TYPE_STREAM = 1, TYPE_DATAGRAM = 2 };

    // Takes ownership of the descriptor (which may be -1: every operation
    // then fails).
    UnixStreamSocket(int descriptor, int type, bool blocking, int32_t state);
    ~UnixStreamSocket() override;

    int32_t Read(void* buffer, uint32_t size) override;
    int32_t Write(const void* data, uint32_t size) override;
    int32_t Connect(uint32_t address, uint16_t port) override;
    int32_t GetState() override { return m_state; }
    bool SetOption(int32_t option) override;
    void Shutdown() override;
    int32_t ReadSome(void* buffer, uint32_t size) override;
    void SetDeadline(std::chrono::steady_clock::time_point deadline) override;

    // How long a non-blocking socket's Read waits for data.
    static const int NONBLOCKING_WAIT_MS = 100;

private:
    enum Wait { WAIT_READY, WAIT_TIMED_OUT, WAIT_FAILED };
    // Waits until events are possible on the descriptor, no longer than
    // limitMs (-1: no limit of its own) and never past the deadline.
    Wait WaitFor(short events, int limitMs);
    // The wait before a blocking receive or send when a deadline is set;
    // false (state failed) when it passes or the I/O time-out runs out first.
    bool WaitBlocking(short events);

    // Written by whichever thread hits a failure (a reader on one thread,
    // a writer on another), read by both.
    std::atomic<int32_t> m_state;
    int m_descriptor;
    int m_type;
    bool m_blocking;
    bool m_hasDeadline = false;
    std::chrono::steady_clock::time_point m_deadline;
    // The I/O time-out of an outgoing connection, 0 for none.
    uint32_t m_ioTimeoutMs = 0;
};

class UnixListenSocket : public ListenSocket {
public:
    explicit UnixListenSocket(int descriptor);
    ~UnixListenSocket() override;

    bool Listen(uint32_t address, uint16_t port) override;
    StreamSocket* Accept() override;
    int32_t GetState() override { return m_state; }
    uint16_t GetLocalPort() override;

private:
    int m_descriptor;
    int32_t m_state;
};

} // namespace Zelk
