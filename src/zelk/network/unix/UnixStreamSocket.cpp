/*
 * Moves bytes over one socket descriptor, with poll bounding the waits that a plain connect, recv
 * or send would leave open. Connect picks the shorter of the configured limit and the time left to
 * the deadline, then arms the I/O time-outs that later transfers rely on. Reads and writes first
 * wait through WaitFor or WaitBlocking and then make the system call, so a deadline is checked
 * before data moves. Failures end up in m_state, which callers consult when a count comes back
 * short. The descriptor stays open until the destructor, even after Shutdown.
 */
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>

#include "zelk/network/unix/UnixNetwork.h"

namespace Zelk {

namespace {

// The microsecond field must stay below one million, so whole seconds are split off first: 2500 ms
// becomes 2 s and 500000 us.
timeval ToTimeval(uint32_t ms)
{
    timeval tv;
    tv.tv_sec = static_cast<time_t>(ms / 1000);
    tv.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
    return tv;
}

// Connects without waiting longer than timeoutMs: the descriptor is made
// non-blocking for the attempt and restored afterwards.
bool ConnectWithin(int fd, const sockaddr_in& target, uint32_t timeoutMs)
{
    const sockaddr* address = reinterpret_cast<const sockaddr*>(&target);
    // Zero means no limit of our own: the descriptor is left as it is and the system decides when
    // the attempt has failed.
    if (timeoutMs == 0) {
        int rc;
        do {
            rc = connect(fd, address, sizeof(target));
        } while (rc != 0 && errno == EINTR);
        return rc == 0;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
    bool ok = connect(fd, address, sizeof(target)) == 0;
    // An interrupted connect carries on in the background just like one in progress, so both are
    // waited for rather than started again.
    if (!ok && (errno == EINPROGRESS || errno == EINTR)) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            // Worked out afresh each round, so signals that interrupt poll cannot stretch the
            // total wait. Less than a whole millisecond left counts as expired.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) break;
            pollfd p{fd, POLLOUT, 0};
            int rc = poll(&p, 1, static_cast<int>(left));
            if (rc < 0 && errno == EINTR) continue;
            if (rc > 0) {
                // A refused connection also wakes poll, so readiness alone does not mean success.
                // The pending socket error tells which it was.
                int error = 0;
                socklen_t length = sizeof(error);
                ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
            }
            break;
        }
    }
    // The old flags go back after failure as well as success, because later calls expect the
    // descriptor's original blocking mode.
    if (fcntl(fd, F_SETFL, flags) < 0) return false;
    return ok;
}

// Rounds toward zero: 0.9 ms left gives 0, which callers treat as passed. A time already gone by
// gives zero or a negative number.
int64_t MillisecondsUntil(std::chrono::steady_clock::time_point when)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(when - std::chrono::steady_clock::now()).count();
}

} // namespace

// The deadline is an absolute time shared by all later operations, not a fresh allowance for each.
// It is stored without a lock, so set it before another thread starts using the socket.
void UnixStreamSocket::SetDeadline(std::chrono::steady_clock::time_point deadline)
{
    m_hasDeadline = true;
    m_deadline = deadline;
}

UnixStreamSocket::Wait UnixStreamSocket::WaitFor(short events, int limitMs)
{
    for (;;) {
        // The shorter of limit and deadline goes to poll, and deadlineFirst remembers which it
        // was. With a limit of 100 ms and 40 ms left, poll waits 40 ms and running out means
        // WAIT_FAILED; with 500 ms left it waits 100 ms and means WAIT_TIMED_OUT. After a signal
        // the limit starts again in full, but the deadline does not move.
        int wait = limitMs;
        bool deadlineFirst = false;
        if (m_hasDeadline) {
            int64_t left = MillisecondsUntil(m_deadline);
            if (left <= 0) return WAIT_FAILED;
            if (wait < 0 || left < wait) {
                wait = static_cast<int>(std::min<int64_t>(left, INT_MAX));
                deadlineFirst = true;
            }
        }
        pollfd p{m_descriptor, events, 0};
        int rc = poll(&p, 1, wait);
        if (rc < 0 && errno == EINTR) continue;
        // Hang-up and error events count as ready, since the recv or send that follows reports the
        // actual condition. Only an invalid descriptor is turned away here.
        if (rc < 0 || (rc > 0 && (p.revents & POLLNVAL))) return WAIT_FAILED;
        if (rc == 0) return deadlineFirst ? WAIT_FAILED : WAIT_TIMED_OUT;
        return WAIT_READY;
    }
}

bool UnixStreamSocket::WaitBlocking(short events)
{
    // Without a deadline the descriptor's own time-outs apply.
    if (!m_hasDeadline) return true;
    // A zero time-out becomes -1, leaving the deadline as the only bound.
    int limit = m_ioTimeoutMs ? static_cast<int>(std::min<uint32_t>(m_ioTimeoutMs, INT_MAX)) : -1;
    if (WaitFor(events, limit) == WAIT_READY) return true;
    m_state = SOCKET_FAILED;
    return false;
}

UnixStreamSocket::UnixStreamSocket(int descriptor, int type, bool blocking, int32_t state)
    : m_state(state), m_descriptor(descriptor), m_type(type), m_blocking(blocking)
{
}

UnixStreamSocket::~UnixStreamSocket()
{
    if (m_descriptor >= 0) close(m_descriptor);
}

int32_t UnixStreamSocket::Connect(uint32_t address, uint16_t port)
{
    g_netAccess.store(1, std::memory_order_relaxed);
    if (m_descriptor < 0) return m_state = SOCKET_FAILED;
    sockaddr_in target;
    std::memset(&target, 0, sizeof(target));
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(address);
    target.sin_port = htons(port);

    NetworkSettings settings = Network::GetSettings();
    uint32_t connectMs = settings.connectTimeoutMs;
    if (m_hasDeadline) {
        // A configured limit of 0 means unlimited, so the deadline then takes over. With 5000 ms
        // configured and 1200 ms left, the attempt gets 1200 ms. An expired deadline must fail
        // here, because passing 0 on would ask ConnectWithin to wait without limit.
        int64_t left = MillisecondsUntil(m_deadline);
        if (left <= 0) return m_state = SOCKET_FAILED;
        if (connectMs == 0 || left < connectMs) connectMs = static_cast<uint32_t>(std::min<int64_t>(left, UINT32_MAX));
    }
    if (!ConnectWithin(m_descriptor, target, connectMs)) return m_state = SOCKET_FAILED;
    m_ioTimeoutMs = settings.ioTimeoutMs;
    if (settings.ioTimeoutMs > 0) {
        // A silent or stalled peer ends a blocking receive or send with a
        // failure instead of holding the thread for ever.
        timeval tv = ToTimeval(settings.ioTimeoutMs);
        setsockopt(m_descriptor, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        setsockopt(m_descriptor, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
    }
    return m_state = SOCKET_CONNECTED;
}

// Tries to fill the whole buffer and returns what arrived before an end or failure, so a short
// count has to be read together with the state. In non-blocking mode each round waits anew, and -2
// means that nothing came in time while the connection still stands.
int32_t UnixStreamSocket::Read(void* buffer, uint32_t size)
{
    if (size == 0) return 0;
    // The count is returned as a signed 32-bit value, so one call moves no more than that can
    // hold.
    if (size > 0x7fffffffu) size = 0x7fffffffu;
    char* out = static_cast<char*>(buffer);
    uint32_t received = 0;
    for (;;) {
        g_netAccess.store(1, std::memory_order_relaxed);
        if (!m_blocking) {
            Wait wait = WaitFor(POLLIN, NONBLOCKING_WAIT_MS);
            if (wait == WAIT_FAILED) {
                m_state = SOCKET_FAILED;
                return static_cast<int32_t>(received);
            }
            if (wait == WAIT_TIMED_OUT) return received > 0 ? static_cast<int32_t>(received) : -2;
        } else if (!WaitBlocking(POLLIN)) {
            return static_cast<int32_t>(received);
        }
        ssize_t n = recv(m_descriptor, out + received, size - received, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            m_state = SOCKET_FAILED;
            return static_cast<int32_t>(received);
        }
        // The peer has closed its side in an orderly way. This is kept apart from SOCKET_FAILED,
        // and bytes already received are still handed over.
        if (n == 0) {
            m_state = SOCKET_NOT_CONNECTED;
            return static_cast<int32_t>(received);
        }
        received += static_cast<uint32_t>(n);
        if (received == size) return static_cast<int32_t>(received);
    }
}

// Returns after the first successful receive instead of filling the buffer: 0 means the peer has
// closed, -1 a failure. It waits in blocking fashion whatever m_blocking says.
int32_t UnixStreamSocket::ReadSome(void* buffer, uint32_t size)
{
    // A receive of zero bytes would return 0 and be mistaken below for a closed connection.
    if (size == 0) return 0;
    if (size > 0x7fffffffu) size = 0x7fffffffu;
    for (;;) {
        g_netAccess.store(1, std::memory_order_relaxed);
        if (!WaitBlocking(POLLIN)) return -1;
        ssize_t n = recv(m_descriptor, buffer, size, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            m_state = SOCKET_FAILED;
            return -1;
        }
        if (n == 0) m_state = SOCKET_NOT_CONNECTED;
        return static_cast<int32_t>(n);
    }
}

// Makes one successful send at most, which may take only part of the data; the caller has to send
// the rest. Failure returns 0 and sets the state, never a negative count.
int32_t UnixStreamSocket::Write(const void* data, uint32_t size)
{
    g_netAccess.store(1, std::memory_order_relaxed);
    if (size > 0x7fffffffu) size = 0x7fffffffu;
    if (!WaitBlocking(POLLOUT)) return 0;
    ssize_t n;
    do {
        // No SIGPIPE: a peer that has gone away is a failed write, not the
        // end of the process.
        n = send(m_descriptor, data, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        m_state = SOCKET_FAILED;
        return 0;
    }
    return static_cast<int32_t>(n);
}

// Option 0 on a TCP socket turns off the delay that gathers small writes into larger packets.
// Other options and datagram sockets are refused.
bool UnixStreamSocket::SetOption(int32_t option)
{
    if (option != 0 || m_type != TYPE_STREAM) return false;
    int one = 1;
    return setsockopt(m_descriptor, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one)) == 0;
}

// Ends traffic both ways without closing the descriptor, so its number cannot be reused for
// another file while a thread is still inside a call on it.
void UnixStreamSocket::Shutdown()
{
    if (m_descriptor >= 0) shutdown(m_descriptor, SHUT_RDWR);
}

} // namespace Zelk
