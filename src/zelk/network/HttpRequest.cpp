/*
 * Performs one HTTP/1.1 request over a stream socket and collects the reply's body in a growing
 * buffer. Run resolves and connects, then hands over to Exchange, which can also be given a
 * connection directly; it sends the request and reads the headers. ReadBody is a separate step
 * that comes after a successful Exchange and picks a reader by how the headers say the body ends.
 * Bytes received past the headers wait in m_received and are used up before the socket is read
 * again. Cancel may come from another thread, so the steps check for it after each wait.
 */
#include "zelk/network/HttpRequest.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Zelk {

namespace {

const char* const CRLF = "\r\n";
const uint32_t CLOSE_READ_STEP = 4096;
// Also how often a body of known length checks for cancellation and the deadline.
const uint32_t KNOWN_READ_STEP = 1024;
const uint32_t RECEIVE_BUFFER = 4096;

// Limits for the whole process, started from the defaults of HttpLimits. Each is atomic by itself,
// so a GetLimits that runs during SetLimits can return a mix of old and new values.
std::atomic<uint32_t> s_maxHeaderLine{HttpLimits().maxHeaderLine};
std::atomic<uint32_t> s_maxHeaderBytes{HttpLimits().maxHeaderBytes};
std::atomic<uint32_t> s_maxBody{HttpLimits().maxBody};
std::atomic<uint32_t> s_requestTimeoutMs{HttpLimits().requestTimeoutMs};

bool StartsWith(const NarrowString& line, const char* prefix)
{
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// The three-digit code of a status line "HTTP/x.y NNN reason"; 0 when the
// line has another shape.
int32_t ParseStatusCode(const NarrowString& line)
{
    if (!StartsWith(line, "HTTP/")) return 0;
    size_t space = line.find(' ');
    // In "HTTP/1.1 404 Not Found" the blank is at 8, so the digits sit at 9 to 11 and the line
    // needs at least 12 characters. The code builds up as 4, 40, 404.
    if (space == NarrowString::npos || line.size() < space + 4) return 0;
    int32_t code = 0;
    for (size_t i = space + 1; i < space + 4; ++i) {
        if (line[i] < '0' || line[i] > '9') return 0;
        code = code * 10 + (line[i] - '0');
    }
    // Rejects a longer number, such as 2000, instead of reading it as 200.
    if (line.size() > space + 4 && line[space + 4] != ' ') return 0;
    return code;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A decimal length with optional surrounding blanks. False when it is
// missing, negative, malformed or above max.
bool ParseDecimal(const char* p, uint32_t max, uint32_t& value)
{
    while (*p == ' ' || *p == '\t') ++p;
    if (*p < '0' || *p > '9') return false;
    uint64_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // Checking the limit after each digit keeps v far below the 64-bit range, however many
        // digits follow. value is written on success alone.
        v = v * 10 + static_cast<uint64_t>(*p - '0');
        if (v > max) return false;
    }
    while (*p == ' ' || *p == '\t') ++p;
    if (*p) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

// A chunk-size line: hexadecimal digits, then nothing but blanks and an
// optional chunk extension after ';' (ignored). False without digits, with
// anything else after them (so "0x10" is not a last chunk of size 0), or
// above max.
bool ParseChunkSize(const NarrowString& line, uint32_t max, uint32_t& value)
{
    uint64_t v = 0;
    size_t i = 0;
    for (; i < line.size() && HexDigit(line[i]) >= 0; ++i) {
        // "1a" gives 1, then 1 * 16 + 10 = 26. As in ParseDecimal, the check after each digit
        // rules out overflow.
        v = v * 16 + static_cast<uint64_t>(HexDigit(line[i]));
        if (v > max) return false;
    }
    if (i == 0) return false;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i < line.size() && line[i] != ';') return false;
    value = static_cast<uint32_t>(v);
    return true;
}

} // namespace

void HttpRequest::SetLimits(const HttpLimits& limits)
{
    s_maxHeaderLine.store(limits.maxHeaderLine, std::memory_order_relaxed);
    s_maxHeaderBytes.store(limits.maxHeaderBytes, std::memory_order_relaxed);
    s_maxBody.store(limits.maxBody, std::memory_order_relaxed);
    s_requestTimeoutMs.store(limits.requestTimeoutMs, std::memory_order_relaxed);
}

HttpLimits HttpRequest::GetLimits()
{
    HttpLimits limits;
    limits.maxHeaderLine = s_maxHeaderLine.load(std::memory_order_relaxed);
    limits.maxHeaderBytes = s_maxHeaderBytes.load(std::memory_order_relaxed);
    limits.maxBody = s_maxBody.load(std::memory_order_relaxed);
    limits.requestTimeoutMs = s_requestTimeoutMs.load(std::memory_order_relaxed);
    return limits;
}

HttpRequest::HttpRequest(const Uri& target)
    : m_target(target), m_state(STATE_IDLE), m_error(false), m_status(0), m_post(0), m_body(nullptr),
      m_bodyCapacity(0), m_contentLength(-1), m_chunked(false), m_close(false), m_hasDeadline(false),
      m_receivedStart(0), m_receivedEnd(0)
{
}

HttpRequest::~HttpRequest()
{
    delete[] m_body;
}

void HttpRequest::SetPost(const NarrowString& body)
{
    // Separate from the text, so an empty body still makes a POST. It has to be called before
    // Exchange, which builds the request.
    m_post = 1;
    m_postBody = body;
}

void HttpRequest::StartDeadline()
{
    // Run starts the clock before connecting and Exchange calls this again; the first start
    // stands, so connecting, sending and reading share one time budget. Resolving the name comes
    // before it and is not counted.
    if (m_hasDeadline) return;
    // The limits are copied into the request unless it has its own, so a later SetLimits does not
    // change a request whose deadline is running. A timeout of 0 means no deadline.
    if (!m_ownLimits) m_limits = GetLimits();
    if (m_limits.requestTimeoutMs == 0) return;
    m_hasDeadline = true;
    m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_limits.requestTimeoutMs);
}

void HttpRequest::SetConnection(StreamSocket* connection)
{
    // The lock guards the pointer against Cancel, which reads it from another thread.
    std::lock_guard<std::mutex> lock(m_connectionMutex);
    m_connection = connection;
}

void HttpRequest::Cancel()
{
    // The flag is set before the pointer is read, while Run stores the pointer before it tests the
    // flag. Whichever comes first, either Cancel finds the connection or Run finds the flag.
    m_cancelled.store(true);
    SmartPtr<StreamSocket> connection;
    {
        // The lock covers just the copy. The copied reference keeps the socket alive through
        // Shutdown, and SetConnection need not wait for it.
        std::lock_guard<std::mutex> lock(m_connectionMutex);
        connection = m_connection;
    }
    if (connection) connection->Shutdown();
}

bool HttpRequest::Broken()
{
    // The flag is tested first; after that a connection is needed, since its state is read without
    // a null check.
    if (m_cancelled.load()) return true;
    if (m_connection->GetState() == SOCKET_FAILED) return true;
    return m_hasDeadline && std::chrono::steady_clock::now() >= m_deadline;
}

void HttpRequest::Run()
{
    SmartPtr<Network> network = Network::GetShared();
    m_state = STATE_RESOLVING;
    if (!network) return Fail();
    uint32_t address = network->Resolve(m_target);
    // While the name is being resolved there is no socket for Cancel to shut down, so the flag has
    // to be tested here.
    if (address == 0 || m_cancelled.load()) return Fail();

    m_state = STATE_CONNECTING;
    SmartPtr<StreamSocket> connection = network->CreateStreamSocket(true);
    SetConnection(connection.Get());
    // A Cancel that came before the connection was published found nothing
    // to shut down.
    if (m_cancelled.load()) return Fail();
    StartDeadline();
    if (m_hasDeadline) connection->SetDeadline(m_deadline);
    uint32_t port = 0;
    if (m_target.GetPort().empty()) {
        port = 80;
    } else {
        // The decimal value modulo 65536; digits stop at the first other character.
        for (const char* p = m_target.GetPort().c_str(); *p >= '0' && *p <= '9'; ++p)
            port = (port * 10 + static_cast<uint32_t>(*p - '0')) & 0xffffu;
    }
    if (connection->Connect(address, static_cast<uint16_t>(port)) == SOCKET_FAILED) return Fail();
    // A shutdown that came before the connect began leaves it connected.
    if (m_cancelled.load()) return Fail();
    Exchange(connection.Get());
}

bool HttpRequest::SendAll(const NarrowString& text)
{
    size_t sent = 0;
    while (sent < text.size()) {
        // Write reports its count as a signed 32-bit number, so one piece is held to 0x40000000
        // bytes, which fits. A short write is continued from where it stopped.
        uint32_t piece = static_cast<uint32_t>(std::min<size_t>(text.size() - sent, 0x40000000u));
        int32_t n = m_connection->Write(text.data() + sent, piece);
        if (n <= 0 || Broken()) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

void HttpRequest::Exchange(StreamSocket* connection)
{
    // Repeats what Run has done, but is needed when Exchange is called with a connection from
    // elsewhere.
    SetConnection(connection);
    if (!connection || m_cancelled.load()) return Fail();
    StartDeadline();
    if (m_hasDeadline) connection->SetDeadline(m_deadline);
    // Has to be sized before the first Fill, which reads up to this size.
    m_received.assign(RECEIVE_BUFFER, 0);

    m_state = STATE_SENDING;
    NarrowString hostLine;
    // The port is written out even when it is the default, 80.
    hostLine << "Host: " << m_target.GetHost() << ":"
             << (m_target.GetPort().empty() ? NarrowString("80") : m_target.GetPort()) << CRLF;
    NarrowString request;
    if (m_post == 0) {
        request << "GET " << m_target.GetPathQueryFragment() << " HTTP/1.1" << CRLF << hostLine
                << "Cache-Control: no-transform" << CRLF << "Connection: close" << CRLF << CRLF;
    } else {
        request << "POST " << m_target.GetPathQueryFragment() << " HTTP/1.1" << CRLF << hostLine
                << "Content-type: application/x-www-form-urlencoded" << CRLF
                << "Content-length: " << static_cast<unsigned long>(m_postBody.size()) << CRLF << CRLF
                << m_postBody;
    }
    if (!SendAll(request)) return Fail();

    m_state = STATE_READING_HEADERS;
    // One budget for the header block as a whole, counting line ends too; the length of a single
    // line is limited separately.
    uint32_t budget = m_limits.maxHeaderBytes;
    bool complete = false;
    bool statusLine = true;
    for (;;) {
        NarrowString line;
        // Negative means a limit was passed, 0 that the stream ended or broke, and 1 that a line
        // was read. After 0 the checks below the loop decide, and they fail because the empty line
        // was not seen.
        int got = ReadLimitedLine(line, budget);
        if (got < 0) return Fail();
        if (got == 0) break;
        if (line.empty()) {
            complete = true;
            break;
        }
        if (statusLine) {
            // A malformed status line leaves the status at 0 but does not end the exchange.
            m_status = ParseStatusCode(line);
            statusLine = false;
        }
        if (!ParseHeader(line)) return Fail();
    }
    if (Broken()) return Fail();
    // A header block cut off before its empty line is a truncated reply.
    if (!complete) return Fail();
    // Without a length, chunks or a promised close there is no way to tell where the body ends. On
    // success the state stays at STATE_READING_HEADERS until ReadBody has finished.
    if (m_contentLength == -1 && !m_chunked && !m_close) return Fail();
}

bool HttpRequest::Fill()
{
    if (Broken()) return false;
    int32_t n = m_connection->ReadSome(m_received.data(), static_cast<uint32_t>(m_received.size()));
    // Checked again because the wait may have been long enough for a cancel or the deadline to
    // arrive, even if bytes came with it.
    if (n <= 0 || Broken()) return false;
    // Overwrites the buffer from the start, so it may be called only when the buffered bytes are
    // used up.
    m_receivedStart = 0;
    m_receivedEnd = static_cast<uint32_t>(n);
    return true;
}

uint32_t HttpRequest::ReadExact(uint8_t* out, uint32_t size)
{
    // Body bytes that arrived with the headers come first. For 1024 bytes with 300 buffered, 300
    // are copied and 724 read from the socket. The buffer is then empty, so going around it cannot
    // change the byte order.
    uint32_t buffered = std::min(size, m_receivedEnd - m_receivedStart);
    if (buffered) std::memcpy(out, m_received.data() + m_receivedStart, buffered);
    m_receivedStart += buffered;
    if (buffered == size || Broken()) return buffered;
    // The rest straight from the connection, which waits no longer than the
    // deadline.
    int32_t n = m_connection->Read(out + buffered, size - buffered);
    return buffered + (n > 0 ? static_cast<uint32_t>(n) : 0);
}

int HttpRequest::ReadLimitedLine(NarrowString& line, uint32_t& budget)
{
    for (;;) {
        if (m_receivedStart == m_receivedEnd && !Fill()) return 0;
        // The character is taken and charged to the budget before its kind is looked at, so
        // carriage returns and line feeds count. Carriage returns are dropped wherever they stand.
        char c = static_cast<char>(m_received[m_receivedStart++]);
        if (budget == 0) return -1;
        --budget;
        if (c == '\n') return 1;
        if (c == '\r') continue;
        if (line.size() >= m_limits.maxHeaderLine) return -1;
        line.push_back(c);
    }
}

bool HttpRequest::ParseHeader(const NarrowString& line)
{
    // Exact, case-sensitive prefixes; the status line matches none.
    if (StartsWith(line, "Content-Length: ")) {
        // The prefix is 16 characters long. A repeated header with the same length is accepted.
        uint32_t length = 0;
        if (!ParseDecimal(line.c_str() + 16, m_limits.maxBody, length)) return false;
        // Two different lengths leave the body's end unknown; which one a
        // proxy on the way believed cannot be told.
        if (m_contentLength != -1 && m_contentLength != static_cast<int32_t>(length)) return false;
        m_contentLength = static_cast<int32_t>(length);
    } else if (StartsWith(line, "Transfer-Encoding: chunked")) {
        m_chunked = true;
    } else if (StartsWith(line, "Connection: close")) {
        m_close = true;
    }
    return true;
}

bool HttpRequest::Reserve(uint32_t size)
{
    if (size <= m_bodyCapacity) return true;
    if (size > m_limits.maxBody) return false;
    // Doubling keeps the number of copies low, and the limit caps it. From 4096, a need of 5000
    // gives 8192, or 6000 if maxBody is 6000.
    uint64_t grown = static_cast<uint64_t>(m_bodyCapacity) * 2;
    uint32_t capacity = static_cast<uint32_t>(std::min<uint64_t>(std::max<uint64_t>(grown, size),
                                                                 m_limits.maxBody));
    uint8_t* body = new uint8_t[capacity];
    // In the chunked and until-close readers m_contentLength is the number of bytes stored so far,
    // so that many are carried over. They must therefore update it after each read and before the
    // next Reserve.
    if (m_body && m_contentLength > 0) std::memcpy(body, m_body, static_cast<size_t>(m_contentLength));
    delete[] m_body;
    m_body = body;
    m_bodyCapacity = capacity;
    return true;
}

void HttpRequest::ReadBody()
{
    if (m_error || !m_connection) return Fail();
    // Chunks take precedence over a stated length, and a stated length over the close of the
    // connection. Exchange has turned down replies with none of the three, so the last branch has
    // a length to work with.
    bool ok;
    if (m_chunked)
        ok = ReadChunked();
    else if (m_contentLength == -1 && m_close)
        ok = ReadUntilClose();
    else
        ok = ReadKnownLength();
    if (!ok) return Fail();
    m_state = STATE_FINISHED;
    // Reached after success; from here on a Cancel finds no connection to shut down.
    SetConnection(nullptr);
}

bool HttpRequest::ReadChunked()
{
    // Any length from the headers is discarded, and the field now counts the bytes stored.
    m_contentLength = 0;
    for (;;) {
        NarrowString line;
        // Room for the longest line plus its carriage return and line feed.
        uint32_t budget = m_limits.maxHeaderLine + 2;
        // A connection that ends where a chunk-size line belongs ends the
        // body early: the final chunk never came.
        if (ReadLimitedLine(line, budget) <= 0) return false;
        if (Broken()) return false;
        uint32_t size = 0;
        if (!ParseChunkSize(line, m_limits.maxBody, size)) return false;
        if (size == 0) return true; // the trailer is not read
        uint32_t length = static_cast<uint32_t>(m_contentLength);
        // Comparing with the space left avoids an overflowing sum: with a limit of 100 and 90
        // stored, a chunk of 20 is more than the 10 left. Reserve may move m_body, so the target
        // address is formed after it.
        if (size > m_limits.maxBody - length || !Reserve(length + size)) return false;
        if (ReadExact(m_body + length, size) != size || Broken()) return false;
        m_contentLength = static_cast<int32_t>(length + size);

        // Chunk data is followed by a line end of its own. Anything before it means the stated
        // size did not match the data, and the next size line could not be found.
        NarrowString after;
        budget = m_limits.maxHeaderLine + 2;
        if (ReadLimitedLine(after, budget) <= 0 || !after.empty()) return false;
        if (Broken()) return false;
    }
}

bool HttpRequest::ReadUntilClose()
{
    m_contentLength = 0;
    // Reads before testing the state, because the peer may already have closed while body bytes
    // are still waiting.
    do {
        uint32_t length = static_cast<uint32_t>(m_contentLength);
        if (length == m_limits.maxBody) {
            // Full: one more byte means the body is too long.
            uint8_t extra = 0;
            if (ReadExact(&extra, 1) > 0) return false;
            break;
        }
        // The last step shrinks to what the limit leaves, so the length can reach maxBody exactly
        // but not pass it.
        uint32_t step = std::min(CLOSE_READ_STEP, m_limits.maxBody - length);
        if (!Reserve(length + step)) return false;
        uint32_t n = ReadExact(m_body + length, step);
        // A short read is normal here, since the close may come at any byte; just the bytes that
        // arrived are counted.
        m_contentLength = static_cast<int32_t>(length + n);
        if (Broken()) return false;
    } while (m_connection->GetState() == SOCKET_CONNECTED);
    // Leaving the loop is not success in itself: a failed socket, a cancel or a passed deadline
    // also ends it and must not look like a complete body.
    return !Broken();
}

bool HttpRequest::ReadKnownLength()
{
    uint32_t total = static_cast<uint32_t>(m_contentLength);
    // An empty body needs no buffer and no read.
    if (total == 0) return true;
    if (!Reserve(total)) return false;
    uint32_t done = 0;
    while (done < total) {
        // A body of 2500 bytes is read as 1024, 1024 and 452. Here a short piece is a failure,
        // since the reply promised the full length.
        uint32_t piece = std::min(total - done, KNOWN_READ_STEP);
        if (ReadExact(m_body + done, piece) != piece || Broken()) return false;
        done += piece;
    }
    return true;
}

} // namespace Zelk
