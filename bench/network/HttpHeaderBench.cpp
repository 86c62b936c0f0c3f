// Reading a reply's header block: through the request's receive buffer, with
// the request deadline (a readiness wait before each receive), against the
// baseline of one receive call per byte without a deadline.
#include <benchmark/benchmark.h>

#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "zelk/network/HttpRequest.h"
#include "zelk/network/unix/UnixNetwork.h"

namespace {

// Forwards to a real socket but keeps the stream's default ReadSome, which
// reads a single byte per call.
class ByteAtATimeSocket : public Zelk::StreamSocket {
public:
    explicit ByteAtATimeSocket(Zelk::StreamSocket* inner) : m_inner(inner) {}
    int32_t Read(void* buffer, uint32_t size) override { return m_inner->Read(buffer, size); }
    int32_t Write(const void* data, uint32_t size) override { return m_inner->Write(data, size); }
    int32_t Connect(uint32_t address, uint16_t port) override { return m_inner->Connect(address, port); }
    int32_t GetState() override { return m_inner->GetState(); }
    bool SetOption(int32_t option) override { return m_inner->SetOption(option); }
    void Shutdown() override { m_inner->Shutdown(); }

private:
    // Holds the wrapped socket for as long as the wrapper lives.
    Zelk::SmartPtr<Zelk::StreamSocket> m_inner;
};

// Builds 1748 bytes: a 17-byte status line, 40 headers of 42 or 43 bytes and a 21-byte end. The
// zero Content-Length leaves no body, so the exchange measures header reading.
std::string Reply()
{
    std::string reply = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; i < 40; ++i) reply += "X-Header-" + std::to_string(i) + ": some value of a usual length\r\n";
    return reply + "Content-Length: 0\r\n\r\n";
}

void ReadHeaders(benchmark::State& state, bool byteAtATime)
{
    const Zelk::HttpLimits saved = Zelk::HttpRequest::GetLimits();
    Zelk::HttpLimits limits = saved;
    if (byteAtATime) limits.requestTimeoutMs = 0;
    Zelk::HttpRequest::SetLimits(limits);
    const std::string reply = Reply();
    // Making the socket pair, queuing the reply and building the request are timed too, equally in
    // both variants.
    for (auto _ : state) {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
            state.SkipWithError("socketpair");
            return;
        }
        // One thread plays both ends, so the whole reply must be queued before the request starts
        // reading; it is short enough to fit in the socket's buffer.
        if (write(fds[1], reply.data(), reply.size()) != static_cast<ssize_t>(reply.size())) {
            state.SkipWithError("write");
            return;
        }
        Zelk::SmartPtr<Zelk::StreamSocket> socket =
            new Zelk::UnixStreamSocket(fds[0], Zelk::UnixStreamSocket::TYPE_STREAM, true, Zelk::SOCKET_CONNECTED);
        // The wrapper takes its own pointer to the inner socket before the assignment lets go of
        // the old one; the other order would lose the socket.
        if (byteAtATime) socket = new ByteAtATimeSocket(socket.Get());
        Zelk::HttpRequest request{Zelk::Uri("http://bench/")};
        request.Exchange(socket.Get());
        if (request.HasError()) state.SkipWithError("reply refused");
        // Only the writing end is closed here; fds[0] was handed to the UnixStreamSocket.
        close(fds[1]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
    // The limits are static, so without this the zero timeout of the byte-at-a-time run would
    // carry over into the buffered one.
    Zelk::HttpRequest::SetLimits(saved);
}

void BaselineHeadersByteAtATime(benchmark::State& state) { ReadHeaders(state, true); }
BENCHMARK(BaselineHeadersByteAtATime);

void HeadersThroughTheBuffer(benchmark::State& state) { ReadHeaders(state, false); }
BENCHMARK(HeadersThroughTheBuffer);

} // namespace
