// Loopback clients of the remote debug console: greeting, CR LF replies,
// commands that run at the overlay's next update, clean-up of closed clients
// and the goodbye at shut-down. Everything talks to 127.0.0.1 on a free port.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "zelk/application/ApplicationName.h"
#include "zelk/application/DebugOverlay.h"
#include "zelk/application/TimeSkew.h"
#include "zelk/application/Version.h"

using namespace Zelk;

namespace {

// Runs the debug overlay's remote console on the loopback address and talks to it through small
// TCP clients. Accepting a client and running its commands both happen inside the overlay's
// Update, which the tests call themselves, so a test that waits for a reply must keep updating.
// Each test connects, sends lines and reads answers, and the fixture then drops the overlay and
// resets the time skew that commands may have changed. This limit, in milliseconds, bounds the
// waiting loops so that a lost reply fails a test and does not hang it.
const int WAIT_MS = 3000;

// Owns one socket and the bytes read from it but not yet handed out as lines.
class Client {
public:
    explicit Client(uint16_t port) : m_fd(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Only remembered, not asserted, because one test expects the connection to be refused.
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~Client() { Close(); }

    bool IsConnected() const { return m_connected; }
    // MSG_NOSIGNAL turns a write to a closed peer into an error; otherwise SIGPIPE could end the
    // whole test program. A partial send fails the assertion too.
    void Send(const std::string& text) { ASSERT_EQ(send(m_fd, text.data(), text.size(), MSG_NOSIGNAL), ssize_t(text.size())); }
    // May be called twice, as the destructor does after an explicit close: the -1 keeps a
    // descriptor from being closed again.
    void Close()
    {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }

    // The next line with its CR LF, updating the overlay while waiting; ""
    // when nothing came or the connection ended.
    std::string ReadLine(DebugOverlay* overlay = nullptr)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
        for (;;) {
            // The buffer is searched before the deadline and the socket are looked at, so lines
            // that have already arrived are returned even after the peer has closed. With
            // "abc\r\ndef\r\n" buffered, end is 3, the first five bytes are returned and "def\r\n"
            // waits for the next call.
            size_t end = m_buffer.find("\r\n");
            if (end != std::string::npos) {
                std::string line = m_buffer.substr(0, end + 2);
                m_buffer.erase(0, end + 2);
                return line;
            }
            if (std::chrono::steady_clock::now() > deadline) return "";
            if (overlay) overlay->Update(0.01f);
            // Waits in slices of 10 ms so that the overlay is updated again and again; a single
            // long wait would hold up the very update that produces the reply.
            if (!Receive(10)) return "";
        }
    }

    // True when the server closed the connection (after any pending bytes).
    bool WaitForClose()
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
        while (std::chrono::steady_clock::now() < deadline)
            if (!Receive(10)) return true;
        return false;
    }

    // Bytes left over from earlier reads count as well, so a test must first read every line it
    // expects.
    bool HasNothingPending(int waitMs)
    {
        Receive(waitMs);
        return m_buffer.empty();
    }

private:
    // Appends what arrives within waitMs; false when the peer closed.
    bool Receive(int waitMs)
    {
        pollfd p{ m_fd, POLLIN, 0 };
        // A timeout and a poll error both return true, meaning not known to be closed; the
        // callers' deadlines end the wait.
        if (poll(&p, 1, waitMs) <= 0) return true;
        char chunk[4096];
        ssize_t n = recv(m_fd, chunk, sizeof(chunk), 0);
        // Zero is an orderly close by the peer; a negative result is an error and is treated as
        // closed too.
        if (n <= 0) return false;
        m_buffer.append(chunk, static_cast<size_t>(n));
        return true;
    }

    int m_fd;
    bool m_connected = false;
    std::string m_buffer;
};

class RemoteConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_applicationName = "Tarnwick";
        DebugOverlay::Create();
        m_overlay = DebugOverlay::GetInstance();
        // Port 0 lets the system choose a free port, so the number in use has to be read back
        // below.
        ASSERT_TRUE(m_overlay->StartRemoteConsole(DebugOverlay::LOOPBACK_ADDRESS, 0));
        m_port = m_overlay->GetRemoteConsolePort();
        ASSERT_NE(m_port, 0);
    }
    // Dropping the overlay shuts the console down. The skew is a global that remote commands
    // change, so it must go back to 1 for later tests.
    void TearDown() override
    {
        g_debugOverlay = nullptr;
        g_timeSkew = 1.0f;
    }

    // Connects and reads the two greeting lines.
    std::unique_ptr<Client> Connect()
    {
        // The system completes the connection while the console is listening, before the overlay
        // has accepted it. The greeting therefore comes only through the updates made by ReadLine.
        std::unique_ptr<Client> client(new Client(m_port));
        EXPECT_TRUE(client->IsConnected());
        EXPECT_EQ(client->ReadLine(m_overlay), Version::String + "\r\n");
        EXPECT_EQ(client->ReadLine(m_overlay), "Tarnwick remote debug connection\r\n");
        return client;
    }

    // Updates until the connection list has count entries.
    bool WaitForConnections(size_t count)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
        while (m_overlay->GetConnectionCount() != count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            m_overlay->Update(0.01f);
            // Gives the connection threads time to run between updates.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Borrowed: g_debugOverlay owns the overlay, so this must not be used once that is set to
    // null.
    DebugOverlay* m_overlay = nullptr;
    uint16_t m_port = 0;
};

} // namespace

TEST_F(RemoteConsoleTest, GreetingThenSilenceWhileIdle)
{
    std::unique_ptr<Client> client = Connect();
    for (int i = 0; i < 5; ++i) m_overlay->Update(0.01f);
    EXPECT_TRUE(client->HasNothingPending(50));
    EXPECT_EQ(m_overlay->GetConnectionCount(), 1u);
}

TEST_F(RemoteConsoleTest, HelpComesBackInCrLfLinesAndNotOnTheScreen)
{
    std::unique_ptr<Client> client = Connect();
    // Taken after the greeting, so any growth would come from the commands sent below.
    size_t screenLines = m_overlay->GetConsoleLines().size();
    client->Send("help\n");
    const std::vector<NarrowString>& help = m_overlay->GetHelpLines();
    ASSERT_EQ(help.size(), 15u);
    for (const NarrowString& line : help) EXPECT_EQ(client->ReadLine(m_overlay), line + "\r\n");
    EXPECT_EQ(m_overlay->GetConsoleLines().size(), screenLines);
    EXPECT_TRUE(m_overlay->GetHistory().empty()) << "remote commands stay out of the history";

    struct Case {
        const char* sent;
        const char* reply;
    };
    // The first row shows that extra carriage returns before the line feed are stripped. Neither a
    // text dictionary nor a registry is created here, so those commands answer that theirs is not
    // available.
    const Case cases[] = {
        { "texts\r\r\n", "TextDict not available\r\n" },
        { "logging\r\n", "ZELK_MSG logging not available on remote connections\r\n" },
        { "frobnicate\n", "Unknown command\r\n" },
        { "reglist\n", "Registry not available\r\n" },
    };
    for (const Case& c : cases) {
        client->Send(c.sent);
        EXPECT_EQ(client->ReadLine(m_overlay), c.reply) << c.sent;
    }
    EXPECT_FALSE(m_overlay->IsLogging());

    // Over-long lines are dropped whole; the connection goes on.
    client->Send(std::string(DebugOverlay::MAX_REMOTE_LINE + 10, 'x') + "\nbogus\n");
    EXPECT_EQ(client->ReadLine(m_overlay), "Line too long\r\n");
    EXPECT_EQ(client->ReadLine(m_overlay), "Unknown command\r\n");
}

TEST_F(RemoteConsoleTest, CommandsTakeEffectAtTheNextUpdate)
{
    std::unique_ptr<Client> client = Connect();
    client->Send("timeskew 0.5\nplot m\n");
    // Long enough for the lines to arrive. Had the connection's thread run them itself, the skew
    // would have changed by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(g_timeSkew, 1.0f) << "nothing runs on the connection's thread";
    EXPECT_EQ(m_overlay->GetPlot(DebugOverlay::PLOT_MEMORY), nullptr);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
    while (g_timeSkew == 1.0f && std::chrono::steady_clock::now() < deadline) m_overlay->Update(0.01f);
    EXPECT_EQ(g_timeSkew, 0.5f);
    // Both lines went out together and had the same time to arrive, so the update that changes the
    // skew is expected to have run the plot command as well.
    EXPECT_NE(m_overlay->GetPlot(DebugOverlay::PLOT_MEMORY), nullptr);

    client->Send("timeskew 0\n");
    EXPECT_EQ(client->ReadLine(m_overlay), "Bad time skew\r\n");
    // A refused value leaves the previous skew in force.
    EXPECT_EQ(g_timeSkew, 0.5f);
}

TEST_F(RemoteConsoleTest, ColourEscapesAreStrippedAndLineFeedsSplit)
{
    auto colourful = [](void*, const NarrowString&, DebugOverlay::Connection* connection) {
        // The length is given because the text contains zero bytes: a four-byte escape and seven
        // characters make 11. The literal is split so that the "a" of "abc" is not read as another
        // hex digit of \x00.
        DebugOverlay::GetInstance()->Print(NarrowString("\x01\xff\x00\x00" "abc\ndef", 11), connection);
    };
    m_overlay->AddCommand("colour", colourful, nullptr, "");
    std::unique_ptr<Client> client = Connect();
    client->Send("colour\n");
    EXPECT_EQ(client->ReadLine(m_overlay), "abc\r\n");
    EXPECT_EQ(client->ReadLine(m_overlay), "def\r\n");
    // An escape is \x01 and the three bytes after it. One cut short by the end of the text, as
    // "\x01q" is, is dropped as well, which leaves "ab".
    EXPECT_EQ(DebugOverlay::StripColourEscapes(NarrowString("a\x01xyzb\x01q", 8)), "ab");
}

TEST_F(RemoteConsoleTest, ClosedClientIsReleasedOnceAndItsLastLineRuns)
{
    std::unique_ptr<Client> client = Connect();
    client->Send("timeskew 0.25\npartial line without end");
    // Closes before any further update, so the complete line has to outlive its connection.
    client->Close();
    ASSERT_TRUE(WaitForConnections(0));
    EXPECT_EQ(m_overlay->GetJoinedThreadCount(), 1u);
    EXPECT_EQ(g_timeSkew, 0.25f) << "a line sent before closing still runs";
    // Later updates must not find the finished connection again, or its thread would be joined a
    // second time.
    for (int i = 0; i < 3; ++i) m_overlay->Update(0.01f);
    EXPECT_EQ(m_overlay->GetJoinedThreadCount(), 1u) << "joined exactly once";
}

TEST_F(RemoteConsoleTest, OneClientAcceptedPerUpdate)
{
    Client first(m_port), second(m_port);
    ASSERT_TRUE(first.IsConnected());
    ASSERT_TRUE(second.IsConnected());
    // Lets both connections become ready, so that a count of one after the first update is due to
    // the overlay's limit and not to a late client.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    m_overlay->Update(0.01f);
    EXPECT_EQ(m_overlay->GetConnectionCount(), 1u);
    m_overlay->Update(0.01f);
    EXPECT_EQ(m_overlay->GetConnectionCount(), 2u);
}

TEST_F(RemoteConsoleTest, ShutdownSaysGoodbyeAndEndsTheThreads)
{
    std::unique_ptr<Client> idle = Connect();
    std::unique_ptr<Client> other = Connect();
    g_debugOverlay = nullptr;
    for (Client* client : { idle.get(), other.get() }) {
        // Read without an overlay, which no longer exists: the goodbye must have been sent before
        // the shutdown finished, and it stays readable in the socket.
        EXPECT_EQ(client->ReadLine(), "Application is shutting down. KTHXBAI\r\n");
        EXPECT_TRUE(client->WaitForClose());
    }
    Client late(m_port);
    EXPECT_FALSE(late.IsConnected()) << "no longer listening";
}
