#pragma once
// The game's sounds and music. Created at start-up after the mixer; the
// volume settings reach it through registry callbacks.
#include "pellux/patterns/Singleton.h"

namespace Skirmer {
namespace Sfx {

class SoundManager : public Pellux::Patterns::Singleton<SoundManager> {
public:
    SoundManager();
    ~SoundManager() override;

    void SetMusicVolume(float volume) { m_musicVolume = volume; }
    void SetSfxVolume(float volume) { m_sfxVolume = volume; }
    float GetMusicVolume() const { return m_musicVolume; }
    float GetSfxVolume() const { return m_sfxVolume; }

private:
    float m_musicVolume = 1.0f;
    float m_sfxVolume = 1.0f;
};

} // namespace Sfx
} // namespace Skirmer
