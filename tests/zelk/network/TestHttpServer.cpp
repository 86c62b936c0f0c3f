/*
 * Plays an HTTP peer over real loopback sockets. The constructor binds and listens before it
 * starts the thread, so a client can connect as soon as the object exists. Serve then handles one
 * connection at a time: ReadRequest collects the request, SendAll writes the reply, and the
 * behaviour decides what follows. Blocking waits go through WaitFor, which also watches m_stop, so
 * the destructor can end the thread in the middle of a reply.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

// Upper bound on one poll, and so on how long a waiting thread takes to notice stop.
const int POLL_MS = 20;

// Waits for an event or until stop is set; true when the event came.
bool WaitFor(int fd, short events, const std::atomic<bool>& stop)
{
    while (!stop.load()) {
        pollfd p{fd, events, 0};
        int rc = poll(&p, 1, POLL_MS);
        // A hang-up or socket error also makes poll return a positive count; the caller's next
        // recv or send then reports it.
        if (rc > 0) return true;
        if (rc < 0) return false;
    }
    return false;
}

} // namespace

TestHttpServer::TestHttpServer(std::string reply, Behaviour behaviour, std::string filler)
    : m_reply(std::move(reply)), m_behaviour(behaviour), m_filler(std::move(filler))
{
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local;
    std::memset(&local, 0, sizeof(local));
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname reads back below.
    local.sin_port = 0;
    socklen_t length = sizeof(local);
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        listen(m_listen, 16) != 0 ||
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        std::abort();
    m_port = ntohs(local.sin_port);
    // Started last, because Serve uses the listening socket at once.
    m_thread = std::thread([this] { Serve(); });
}

TestHttpServer::~TestHttpServer()
{
    m_stop.store(true);
    // Join before close: Serve polls m_listen until it sees m_stop.
    m_thread.join();
    close(m_listen);
}

std::string TestHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::string TestHttpServer::LastRequest()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastRequest;
}

void TestHttpServer::Serve()
{
    while (WaitFor(m_listen, POLLIN, m_stop)) {
        int fd = accept(m_listen, nullptr, nullptr);
        if (fd < 0) continue;
        std::string request;
        if (ReadRequest(fd, request)) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_lastRequest = request;
            }
            // Raised after m_lastRequest is stored, so a test that sees the new count can already
            // read that request.
            m_requests.fetch_add(1);
            bool sent = SendAll(fd, m_reply);
            if (sent && m_behaviour == REPLY_AND_HOLD) Hold(fd);
            while (sent && m_behaviour == REPLY_FOREVER && !m_stop.load()) sent = SendAll(fd, m_filler);
            for (size_t i = 0; sent && m_behaviour == REPLY_TRICKLE && !m_filler.empty() && !m_stop.load(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(TRICKLE_MS));
                sent = SendAll(fd, m_filler.substr(i % m_filler.size(), 1));
            }
        }
        // Counts finished connections, including those that ended before a whole request arrived.
        m_served.fetch_add(1);
        close(fd);
    }
}

bool TestHttpServer::ReadRequest(int fd, std::string& request)
{
    // npos means the header block is still incomplete; no request size reaches it, so the loop
    // keeps reading.
    size_t bodyWanted = std::string::npos;
    for (;;) {
        size_t end = request.find("\r\n\r\n");
        if (end != std::string::npos && bodyWanted == std::string::npos) {
            size_t at = request.find("Content-length: ");
            // A missing header gives npos, which is not below end, so the body counts as empty.
            // The match is case-sensitive and 16 is the length of the searched text.
            bodyWanted = at < end ? std::strtoul(request.c_str() + at + 16, nullptr, 10) : 0;
            bodyWanted += end + 4;
        }
        if (request.size() >= bodyWanted) return true;
        if (!WaitFor(fd, POLLIN, m_stop)) return false;
        char buffer[1024];
        ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) return false;
        request.append(buffer, static_cast<size_t>(n));
    }
}

bool TestHttpServer::SendAll(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        if (!WaitFor(fd, POLLOUT, m_stop)) return false;
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

void TestHttpServer::Hold(int fd)
{
    // Silent until the client goes away or the test ends.
    char buffer[256];
    while (WaitFor(fd, POLLIN, m_stop)) {
        if (recv(fd, buffer, sizeof(buffer), 0) <= 0) return;
    }
}
