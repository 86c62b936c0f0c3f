#include "zelk/sound/AudioPosition.h"

namespace Zelk {

AudioPosition::AudioPosition(SmartPtr<AudioSource> shared) : m_shared(shared), m_position(0)
{
    if (m_shared) m_format = m_shared->GetFormat();
}

uint32_t AudioPosition::Read(void* buffer, uint32_t bytes)
{
    if (!m_shared) return 0;
    // The shared source may have been moved by another position since our
    // last read.
    if (m_shared->Position() != m_position) m_shared->Seek(m_position);
    uint32_t n = m_shared->Read(buffer, bytes);
    m_position += n;
    return n;
}

uint32_t AudioPosition::Length() { return m_shared ? m_shared->Length() : 0; }

} // namespace Zelk
