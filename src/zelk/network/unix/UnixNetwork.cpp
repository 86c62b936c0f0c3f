/*
 * Creates sockets and looks up IPv4 addresses, either on the calling thread or on a thread per
 * lookup. An asynchronous lookup waits in m_pending under its URI text until GetResolved collects
 * it, or moves to m_cancelled until its thread is done. Both containers are guarded by m_mutex,
 * and a lookup is deleted only after its thread, if one started, has been joined.
 */
#include "zelk/network/unix/UnixNetwork.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace Zelk {

// One asynchronous lookup. The address and done flag are written by the
// lookup thread and read by others, always under the service's mutex.
struct UnixNetwork::Lookup {
    // A plain pointer is enough, because the service's destructor joins the lookup threads before
    // its members go away.
    UnixNetwork* owner = nullptr;
    Uri uri;
    pthread_t thread{};
    // False when no thread could be created; thread then holds no valid id and must not be joined.
    bool started = false;
    uint32_t address = 0;
    bool done = false;
};

UnixNetwork::UnixNetwork() {}

// Takes over pending and cancelled lookups alike and waits for their threads, so it can last as
// long as the slowest running name lookup.
UnixNetwork::~UnixNetwork()
{
    std::vector<Lookup*> all;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& entry : m_pending) all.push_back(entry.second);
        all.insert(all.end(), m_cancelled.begin(), m_cancelled.end());
        m_pending.clear();
        m_cancelled.clear();
    }
    // Joined without the mutex: each thread takes it once to store its result.
    for (Lookup* lookup : all) {
        if (lookup->started) pthread_join(lookup->thread, nullptr);
        delete lookup;
    }
}

StreamSocket* UnixNetwork::CreateStreamSocket(bool blocking)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && blocking) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A failed socket call does not give null here: the object is made with the negative
    // descriptor. CreateListenSocket returns null instead.
    return new UnixStreamSocket(fd, UnixStreamSocket::TYPE_STREAM, blocking, SOCKET_NOT_CONNECTED);
}

StreamSocket* UnixNetwork::CreateDatagramSocket(bool blocking)
{
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && blocking) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return new UnixStreamSocket(fd, UnixStreamSocket::TYPE_DATAGRAM, blocking, SOCKET_NOT_CONNECTED);
}

ListenSocket* UnixNetwork::CreateListenSocket()
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    // Lets a restarted server bind its port again while old connections on it are still in
    // TIME_WAIT.
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    fcntl(fd, F_SETFL, O_NONBLOCK);
    return new UnixListenSocket(fd);
}

// Uses no members and takes no lock, so lookup threads can run it side by side.
uint32_t UnixNetwork::Resolve(const Uri& uri)
{
    if (uri.GetHost().empty()) return 0;
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    // Only the address is taken from the result, so the port has no effect on it, but a port text
    // that getaddrinfo rejects makes the lookup fail.
    const char* service = uri.GetPort().empty() ? "80" : uri.GetPort().c_str();
    addrinfo* results = nullptr;
    if (getaddrinfo(uri.GetHost().c_str(), service, &hints, &results) != 0) return 0;
    uint32_t address = 0;
    for (addrinfo* ai = results; ai; ai = ai->ai_next) {
        if (ai->ai_family == AF_INET && ai->ai_socktype == SOCK_STREAM && ai->ai_addr) {
            address = ntohl(reinterpret_cast<sockaddr_in*>(ai->ai_addr)->sin_addr.s_addr);
            break;
        }
    }
    freeaddrinfo(results);
    return address;
}

void* UnixNetwork::LookupThread(void* arg)
{
    Lookup* lookup = static_cast<Lookup*>(arg);
    uint32_t address = lookup->owner->Resolve(lookup->uri);
    std::lock_guard<std::mutex> lock(lookup->owner->m_mutex);
    lookup->address = address;
    lookup->done = true;
    return nullptr;
}

// The caller must hold m_mutex. Unfinished lookups are left for a later call, so this does not
// wait for a name lookup.
void UnixNetwork::ReapCancelled()
{
    for (size_t i = 0; i < m_cancelled.size();) {
        Lookup* lookup = m_cancelled[i];
        if (!lookup->done) {
            ++i;
            continue;
        }
        if (lookup->started) pthread_join(lookup->thread, nullptr);
        delete lookup;
        // i stays put, because the next entry has moved into this place.
        m_cancelled.erase(m_cancelled.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void UnixNetwork::ResolveAsync(const Uri& uri)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ReapCancelled();
    NarrowString key = uri.ToString();
    // A finished result that nobody has collected also counts as pending, so asking again starts
    // no new lookup.
    if (m_pending.count(key)) return;

    Lookup* lookup = new Lookup();
    lookup->owner = this;
    lookup->uri = uri;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, LOOKUP_STACK_SIZE);
    // The thread cannot store its result before we release the mutex.
    lookup->started = pthread_create(&lookup->thread, &attributes, &LookupThread, lookup) == 0;
    pthread_attr_destroy(&attributes);
    // A thread that could not start is a finished, failed lookup.
    if (!lookup->started) lookup->done = true;
    m_pending[key] = lookup;
}

bool UnixNetwork::GetResolved(const Uri& uri, uint32_t& address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ReapCancelled();
    auto it = m_pending.find(uri.ToString());
    // False covers both an unknown URI and a lookup still running. A failed lookup gives true with
    // address 0.
    if (it == m_pending.end() || !it->second->done) return false;
    Lookup* lookup = it->second;
    address = lookup->address;
    // Joining under the mutex cannot deadlock: done was set under it, and the thread takes no lock
    // after that.
    if (lookup->started) pthread_join(lookup->thread, nullptr);
    delete lookup;
    m_pending.erase(it);
    return true;
}

void UnixNetwork::CancelResolve(const Uri& uri)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_pending.find(uri.ToString());
    if (it == m_pending.end()) return;
    // A running getaddrinfo cannot be stopped, so the lookup is parked here. Its key becomes free
    // at once, and ResolveAsync may start a new lookup for the same URI.
    m_cancelled.push_back(it->second);
    m_pending.erase(it);
    ReapCancelled();
}

uint16_t UnixNetwork::HostToNet16(uint16_t value) { return htons(value); }
uint32_t UnixNetwork::HostToNet32(uint32_t value) { return htonl(value); }
uint16_t UnixNetwork::NetToHost16(uint16_t value) { return ntohs(value); }
uint32_t UnixNetwork::NetToHost32(uint32_t value) { return ntohl(value); }

} // namespace Zelk
