#include "platform/sound/PcmPacer.h"
#include "platform/sound/PcmSink.h"

namespace Platform {

namespace {

// Takes the samples and drops them, at the rate a device would play them.
class NullPcmSink : public PcmSink {
public:
    explicit NullPcmSink(uint32_t rate) : m_pacer(rate) {}
    bool Write(const int16_t*, uint32_t frames) override
    {
        m_pacer.Wait(frames);
        return true;
    }
    const char* GetName() const override { return "null"; }

private:
    PcmPacer m_pacer;
};

} // namespace

std::unique_ptr<PcmSink> OpenNullSink(uint32_t, uint32_t rate)
{
    return std::unique_ptr<PcmSink>(new NullPcmSink(rate));
}

} // namespace Platform
