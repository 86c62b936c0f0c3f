/*
 * Serves one directory over HTTP from a single background thread. Start binds a loopback socket
 * and launches AcceptLoop, which passes each connection to Answer; Answer reads the request, waits
 * while the server is held, and sends the file or an error page. Faults, the hold flag and the
 * request list are shared with the callers' threads under m_mutex. MakeDataFile stands apart: it
 * writes a padded, enciphered copy of a file.
 */
#include "SyncDataServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "skirmer/common/CipherKeys.h"
#include "zelk/base/RawCrypto.h"

namespace SyncServer {

namespace {

// An idle AcceptLoop looks at m_stopping this often, which bounds how long Stop waits for it.
const int POLL_MS = 20;
const size_t MAX_REQUEST = 8192;

bool ReadNative(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    bytes = text.str();
    return true;
}

void SendAll(int connection, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the process.
        ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

const char* Reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// The request path's last component; empty for anything that could name a
// file outside the directory.
std::string FileName(const std::string& path)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    std::string name = path.substr(path.rfind('/') + 1);
    if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos) return std::string();
    return name;
}

} // namespace

SyncDataServer::SyncDataServer(const std::string& directory)
    : m_directory(directory), m_listener(-1), m_port(0), m_stopping(false), m_held(false)
{
}

SyncDataServer::~SyncDataServer() { Stop(); }

bool SyncDataServer::Start(uint16_t port)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0) return false;
    int yes = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    // getsockname replaces the requested port in address with the real one, which matters for port
    // 0.
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(m_listener);
        m_listener = -1;
        return false;
    }
    m_port = ntohs(address.sin_port);
    // Cleared before the thread starts, or AcceptLoop would return at once after an earlier Stop.
    m_stopping.store(false);
    m_thread = std::thread(&SyncDataServer::AcceptLoop, this);
    return true;
}

// The order matters: the flag is set before Hold wakes a waiting Answer, and the listener is
// closed only after the join, since AcceptLoop polls it until then.
void SyncDataServer::Stop()
{
    m_stopping.store(true);
    Hold(false);
    if (m_thread.joinable()) m_thread.join();
    if (m_listener >= 0) ::close(m_listener);
    m_listener = -1;
}

std::string SyncDataServer::GetHost() const { return "127.0.0.1:" + std::to_string(m_port); }

void SyncDataServer::SetFault(const std::string& fileName, const Fault& fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults[fileName] = fault;
}

void SyncDataServer::ClearFaults()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.clear();
}

void SyncDataServer::Hold(bool held)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = held;
    }
    m_released.notify_all();
}

std::vector<std::string> SyncDataServer::GetRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

size_t SyncDataServer::GetRequestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size();
}

void SyncDataServer::AcceptLoop()
{
    while (!m_stopping.load()) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, POLL_MS) <= 0) continue;
        int connection = ::accept(m_listener, nullptr, nullptr);
        if (connection < 0) continue;
        // One connection at a time: the game downloads one file at a time.
        Answer(connection);
        ::close(connection);
    }
}

void SyncDataServer::Answer(int connection)
{
    std::string request;
    char chunk[1024];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < MAX_REQUEST) {
        pollfd readable{connection, POLLIN, 0};
        // One second of silence drops the connection with no answer and no entry in m_requests.
        if (::poll(&readable, 1, 1000) <= 0) return;
        ssize_t n = ::recv(connection, chunk, sizeof(chunk), 0);
        if (n <= 0) return;
        request.append(chunk, static_cast<size_t>(n));
    }
    std::istringstream line(request.substr(0, request.find("\r\n")));
    std::string method, path;
    line >> method >> path;

    Fault fault;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Recorded before the wait, so a caller can see a held request. The wait gives up the
        // mutex, and the fault is looked up only afterwards, so one set during the hold still
        // applies.
        m_requests.push_back(path);
        m_released.wait(lock, [this] { return !m_held || m_stopping.load(); });
        auto it = m_faults.find(FileName(path));
        if (it != m_faults.end()) fault = it->second;
    }

    std::string body;
    int status = 200;
    std::string name = FileName(path);
    if (method != "GET" || name.empty() || !ReadNative(m_directory + "/" + name, body)) status = 404;
    if (fault.status) status = fault.status;
    if (status != 200) body = "<html><body><h1>" + std::to_string(status) + " " + Reason(status) + "</h1></body></html>";

    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    // The head already states the full length: a body of 1000 with truncateAt 100 announces 1000
    // and sends 100.
    if (fault.truncateAt >= 0 && static_cast<size_t>(fault.truncateAt) < body.size())
        body.resize(static_cast<size_t>(fault.truncateAt));
    SendAll(connection, head + body);
}

bool MakeDataFile(const std::string& source, const std::string& target)
{
    std::string plain;
    if (!ReadNative(source, plain)) return false;
    // The engine's enciphered-file form: a marker byte, then the content
    // padded to whole blocks with N bytes of value N, enciphered.
    const size_t block = 8;
    // Padding is 1 to 8 bytes: 13 bytes get 3 of value 3, and 16 bytes get a full 8, so the last
    // byte always tells how many to strip.
    size_t padding = block - plain.size() % block;
    plain.append(padding, static_cast<char>(padding));
    std::string stored(1 + plain.size(), '\0');
    stored[0] = 0x01;
    Zelk::SmartPtr<Zelk::RawCrypto> cipher(new Zelk::RawCrypto(Skirmer::CipherKeys::SYNC_KEY));
    cipher->Encrypt(plain.data(), static_cast<uint32_t>(plain.size()), &stored[1]);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(stored.data(), static_cast<std::streamsize>(stored.size()));
    // Flushing first brings late write errors into the result.
    return static_cast<bool>(out.flush());
}

} // namespace SyncServer
