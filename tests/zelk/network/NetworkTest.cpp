/*
 * Tests the network service over the loopback interface: the counted shared instance, byte order,
 * host lookups with and without waiting, and stream and listening sockets. Plain tests take and
 * release the service themselves, while SocketPairTest holds it along with a listener and, after
 * Connect, both ends of one connection. Smart pointers to the service and its sockets are dropped
 * before the matching Unacquire. Each test has to end with its holds released, because the first
 * one expects to find no instance.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "zelk/network/Network.h"

using Zelk::ListenSocket;
using Zelk::Network;
using Zelk::SmartPtr;
using Zelk::StreamSocket;
using Zelk::Uri;

namespace {

const uint32_t LOOPBACK = 0x7f000001;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A listening socket on 127.0.0.1 and one connection to it, both ends held.
class SocketPairTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Network::Acquire();
        m_network = Network::GetShared();
        ASSERT_TRUE(m_network);
        m_listen = m_network->CreateListenSocket();
        ASSERT_TRUE(m_listen);
        // Port 0 lets the system pick a free port, which Connect then asks for with GetLocalPort.
        // A fixed number could collide with another process.
        ASSERT_TRUE(m_listen->Listen(LOOPBACK, 0));
    }
    // The sockets and the network pointer go first and the hold on the service last, the reverse
    // of SetUp.
    void TearDown() override
    {
        m_client = nullptr;
        m_server = nullptr;
        m_listen = nullptr;
        m_network = nullptr;
        Network::Unacquire();
    }

    // The blocking flag applies to the client end; the accepted end comes from the listener as it
    // is. The client can finish connecting before Accept is called, because the system completes
    // the handshake for a listening socket by itself.
    void Connect(bool blocking)
    {
        m_client = m_network->CreateStreamSocket(blocking);
        ASSERT_EQ(Zelk::SOCKET_CONNECTED, m_client->Connect(LOOPBACK, m_listen->GetLocalPort()));
        auto start = std::chrono::steady_clock::now();
        // Accept returns null instead of waiting when nothing is pending, so it is polled, for 5
        // seconds at most.
        while (!m_server && SecondsSince(start) < 5) {
            m_server = m_listen->Accept();
            if (!m_server) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(m_server);
        EXPECT_EQ(Zelk::SOCKET_CONNECTED, m_server->GetState());
    }

    SmartPtr<Network> m_network;
    SmartPtr<ListenSocket> m_listen;
    SmartPtr<StreamSocket> m_client;
    SmartPtr<StreamSocket> m_server;
};

} // namespace

TEST(NetworkTest, SharedInstanceLivesWhileAcquired)
{
    ASSERT_EQ(nullptr, Network::GetInstance());
    Network::Unacquire(); // unmatched: no effect
    Network::Acquire();
    Network* first = Network::GetInstance();
    ASSERT_NE(nullptr, first);
    // A second hold gives the same instance. The first release below must leave it in place, and
    // the second one must end it.
    Network::Acquire();
    EXPECT_EQ(first, Network::GetInstance());
    Network::Unacquire();
    EXPECT_EQ(first, Network::GetInstance());
    Network::Unacquire();
    EXPECT_EQ(nullptr, Network::GetInstance());
    EXPECT_FALSE(Network::GetShared());
}

// The expected values are the bytes in reverse, as on a little-endian host. The swap is its own
// inverse, so both directions give the same result.
TEST(NetworkTest, ByteOrderSwaps)
{
    Network::Acquire();
    Network* net = Network::GetInstance();
    EXPECT_EQ(0x3412, net->HostToNet16(0x1234));
    EXPECT_EQ(0x78563412u, net->HostToNet32(0x12345678));
    EXPECT_EQ(0x3412, net->NetToHost16(0x1234));
    EXPECT_EQ(0x78563412u, net->NetToHost32(0x12345678));
    Network::Unacquire();
}

TEST(NetworkTest, ResolveLocalhostSynchronously)
{
    Network::Acquire();
    Network* net = Network::GetInstance();
    EXPECT_EQ(LOOPBACK, net->Resolve(Uri("http://localhost/")));
    EXPECT_EQ(LOOPBACK, net->Resolve(Uri("http://localhost:8080/")));
    EXPECT_EQ(LOOPBACK, net->Resolve(Uri("http://127.0.0.1/")));
    // 0 means failure. The host here is fine, but a port that is neither a number nor a known
    // service name fails the whole lookup.
    EXPECT_EQ(0u, net->Resolve(Uri("http://localhost:no-such-service/")));
    EXPECT_EQ(0u, net->Resolve(Uri("http:/no/host")));
    Network::Unacquire();
}

TEST(NetworkTest, ResolveLocalhostAsynchronously)
{
    Network::Acquire();
    Network* net = Network::GetInstance();
    const Uri uri("http://localhost:81/a");
    uint32_t address = 0;
    EXPECT_FALSE(net->GetResolved(uri, address)); // never asked
    net->ResolveAsync(uri);
    net->ResolveAsync(uri); // joins the pending lookup
    auto start = std::chrono::steady_clock::now();
    bool got = false;
    // The result is fetched before the clock is checked, so got holds the answer of the last call
    // even when the time runs out.
    while (!(got = net->GetResolved(uri, address)) && SecondsSince(start) < 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(got);
    EXPECT_EQ(LOOPBACK, address);
    // Cleared so that the checks after it show that a failed GetResolved leaves the output alone.
    address = 0;
    EXPECT_FALSE(net->GetResolved(uri, address)); // collected once
    EXPECT_EQ(0u, address);

    // Cancelled and never-collected lookups are cleaned up by the service.
    net->ResolveAsync(Uri("http://localhost:82/"));
    net->CancelResolve(Uri("http://localhost:82/"));
    EXPECT_FALSE(net->GetResolved(Uri("http://localhost:82/"), address));
    // Left uncollected on purpose, so that the release right after it has to deal with a lookup
    // that may still be running.
    net->ResolveAsync(Uri("http://localhost:83/"));
    Network::Unacquire();
}

TEST(NetworkTest, LookupsFromManyThreads)
{
    Network::Acquire();
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&good, t] {
            Network::Acquire();
            SmartPtr<Network> net = Network::GetShared();
            // t % 2 gives ports 90 and 91, so threads 0 and 2 share one URI and threads 1 and 3
            // the other.
            Uri uri(("http://localhost:" + std::to_string(90 + t % 2) + "/").c_str());
            net->ResolveAsync(uri);
            uint32_t address = 0;
            auto start = std::chrono::steady_clock::now();
            // Two threads share each URI: whichever collects it first wins;
            // the other sees the sync result only.
            while (!net->GetResolved(uri, address) && SecondsSince(start) < 0.3)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // Success is counted from the synchronous lookup, so the result does not depend on
            // which thread collected the shared one. The loser simply runs out its 0.3 s.
            if (net->Resolve(uri) == LOOPBACK) good.fetch_add(1);
            net->CancelResolve(uri);
            net = nullptr;
            Network::Unacquire();
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(4, good.load());
    Network::Unacquire();
}

TEST_F(SocketPairTest, AcceptWithNothingPendingGivesNull)
{
    // Null here means nothing to accept yet, not an error, so the listener must stay in its
    // listening state.
    EXPECT_EQ(nullptr, m_listen->Accept());
    EXPECT_EQ(Zelk::LISTEN_LISTENING, m_listen->GetState());
    EXPECT_TRUE(m_listen->IsListening());
}

TEST_F(SocketPairTest, ListenOnABusyPortFails)
{
    SmartPtr<ListenSocket> second = m_network->CreateListenSocket();
    EXPECT_FALSE(second->Listen(LOOPBACK, m_listen->GetLocalPort()));
    EXPECT_EQ(Zelk::LISTEN_FAILED, second->GetState());
}

TEST_F(SocketPairTest, NonBlockingReadWaitsAtMostItsTime)
{
    Connect(false);
    char buffer[10];
    // A read of zero bytes returns at once, even though no data is waiting.
    EXPECT_EQ(0, m_client->Read(buffer, 0));

    auto start = std::chrono::steady_clock::now();
    // -2 tells that nothing came in time, and the socket stays usable. The lower bound below shows
    // that the call did wait.
    EXPECT_EQ(-2, m_client->Read(buffer, sizeof(buffer)));
    double waited = SecondsSince(start);
    EXPECT_GE(waited, 0.09);
    EXPECT_LT(waited, 1.0);
    EXPECT_EQ(Zelk::SOCKET_CONNECTED, m_client->GetState());

    ASSERT_EQ(3, m_server->Write("abc", 3));
    start = std::chrono::steady_clock::now();
    // Returns the 3 bytes that are there and does not wait for the full 10.
    EXPECT_EQ(3, m_client->Read(buffer, sizeof(buffer)));
    EXPECT_LT(SecondsSince(start), 1.0);
    EXPECT_EQ(0, std::memcmp(buffer, "abc", 3));
    EXPECT_EQ(Zelk::SOCKET_CONNECTED, m_client->GetState());
}

TEST_F(SocketPairTest, PeerClosingMidReadIsNotAFailure)
{
    Connect(true);
    ASSERT_EQ(5, m_server->Write("12345", 5));
    m_server = nullptr;
    char buffer[10];
    // A blocking read tries to fill all 10 bytes, but the close ends it with the 5 that came. The
    // state is then not connected rather than failed, with status 1 where failures give 2.
    EXPECT_EQ(5, m_client->Read(buffer, sizeof(buffer)));
    EXPECT_EQ(Zelk::SOCKET_NOT_CONNECTED, m_client->GetState());
    EXPECT_FALSE(m_client->IsOpen());
    EXPECT_EQ(1, m_client->GetStatus());
}

TEST_F(SocketPairTest, ReadLineOverTheSocket)
{
    Connect(true);
    ASSERT_TRUE(m_server->WriteString("ab\r\ncd"));
    m_server = nullptr;
    Zelk::NarrowString line;
    EXPECT_TRUE(m_client->ReadLine(line));
    EXPECT_EQ("ab", line);
    line.clear();
    // The last piece has no line end, so the result is false, but its text is still handed over.
    EXPECT_FALSE(m_client->ReadLine(line));
    EXPECT_EQ("cd", line);
}

TEST_F(SocketPairTest, Options)
{
    Connect(true);
    EXPECT_FALSE(m_client->SetOption(1));
    EXPECT_TRUE(m_client->SetOption(0));
    EXPECT_EQ(Zelk::SOCKET_CONNECTED, m_client->GetState());
}

TEST_F(SocketPairTest, WritingToAClosedPeerFailsWithoutKillingTheProcess)
{
    Connect(true);
    m_server = nullptr;
    // The first writes may succeed, because the system buffers them before it learns that the peer
    // is gone. Up to 100 blocks of 64 KiB, 6.25 MiB, give the error time to come back. On POSIX
    // systems such a write raises SIGPIPE by default, which would end the process.
    std::vector<char> block(64 * 1024, 'w');
    for (int i = 0; i < 100 && m_client->GetState() != Zelk::SOCKET_FAILED; ++i)
        m_client->Write(block.data(), static_cast<uint32_t>(block.size()));
    EXPECT_EQ(Zelk::SOCKET_FAILED, m_client->GetState());
    EXPECT_EQ(2, m_client->GetStatus());
    EXPECT_EQ(0, m_client->Write("x", 1));
}

TEST_F(SocketPairTest, BlockingReadOfASilentPeerTimesOut)
{
    Zelk::NetworkSettings saved = Network::GetSettings();
    Zelk::NetworkSettings quick = saved;
    quick.ioTimeoutMs = 200;
    Network::SetSettings(quick);
    Connect(true);
    // The old settings return before the read, which must still time out quickly: the socket keeps
    // the time-out it got while being created and connected.
    Network::SetSettings(saved);
    char buffer[4];
    auto start = std::chrono::steady_clock::now();
    // Unlike the non-blocking case, which gives -2 and stays connected, a time-out here returns 0
    // and leaves the socket failed.
    EXPECT_EQ(0, m_client->Read(buffer, sizeof(buffer)));
    EXPECT_LT(SecondsSince(start), 3.0);
    EXPECT_EQ(Zelk::SOCKET_FAILED, m_client->GetState());
}

TEST_F(SocketPairTest, ShutdownWakesABlockedReader)
{
    Connect(true);
    // The accepted end has no receive time-out; only Shutdown ends its wait.
    std::atomic<bool> returned{false};
    std::thread reader([&] {
        Zelk::NarrowString line;
        m_server->ReadLine(line);
        returned.store(true);
    });
    // Gives the reader time to get into its wait, so that Shutdown meets a blocked call.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned.load());
    m_server->Shutdown();
    reader.join();
    EXPECT_TRUE(returned.load());
}

TEST_F(SocketPairTest, ConnectToAClosedPortFails)
{
    // Read while the listener still exists; releasing it then leaves a port that refuses
    // connections.
    uint16_t port = m_listen->GetLocalPort();
    m_listen = nullptr;
    SmartPtr<StreamSocket> socket = m_network->CreateStreamSocket(true);
    EXPECT_EQ(Zelk::SOCKET_FAILED, socket->Connect(LOOPBACK, port));
    EXPECT_EQ(2, socket->GetStatus());
}

TEST(NetworkTest, ConnectToAPeerThatNeverAcceptsTimesOut)
{
    // A listener whose accept queue is full drops further connection
    // attempts, so the connect hangs until its time-out.
    Network::Acquire();
    Zelk::NetworkSettings saved = Network::GetSettings();
    Zelk::NetworkSettings quick = saved;
    quick.connectTimeoutMs = 200;
    Network::SetSettings(quick);
    SmartPtr<Network> net = Network::GetShared();
    SmartPtr<ListenSocket> listener = net->CreateListenSocket();
    ASSERT_TRUE(listener->Listen(LOOPBACK, 0));
    std::vector<SmartPtr<StreamSocket>> queued;
    bool timedOut = false;
    // The depth of the accept queue is up to the system, so connections are added until one hangs,
    // up to 64.
    for (int i = 0; i < 64 && !timedOut; ++i) {
        SmartPtr<StreamSocket> socket = net->CreateStreamSocket(true);
        auto start = std::chrono::steady_clock::now();
        int32_t state = socket->Connect(LOOPBACK, listener->GetLocalPort());
        double took = SecondsSince(start);
        if (state == Zelk::SOCKET_FAILED) {
            timedOut = true;
            // Close to the 200 ms time-out, which tells a real time-out from an immediate refusal.
            EXPECT_GE(took, 0.15);
            EXPECT_LT(took, 3.0);
        }
        // Kept alive so that the earlier connections go on filling the queue.
        queued.push_back(socket);
    }
    EXPECT_TRUE(timedOut);
    Network::SetSettings(saved);
    queued.clear();
    listener = nullptr;
    net = nullptr;
    Network::Unacquire();
}
