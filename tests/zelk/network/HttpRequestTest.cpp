/*
 * Runs the HTTP client against a local TestHttpServer that plays back canned, held, trickled or
 * endless replies, and checks both the result and the time it takes. An exchange has two stages
 * that can fail apart from each other: Run, which ends once the headers are accepted, and
 * ReadBody, which may follow only if Run left no error. Most tests go through Fetch, which does
 * both and reports each stage; the POST and cancel tests drive the request themselves. Settings,
 * limits and the network service are shared by the whole process, so the fixture saves them, sets
 * small ones and puts them back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "TestHttpServer.h"
#include "zelk/network/HttpRequest.h"
#include "zelk/network/Network.h"

using Zelk::HttpRequest;
using Zelk::Network;
using Zelk::Uri;

namespace {

// The silent-peer test expects at least 0.8 of this, 240 ms, before a failure, and the trickle
// test needs TRICKLE_MS to stay below half of it, 150 ms.
const uint32_t IO_TIMEOUT_MS = 300;
// 65536 bytes. Several canned cases spell out numbers that follow from it, such as Content-Length
// 65537 and the chunk sizes 8000 and 8001, so they must change together with it.
const uint32_t BODY_LIMIT = 64 * 1024;

// Short time-outs and small limits so that every failure shows quickly.
class HttpRequestTest : public ::testing::Test {
protected:
    // The old values have to be read before the new ones are set, or TearDown would put the test's
    // own values back for whatever runs next.
    void SetUp() override
    {
        m_savedSettings = Network::GetSettings();
        m_savedLimits = HttpRequest::GetLimits();
        Zelk::NetworkSettings settings;
        settings.connectTimeoutMs = 1000;
        settings.ioTimeoutMs = IO_TIMEOUT_MS;
        Network::SetSettings(settings);
        Zelk::HttpLimits limits;
        limits.maxHeaderLine = 1024;
        limits.maxHeaderBytes = 8 * 1024;
        limits.maxBody = BODY_LIMIT;
        HttpRequest::SetLimits(limits);
        // This hold lasts for the whole test and is matched by the one release in TearDown. A test
        // that gives it up in between must take it again.
        Network::Acquire();
    }
    void TearDown() override
    {
        Network::Unacquire();
        Network::SetSettings(m_savedSettings);
        HttpRequest::SetLimits(m_savedLimits);
    }

    Zelk::NetworkSettings m_savedSettings;
    Zelk::HttpLimits m_savedLimits;
};

// What Fetch saw. bodyOk stays false when runOk is false, because the body is then not asked for,
// and body stays empty unless bodyOk is true. That is why failing cases expect an empty string.
struct Outcome {
    bool runOk = false;
    bool bodyOk = false;
    std::string body;
    double seconds = 0;
};

// Does a whole GET and never throws away a stage: an error after Run ends it there, and an error
// after ReadBody leaves the body empty even if part of it had arrived.
Outcome Fetch(const std::string& url)
{
    // Started before the request is built, so seconds covers connecting, the headers and the body
    // together.
    auto start = std::chrono::steady_clock::now();
    Outcome out;
    HttpRequest request{Uri(url.c_str())};
    request.Run();
    out.runOk = !request.HasError();
    if (out.runOk) {
        request.ReadBody();
        out.bodyOk = !request.HasError();
        if (out.bodyOk) {
            EXPECT_EQ(HttpRequest::STATE_FINISHED, request.GetState());
            EXPECT_GE(request.GetContentLength(), 0);
            // An empty body is a success too, so the buffer is not touched for length 0 and
            // out.body keeps its initial empty value.
            if (request.GetContentLength() > 0)
                out.body.assign(reinterpret_cast<const char*>(request.GetBody()),
                                static_cast<size_t>(request.GetContentLength()));
        }
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return out;
}

// Ends the status line but not the headers. Each case adds its own header lines and the empty line
// that closes them.
const char* const OK = "HTTP/1.1 200 OK\r\n";

// A case with runOk false must also have bodyOk false and an empty body, since Fetch does not go
// on to the body after a failed Run.
struct ReplyCase {
    const char* name;
    std::string reply;
    bool runOk;
    bool bodyOk;
    std::string body;
};

} // namespace

// The table separates the two stages. Faults in the header block, such as a bad or conflicting
// length or no way to find the end, must fail in Run; faults that show up only in the body, such
// as a bad chunk or a truncated body, must pass Run and fail in ReadBody.
TEST_F(HttpRequestTest, CannedRepliesGiveTheirResult)
{
    // Not a multiple of 1024, so a read in pieces of that size ends with a partial one: 9 * 1024 =
    // 9216 bytes and then 784.
    const std::string big(10000, 'b');
    // One byte over the limit, 65537. The case at the limit drops the first character with
    // substr(1), which leaves exactly 65536 and must still succeed.
    const std::string tooBig(BODY_LIMIT + 1, 't');
    // In the case of chunks together beyond the limit, 0x8000 + 0x8001 = 32768 + 32769 = 65537.
    // Either chunk would fit alone, so the case fails only if the sizes are added up across
    // chunks.
    const std::vector<ReplyCase> cases = {
        {"fixed length", std::string(OK) + "Content-Length: 5\r\n\r\nhello", true, true, "hello"},
        {"length 0", std::string(OK) + "Content-Length: 0\r\n\r\n", true, true, ""},
        {"length in 1024-byte pieces", std::string(OK) + "Content-Length: 10000\r\n\r\n" + big, true, true, big},
        {"404 body", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", true, true, "not found"},
        {"chunked", std::string(OK) + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", true, true,
         "hello"},
        {"chunks with extension", std::string(OK) + "Transfer-Encoding: chunked\r\n\r\n3;x=y\r\nabc\r\nA\r\n"
                                                    "0123456789\r\n0\r\n\r\n",
         true, true, "abc0123456789"},
        {"chunked wins over length", std::string(OK) + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n"
                                                       "5\r\nhello\r\n0\r\n\r\n",
         true, true, "hello"},
        {"close delimited", std::string(OK) + "Connection: close\r\n\r\n" + big, true, true, big},
        {"close delimited empty", std::string(OK) + "Connection: close\r\n\r\n", true, true, ""},
        {"close delimited at limit", std::string(OK) + "Connection: close\r\n\r\n" + tooBig.substr(1), true, true,
         tooBig.substr(1)},
        // Failures.
        {"bad chunk trailer", std::string(OK) + "Transfer-Encoding: chunked\r\n\r\n5\r\nhelloX\r\n0\r\n\r\n", true,
         false, ""},
        {"chunk size not hex", std::string(OK) + "Transfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n", true,
         false, ""},
        {"chunk shorter than its size", std::string(OK) + "Transfer-Encoding: chunked\r\n\r\n9\r\nhello", true, false,
         ""},
        {"chunked closed before last chunk", std::string(OK) + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n",
         true, false, ""},
        {"chunk size beyond limit", std::string(OK) + "Transfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFF\r\n", true, false,
         ""},
        {"chunks together beyond limit", std::string(OK) + "Transfer-Encoding: chunked\r\n\r\n8000\r\n" +
                                             std::string(0x8000, 'c') + "\r\n8001\r\n" + std::string(0x8001, 'c') +
                                             "\r\n0\r\n\r\n",
         true, false, ""},
        {"truncated body", std::string(OK) + "Content-Length: 10\r\n\r\nabcd", true, false, ""},
        {"close delimited beyond limit", std::string(OK) + "Connection: close\r\n\r\n" + tooBig, true, false, ""},
        {"lower-case headers", std::string(OK) + "content-length: 5\r\n\r\nhello", false, false, ""},
        {"no way to find the end", std::string(OK) + "Content-Type: text/plain\r\n\r\nhello", false, false, ""},
        {"headers cut off", std::string(OK) + "Connection: close\r\n", false, false, ""},
        {"nothing at all", "", false, false, ""},
        {"negative length", std::string(OK) + "Content-Length: -1\r\n\r\n", false, false, ""},
        {"overflowing length", std::string(OK) + "Content-Length: 99999999999999999999\r\n\r\n", false, false, ""},
        {"length beyond limit", std::string(OK) + "Content-Length: 65537\r\n\r\n", false, false, ""},
        {"length with junk", std::string(OK) + "Content-Length: 12abc\r\n\r\n", false, false, ""},
        {"over-long header line", std::string(OK) + "X-Long: " + std::string(2000, 'x') + "\r\nContent-Length: 0\r\n\r\n",
         false, false, ""},
        // Chunk sizes are hexadecimal digits, then at most blanks and an extension.
        {"chunk size with blanks and extension", std::string(OK) + "Transfer-Encoding: chunked\r\n\r\n"
                                                                   "5 \t;n=v\r\nhello\r\n0\r\n\r\n",
         true, true, "hello"},
        {"chunk size written 0x10", std::string(OK) + "Transfer-Encoding: chunked\r\n\r\n0x10\r\n" +
                                        std::string(16, 'h') + "\r\n0\r\n\r\n",
         true, false, ""},
        {"chunk size with junk", std::string(OK) + "Transfer-Encoding: chunked\r\n\r\n5g\r\nhello\r\n0\r\n\r\n",
         true, false, ""},
        // Repeated lengths must agree.
        {"repeated equal lengths", std::string(OK) + "Content-Length: 5\r\nContent-Length: 5\r\n\r\nhello", true, true,
         "hello"},
        {"conflicting lengths", std::string(OK) + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nhello!", false,
         false, ""},
        {"conflicting lengths in either order", std::string(OK) + "Content-Length: 6\r\nContent-Length: 5\r\n\r\nhello!",
         false, false, ""},
    };
    for (const ReplyCase& c : cases) {
        // The checks below do not stop the loop, so the name is what ties a failure to its row.
        SCOPED_TRACE(c.name);
        TestHttpServer server(c.reply);
        Outcome out = Fetch(server.Url("/x"));
        EXPECT_EQ(c.runOk, out.runOk);
        EXPECT_EQ(c.bodyOk, out.bodyOk);
        EXPECT_EQ(c.body, out.body);
        // A generous bound that catches a hang. It does not tell a quick rejection from one that
        // waited for the 300 ms I/O time-out.
        EXPECT_LT(out.seconds, 5.0);
    }
}

// Compares the whole request byte for byte, so an added header line, a changed order or different
// letter case fails here.
TEST_F(HttpRequestTest, SendsTheRequestTargetAndHostLine)
{
    TestHttpServer server(std::string(OK) + "Content-Length: 0\r\n\r\n");
    Outcome out = Fetch(server.Url("/f/d.x?q=1&r=a/b#frag"));
    EXPECT_TRUE(out.bodyOk);
    // The port is known only once the server runs, so the expected Host line has to be put
    // together at run time.
    const std::string port = std::to_string(server.Port());
    EXPECT_EQ("GET /f/d.x?q=1&r=a/b#frag HTTP/1.1\r\n"
              "Host: 127.0.0.1:" + port + "\r\n"
              "Cache-Control: no-transform\r\n"
              "Connection: close\r\n\r\n",
              server.LastRequest());
}

// Builds the request by hand because Fetch has no way to set a form body. The length sent must be
// the byte count of the form: a=1&b=2 is 7 bytes. The header lines differ from those of a GET, so
// both forms are pinned separately.
TEST_F(HttpRequestTest, PostSendsTheFormBody)
{
    TestHttpServer server(std::string(OK) + "Content-Length: 2\r\n\r\nok");
    HttpRequest request{Uri(server.Url("/submit").c_str())};
    request.SetPost("a=1&b=2");
    request.Run();
    ASSERT_FALSE(request.HasError());
    request.ReadBody();
    ASSERT_FALSE(request.HasError());
    EXPECT_EQ("POST /submit HTTP/1.1\r\n"
              "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n"
              "Content-type: application/x-www-form-urlencoded\r\n"
              "Content-length: 7\r\n\r\n"
              "a=1&b=2",
              server.LastRequest());
}

// The server sends its part and then keeps the connection open without a word, so neither more
// data nor a close can end the wait.
TEST_F(HttpRequestTest, SilentPeersFailWithinTheTimeOut)
{
    struct Case {
        const char* name;
        std::string reply;
        // True where the silence starts after the end of the headers, so that Run succeeds and the
        // time-out hits ReadBody.
        bool runOk;
    };
    const std::vector<Case> cases = {
        {"never answers", "", false},
        {"stops inside the headers", std::string(OK) + "Content-Len", false},
        {"stops inside a fixed body", std::string(OK) + "Content-Length: 10\r\n\r\nabc", true},
        {"stops inside a chunk", std::string(OK) + "Transfer-Encoding: chunked\r\n\r\n5\r\nab", true},
        {"stops before close", std::string(OK) + "Connection: close\r\n\r\nabc", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server(c.reply, TestHttpServer::REPLY_AND_HOLD);
        Outcome out = Fetch(server.Url("/"));
        EXPECT_EQ(c.runOk, out.runOk);
        EXPECT_FALSE(out.bodyOk);
        // At least 0.3 * 0.8 = 0.24 s. The lower bound shows that the client waited for the peer
        // and did not reject the reply early for another reason; the 0.8 leaves room for coarse
        // timers.
        EXPECT_GE(out.seconds, IO_TIMEOUT_MS / 1000.0 * 0.8);
        EXPECT_LT(out.seconds, 5.0);
    }
}

TEST_F(HttpRequestTest, TricklingPeersFailAtTheRequestDeadline)
{
    // Each byte comes well within the I/O time-out; only the whole
    // request's deadline can end these.
    const uint32_t deadlineMs = 1000;
    static_assert(TestHttpServer::TRICKLE_MS * 2 < IO_TIMEOUT_MS, "the trickle must beat the I/O time-out");
    // Starts from the fixture's limits so that the small sizes stay in force and only the deadline
    // changes. TearDown puts the saved limits back.
    Zelk::HttpLimits limits = HttpRequest::GetLimits();
    limits.requestTimeoutMs = deadlineMs;
    HttpRequest::SetLimits(limits);
    struct Case {
        const char* name;
        std::string reply;
        std::string trickle;
        bool runOk;
    };
    // The announced sizes, 60000 and FFFF = 65535, stay below the 65536 body limit. Larger ones
    // would be turned down for their size before the deadline could be tested.
    const std::vector<Case> cases = {
        {"status line", "", "HTTP/1.1 200 OK\r\n", false},
        {"header lines", OK, "X-Slow: yes\r\n", false},
        {"fixed body", std::string(OK) + "Content-Length: 60000\r\n\r\n", "b", true},
        {"chunk", std::string(OK) + "Transfer-Encoding: chunked\r\n\r\nFFFF\r\n", "c", true},
        {"close-delimited body", std::string(OK) + "Connection: close\r\n\r\n", "z", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server(c.reply, TestHttpServer::REPLY_TRICKLE, c.trickle);
        Outcome out = Fetch(server.Url("/"));
        EXPECT_EQ(c.runOk, out.runOk);
        EXPECT_FALSE(out.bodyOk);
        // At least 0.8 s, well above the 300 ms I/O time-out, so an end caused by that time-out
        // would be caught here as too early.
        EXPECT_GE(out.seconds, deadlineMs / 1000.0 * 0.8);
        EXPECT_LT(out.seconds, 10.0) << "the trickle would have gone on for hours";
    }
}

// Here the data arrives without pause, so no time-out helps; the size limits have to stop the
// client.
TEST_F(HttpRequestTest, EndlessPeersFailAtTheLimits)
{
    struct Case {
        const char* name;
        std::string reply;
        std::string filler;
        bool runOk;
    };
    // The fillers reach different limits. A 13-byte header line repeats about 630 times within
    // 8192 header bytes; 16 characters without a line end fill a 1024-byte line after 64 copies;
    // the 17th block of 4000 passes 65536 body bytes; and of the chunks of 0x400 = 1024 bytes, 64
    // fit exactly and the 65th is too much.
    const std::vector<Case> cases = {
        {"endless header lines", OK, "X-More: yes\r\n", false},
        {"endless header line", OK, "xxxxxxxxxxxxxxxx", false},
        {"endless close-delimited body", std::string(OK) + "Connection: close\r\n\r\n", std::string(4000, 'z'), true},
        {"endless chunks", std::string(OK) + "Transfer-Encoding: chunked\r\n\r\n", "400\r\n" + std::string(1024, 'c') + "\r\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server(c.reply, TestHttpServer::REPLY_FOREVER, c.filler);
        Outcome out = Fetch(server.Url("/"));
        EXPECT_EQ(c.runOk, out.runOk);
        EXPECT_FALSE(out.bodyOk);
        EXPECT_LT(out.seconds, 5.0);
    }
}

TEST_F(HttpRequestTest, UnreachableTargetsFail)
{
    // A port nobody listens on: take a free one and let it go again.
    uint16_t port;
    {
        TestHttpServer closed("");
        port = closed.Port();
    }
    EXPECT_FALSE(Fetch("http://127.0.0.1:" + std::to_string(port) + "/").runOk);
    // With a single slash after the scheme the URI names no host, so this fails before there is
    // anything to connect to.
    EXPECT_FALSE(Fetch("http:/no/host").runOk);
}

TEST_F(HttpRequestTest, WithoutTheServiceRunFails)
{
    // Gives up the fixture's hold, the only one in this test, so that Run finds no service.
    Network::Unacquire();
    HttpRequest request{Uri("http://127.0.0.1:1/")};
    request.Run();
    EXPECT_TRUE(request.HasError());
    // The state stays at the step that failed, which shows that the request got no further than
    // looking up the host.
    EXPECT_EQ(HttpRequest::STATE_RESOLVING, request.GetState());
    // Taken back so that the release in TearDown has a matching hold.
    Network::Acquire();
}

// Each thread takes its own hold around every fetch on top of the fixture's, so the count goes up
// and down concurrently but never reaches zero while a request runs.
TEST_F(HttpRequestTest, RequestsOnSeveralThreadsShareTheService)
{
    TestHttpServer server(std::string(OK) + "Content-Length: 5\r\n\r\nhello");
    const std::string url = server.Url("/t");
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 3; ++i) {
                Network::Acquire();
                Outcome out = Fetch(url);
                if (out.bodyOk && out.body == "hello") good.fetch_add(1);
                Network::Unacquire();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // 4 threads with 3 fetches each. The counter is read after all joins, so it is final.
    EXPECT_EQ(12, good.load());
}

TEST_F(HttpRequestTest, CancelEndsABlockedRequestFromAnotherThread)
{
    // Neither the I/O time-out nor the deadline would end these for an hour:
    // only the cancel can, so a cancel that did not reach the blocked call
    // holds the test until the test runner gives up.
    Zelk::NetworkSettings settings = Network::GetSettings();
    // One hour in milliseconds. It must be set before the requests below are made, as must the
    // deadline.
    settings.ioTimeoutMs = 3600 * 1000;
    Network::SetSettings(settings);
    Zelk::HttpLimits limits = HttpRequest::GetLimits();
    limits.requestTimeoutMs = 3600 * 1000;
    HttpRequest::SetLimits(limits);
    struct Case {
        const char* name;
        std::string reply;
        TestHttpServer::Behaviour behaviour;
        bool inBody; // blocked in ReadBody rather than Run
    };
    const std::vector<Case> cases = {
        {"silent peer", "", TestHttpServer::REPLY_AND_HOLD, false},
        {"trickling headers", std::string(OK) + "X-Slow: ", TestHttpServer::REPLY_TRICKLE, false},
        {"stalled body", std::string(OK) + "Content-Length: 10\r\n\r\nabc", TestHttpServer::REPLY_AND_HOLD, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server(c.reply, c.behaviour, "x");
        HttpRequest request{Uri(server.Url("/").c_str())};
        // Atomic because the test thread looks at it while the worker still runs. The plain failed
        // flag is read only after join, which orders the two threads.
        std::atomic<bool> ended{false};
        bool failed = false;
        std::thread worker([&] {
            request.Run();
            if (!request.HasError() && c.inBody) request.ReadBody();
            failed = request.HasError();
            ended.store(true);
        });
        while (server.Requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // By now the server has counted a request, so the worker has connected and is waiting for
        // the rest of the reply. In the stalled body case the cancel may come during Run, between
        // the calls or inside ReadBody; each way must end in an error.
        EXPECT_FALSE(ended.load());
        request.Cancel();
        worker.join();
        EXPECT_TRUE(failed);
        EXPECT_TRUE(request.IsCancelled());
    }

    // Cancelled before it starts: it fails without asking anyone.
    TestHttpServer server(std::string(OK) + "Content-Length: 2\r\n\r\nok");
    HttpRequest early{Uri(server.Url("/").c_str())};
    early.Cancel();
    early.Run();
    EXPECT_TRUE(early.HasError());
    EXPECT_EQ(server.Requests(), 0);
}
