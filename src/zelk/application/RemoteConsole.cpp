// The remote debug console: TCP clients send command lines ending in LF and
// get the replies as lines ending in CR LF. Each client has a thread that
// only reads and queues its lines; the commands run on the main thread at the
// overlay's next update, so they never race with the frame.
#include <pthread.h>

#include <algorithm>
#include <climits>

#include "zelk/application/ApplicationName.h"
#include "zelk/application/DebugOverlay.h"
#include "zelk/application/Version.h"

namespace Zelk {

struct DebugOverlay::ConnectionThread {
    pthread_t handle;
    pthread_attr_t attributes;
    bool joined = false;
};

namespace {

// The connection threads only read bytes and queue lines.
const size_t CONNECTION_STACK_SIZE = 40960;
const unsigned char COLOUR_ESCAPE = 1;
const char* const GOODBYE = "Application is shutting down. KTHXBAI";
const char* const LINE_TOO_LONG = "Line too long";

} // namespace

NarrowString DebugOverlay::StripColourEscapes(const NarrowString& text)
{
    NarrowString plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) == COLOUR_ESCAPE) {
            i += 3;
            continue;
        }
        plain.push_back(text[i]);
    }
    return plain;
}

bool DebugOverlay::StartRemoteConsole(uint32_t address, uint16_t port)
{
    Network::Acquire();
    ++m_networkUses;
    Network* network = Network::GetInstance();
    m_listenSocket = network ? network->CreateListenSocket() : nullptr;
    if (!m_listenSocket) return false;
    return m_listenSocket->Listen(address, port);
}

uint16_t DebugOverlay::GetRemoteConsolePort() const
{
    return m_listenSocket && m_listenSocket->IsListening() ? m_listenSocket->GetLocalPort() : 0;
}

void DebugOverlay::RemoteStep()
{
    if (!m_listenSocket) return;
    AcceptClient();
    // A finished thread has queued all its lines; note the finished ones
    // before running the queue so that their last commands still run.
    std::vector<Connection*> finished;
    for (Connection* connection : m_connections)
        if (connection->finished.load(std::memory_order_acquire)) finished.push_back(connection);
    RunRemoteLines();
    for (Connection* connection : finished) {
        ReleaseConnection(connection);
        m_connections.erase(std::find(m_connections.begin(), m_connections.end(), connection));
    }
}

void DebugOverlay::AcceptClient()
{
    SmartPtr<StreamSocket> stream(m_listenSocket->Accept());
    if (!stream) return;
    Connection* connection = new Connection();
    connection->owner = this;
    connection->stream = stream;
    Print(Version::String, connection);
    Print(g_applicationName + " remote debug connection", connection);

    ConnectionThread* thread = new ConnectionThread();
    pthread_attr_init(&thread->attributes);
    pthread_attr_setstacksize(&thread->attributes, std::max<size_t>(CONNECTION_STACK_SIZE, PTHREAD_STACK_MIN));
    if (pthread_create(&thread->handle, &thread->attributes, RemoteConnectionEntry, connection) != 0) {
        // No thread, no client: the record is released at once.
        pthread_attr_destroy(&thread->attributes);
        delete thread;
        delete connection;
        return;
    }
    connection->thread = thread;
    m_connections.push_back(connection);
}

void* DebugOverlay::RemoteConnectionEntry(void* argument)
{
    Connection* connection = static_cast<Connection*>(argument);
    connection->owner->ServeConnection(connection);
    return nullptr;
}

void DebugOverlay::ServeConnection(Connection* connection)
{
    StreamSocket* stream = connection->stream.Get();
    NarrowString line;
    bool tooLong = false;
    char c = 0;
    // Ends when the client closes, the connection breaks or the overlay
    // shuts it down; a last line without LF is not run.
    while (stream->Read(&c, 1) > 0) {
        if (c == '\r') continue;
        if (c != '\n') {
            if (line.size() < MAX_REMOTE_LINE) line.push_back(c);
            else tooLong = true;
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(m_remoteMutex);
            m_remoteLines.push_back(RemoteLine{ connection, tooLong ? NarrowString() : line, tooLong });
        }
        line.clear();
        tooLong = false;
    }
    connection->finished.store(true, std::memory_order_release);
}

void DebugOverlay::RunRemoteLines()
{
    std::deque<RemoteLine> lines;
    {
        std::lock_guard<std::mutex> lock(m_remoteMutex);
        lines.swap(m_remoteLines);
    }
    for (const RemoteLine& line : lines) {
        if (line.tooLong) Print(LINE_TOO_LONG, line.connection);
        else RunCommand(line.line, line.connection);
    }
}

void DebugOverlay::SendLine(Connection* connection, const NarrowString& line)
{
    StreamSocket* stream = connection->stream.Get();
    if (!stream) return;
    // Failed or short writes are not repeated: a broken connection ends at
    // the thread's next read.
    NarrowString plain = StripColourEscapes(line);
    if (!plain.empty()) stream->Write(plain.data(), static_cast<uint32_t>(plain.size()));
    stream->Write("\r\n", 2);
}

void DebugOverlay::ReleaseConnection(Connection* connection)
{
    if (ConnectionThread* thread = connection->thread) {
        if (!thread->joined) {
            pthread_join(thread->handle, nullptr);
            thread->joined = true;
            ++m_joinedThreads;
        }
        pthread_attr_destroy(&thread->attributes);
        delete thread;
    }
    delete connection;
}

void DebugOverlay::CloseRemoteConsole()
{
    m_listenSocket = nullptr;
    for (Connection* connection : m_connections) {
        if (!connection->finished.load(std::memory_order_acquire)) {
            SendLine(connection, GOODBYE);
            // Wakes the thread's blocked read, so the thread ends.
            connection->stream->Shutdown();
        }
        ReleaseConnection(connection);
    }
    m_connections.clear();
    {
        std::lock_guard<std::mutex> lock(m_remoteMutex);
        m_remoteLines.clear();
    }
    for (; m_networkUses > 0; --m_networkUses) Network::Unacquire();
}

} // namespace Zelk
