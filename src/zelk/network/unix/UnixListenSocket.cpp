/*
 * Wraps one listening TCP descriptor, which the object owns and closes when destroyed. Listen must
 * succeed before Accept can deliver clients; Accept is then polled, and a null result means a
 * failure only when the state has become LISTEN_FAILED.
 */
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "zelk/network/unix/UnixNetwork.h"

namespace Zelk {

UnixListenSocket::UnixListenSocket(int descriptor) : m_descriptor(descriptor), m_state(LISTEN_CREATED) {}

UnixListenSocket::~UnixListenSocket()
{
    if (m_descriptor >= 0) close(m_descriptor);
}

bool UnixListenSocket::Listen(uint32_t address, uint16_t port)
{
    sockaddr_in local;
    std::memset(&local, 0, sizeof(local));
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(address);
    local.sin_port = htons(port);
    // A failed bind skips listen, and either failure sets the failed state.
    bool ok = bind(m_descriptor, reinterpret_cast<sockaddr*>(&local), sizeof(local)) == 0 &&
              listen(m_descriptor, 5) == 0;
    m_state = ok ? LISTEN_LISTENING : LISTEN_FAILED;
    return ok;
}

StreamSocket* UnixListenSocket::Accept()
{
    int fd = accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        // Nothing pending, or a client that gave up before we took it: try
        // again at the next poll.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED)
            return nullptr;
        m_state = LISTEN_FAILED;
        return nullptr;
    }
    // The caller is promised a blocking socket, so the flag is cleared whatever the new descriptor
    // started with.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return new UnixStreamSocket(fd, UnixStreamSocket::TYPE_STREAM, true, SOCKET_CONNECTED);
}

uint16_t UnixListenSocket::GetLocalPort()
{
    // After Listen with port 0, this is how the port picked by the system becomes known.
    sockaddr_in local;
    socklen_t length = sizeof(local);
    if (getsockname(m_descriptor, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
    return ntohs(local.sin_port);
}

} // namespace Zelk
