#pragma once
// An XM module as an endless mono 22050 Hz source: the song loops by
// itself, so it has no length, no position and nothing to seek.
#include "zelk/sound/AudioSource.h"
#include "zelk/sound/xm/ModulePlayer.h"

namespace Zelk {

class AudioXM : public AudioSource {
public:
    // Null when the file is missing or not a module the player can play.
    static AudioXM* Create(const NarrowString& name);
    static AudioXM* CreateFromStream(SeekableStream* stream);

    // Takes ownership of a loaded song and starts it over its whole order table.
    explicit AudioXM(ModulePlayer::CModuleSong* song);
    ~AudioXM() override;
    AudioXM(const AudioXM&) = delete;
    AudioXM& operator=(const AudioXM&) = delete;

    uint32_t Read(void* buffer, uint32_t bytes) override;
    void Rewind() override {}
    uint32_t Length() override { return 0; }
    void Seek(uint32_t) override {}
    uint32_t Position() override { return 0; }

    ModulePlayer::ModulePlayer* GetPlayer() const { return m_player; }

private:
    ModulePlayer::ModulePlayer* m_player;
    ModulePlayer::CModuleSong* m_song;
};

} // namespace Zelk
