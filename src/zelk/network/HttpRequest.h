#pragma once
// One blocking HTTP/1.1 request whose response body is collected in memory.
// Use: construct from a Uri, Run, and when HasError is false ReadBody; when it
// is still false, copy GetBody/GetContentLength before the request goes.
// The reply is outside input: lengths, header lines, chunks and the body are
// bounded by the limits below, the connection has the network service's
// time-outs, and the whole request has a deadline.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

#include "zelk/base/RefCounter.h"
#include "zelk/network/Network.h"
#include "zelk/network/Uri.h"

namespace Zelk {

struct HttpLimits {
    // One header or chunk-size line, without its line end.
    uint32_t maxHeaderLine = 8 * 1024;
    // All header lines together, line ends included.
    uint32_t maxHeaderBytes = 64 * 1024;
    // The whole body, and therefore any one chunk or Content-Length.
    uint32_t maxBody = 8 * 1024 * 1024;
    // The whole request from connecting to the body's last byte, however
    // the peer paces it (0: none).
    uint32_t requestTimeoutMs = 30000;
};

class HttpRequest : public RefCounter {
public:
    enum State : uint32_t {
        STATE_IDLE = 0,
        STATE_RESOLVING = 1,
        STATE_CONNECTING = 2,
        STATE_SENDING = 3,
        STATE_READING_HEADERS = 4,
        STATE_FINISHED = 5,
    };

    explicit HttpRequest(const Uri& target);
    ~HttpRequest() override;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Makes the request a form POST with this body.
    void SetPost(const NarrowString& body);

    // Resolves, connects, sends the request and reads the response headers
    // through the shared network service. Failures set the error flag.
    void Run();
    // The sending and header part of Run over a stream that is already
    // connected; the request keeps a reference to it. The deadline counts
    // from Run, or from here when Run did not start it.
    void Exchange(StreamSocket* connection);
    // Reads the body according to the headers. Only after a Run (or
    // Exchange) that left the error flag clear.
    void ReadBody();
    // Ends the request from another thread without waiting for it: a
    // connect, send or receive in progress returns at once (the connection
    // is shut down) and the request fails; one that has not connected yet
    // fails before it does. The host lookup itself cannot be interrupted;
    // the request fails right after it.
    void Cancel();
    bool IsCancelled() const { return m_cancelled.load(); }

    bool HasError() const { return m_error; }
    // The status line's code after Run (200, 404, ...); 0 when none was read
    // or it had another shape.
    int32_t GetStatusCode() const { return m_status; }
    uint32_t GetState() const { return m_state; }
    // The body bytes, owned by the request; null when the body is empty.
    const uint8_t* GetBody() const { return m_body; }
    // The Content-Length value (-1 unknown) after Run; the number of body
    // bytes after ReadBody.
    int32_t GetContentLength() const { return m_contentLength; }
    bool IsChunked() const { return m_chunked; }
    bool IsClose() const { return m_close; }

    // Limits of this request alone, in place of the shared ones; set before
    // Run or Exchange.
    void SetRequestLimits(const HttpLimits& limits)
    {
        m_limits = limits;
        m_ownLimits = true;
    }

    // Thread-safe; a request reads them when it starts its exchange.
    static void SetLimits(const HttpLimits& limits);
    static HttpLimits GetLimits();

private:
    void Fail() { m_error = true; }
    // Publishes the connection to Cancel.
    void SetConnection(StreamSocket* connection);
    bool SendAll(const NarrowString& text);
    // 1: a line was read; 0: the stream ended first; -1: the line or the
    // byte budget was exceeded.
    int ReadLimitedLine(NarrowString& line, uint32_t& budget);
    // Refills the receive buffer with what has arrived; false at the end of
    // the stream, on failure or past the deadline.
    bool Fill();
    // Up to size bytes, buffered ones first: fewer only when the stream
    // ended, failed or the deadline passed.
    uint32_t ReadExact(uint8_t* out, uint32_t size);
    // The connection failed or the deadline passed.
    bool Broken();
    void StartDeadline();
    bool ParseHeader(const NarrowString& line);
    bool Reserve(uint32_t size);
    bool ReadChunked();
    bool ReadUntilClose();
    bool ReadKnownLength();

    Uri m_target;
    uint32_t m_state;
    bool m_error;
    int32_t m_status;
    uint32_t m_post;
    NarrowString m_postBody;
    uint8_t* m_body;
    uint32_t m_bodyCapacity;
    int32_t m_contentLength;
    bool m_chunked;
    bool m_close;
    SmartPtr<StreamSocket> m_connection;
    // Cancel comes from another thread: it reads the connection under this
    // lock, and the request's thread changes it only under it.
    std::mutex m_connectionMutex;
    std::atomic<bool> m_cancelled{false};
    HttpLimits m_limits;
    bool m_ownLimits = false;
    bool m_hasDeadline;
    std::chrono::steady_clock::time_point m_deadline;
    // Received bytes not yet parsed: headers are read through it rather
    // than a byte per receive call.
    std::vector<uint8_t> m_received;
    uint32_t m_receivedStart;
    uint32_t m_receivedEnd;
};

} // namespace Zelk
