// libFuzzer target: the HTTP client's reply parsing (headers and the three
// body forms) over a stream that plays back the fuzz input. The first byte
// picks small limits and how the stream ends (peer close or failure).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zelk/network/HttpRequest.h"

namespace {

class PlaybackSocket : public Zelk::StreamSocket {
public:
    PlaybackSocket(const uint8_t* data, size_t size, bool endsInFailure)
        : m_data(data), m_size(size), m_endsInFailure(endsInFailure)
    {
    }

    int32_t Read(void* buffer, uint32_t size) override
    {
        size_t left = m_size - m_position;
        size_t n = size < left ? size : left;
        std::memcpy(buffer, m_data + m_position, n);
        m_position += n;
        if (n < size) m_state = m_endsInFailure ? Zelk::SOCKET_FAILED : Zelk::SOCKET_NOT_CONNECTED;
        return static_cast<int32_t>(n);
    }
    int32_t Write(const void*, uint32_t size) override { return static_cast<int32_t>(size); }
    int32_t Connect(uint32_t, uint16_t) override { return m_state; }
    int32_t GetState() override { return m_state; }
    bool SetOption(int32_t) override { return false; }
    void Shutdown() override {}

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
    bool m_endsInFailure;
    int32_t m_state = Zelk::SOCKET_CONNECTED;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    Zelk::HttpLimits limits;
    limits.maxHeaderLine = 64u << (data[0] & 3);
    limits.maxHeaderBytes = 1024u << ((data[0] >> 2) & 3);
    limits.maxBody = 256u << ((data[0] >> 4) & 7);
    Zelk::HttpRequest::SetLimits(limits);

    Zelk::SmartPtr<PlaybackSocket> socket = new PlaybackSocket(data + 1, size - 1, (data[0] & 0x80) != 0);
    Zelk::HttpRequest request{Zelk::Uri("http://fuzz/")};
    request.Exchange(socket.Get());
    if (!request.HasError()) {
        request.ReadBody();
        if (!request.HasError()) {
            int32_t length = request.GetContentLength();
            if (length < 0 || static_cast<uint32_t>(length) > limits.maxBody) __builtin_trap();
            // Touch every byte so the sanitizers check the buffer's extent.
            volatile uint8_t sum = 0;
            for (int32_t i = 0; i < length; ++i) sum = static_cast<uint8_t>(sum + request.GetBody()[i]);
        }
    }
    return 0;
}
