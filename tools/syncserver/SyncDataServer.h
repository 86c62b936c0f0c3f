#pragma once
// A small data server for development and tests: answers HTTP GET requests on
// 127.0.0.1 with the files of one directory, by the last component of the
// request path ("/any/where/rEc7uWuM.dat" serves <dir>/rEc7uWuM.dat). Other
// addresses are never bound. Tests can make it answer a file with another
// status, cut a body short, or hold every answer until released, and read
// the paths it was asked for in order.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace SyncServer {

class SyncDataServer {
public:
    struct Fault {
        // Answered instead of 200, with a small HTML page as the body.
        int status = 0;
        // Announces the whole length but closes after this many bytes.
        int truncateAt = -1;
    };

    explicit SyncDataServer(const std::string& directory);
    ~SyncDataServer();
    SyncDataServer(const SyncDataServer&) = delete;
    SyncDataServer& operator=(const SyncDataServer&) = delete;

    // Binds 127.0.0.1 (port 0: any free port) and starts answering. False
    // when the socket cannot be made or bound.
    bool Start(uint16_t port = 0);
    void Stop();
    uint16_t GetPort() const { return m_port; }
    // "127.0.0.1:<port>".
    std::string GetHost() const;

    void SetFault(const std::string& fileName, const Fault& fault);
    void ClearFaults();
    // While held, answers wait (after the request was read) until released.
    void Hold(bool held);
    // Request paths in arrival order.
    std::vector<std::string> GetRequests() const;
    // Requests read so far; with Hold, how many are waiting or done.
    size_t GetRequestCount() const;

private:
    void AcceptLoop();
    void Answer(int connection);

    std::string m_directory;
    int m_listener;
    uint16_t m_port;
    std::atomic<bool> m_stopping;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_held;
    std::map<std::string, Fault> m_faults;
    std::vector<std::string> m_requests;
};

// Enciphers source into target with the download key, as the data server
// stores its files. False when the source cannot be read or the target
// written.
bool MakeDataFile(const std::string& source, const std::string& target);

} // namespace SyncServer
