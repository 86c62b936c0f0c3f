#pragma once
// A canned HTTP peer on 127.0.0.1 for the network tests: it listens on an
// ephemeral port on a thread of its own, takes one connection at a time,
// reads the request and then plays its part.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class TestHttpServer {
public:
    enum Behaviour {
        REPLY_AND_CLOSE, // send the reply, then close
        REPLY_AND_HOLD,  // send the reply, then keep the connection open, silent
        REPLY_FOREVER,   // send the reply, then the filler again and again
        REPLY_TRICKLE,   // send the reply, then the filler a byte per TRICKLE_MS, round and round
    };
    static constexpr int TRICKLE_MS = 100;

    explicit TestHttpServer(std::string reply, Behaviour behaviour = REPLY_AND_CLOSE,
                            std::string filler = std::string());
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    uint16_t Port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string Url(const std::string& path) const;
    // The last request received, header block and body.
    std::string LastRequest();
    int Served() const { return m_served.load(); }
    // Requests read so far, counted before the reply is sent.
    int Requests() const { return m_requests.load(); }

private:
    void Serve();
    bool ReadRequest(int fd, std::string& request);
    bool SendAll(int fd, const std::string& bytes);
    void Hold(int fd);

    std::string m_reply;
    Behaviour m_behaviour;
    std::string m_filler;
    int m_listen = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_served{0};
    std::atomic<int> m_requests{0};
    std::mutex m_mutex;
    std::string m_lastRequest;
    std::thread m_thread;
};
