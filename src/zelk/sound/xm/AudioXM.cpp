/*
 * Joins an XM song and its player into one sound source: the factories hand a song over only once
 * it has loaded, the constructor starts it, and Read turns byte requests into rendered samples.
 */
#include "zelk/sound/xm/AudioXM.h"

namespace Zelk {

AudioXM* AudioXM::Create(const NarrowString& name)
{
    ModulePlayer::CModuleSong* song = new ModulePlayer::CModuleSong;
    if (!song->Load(name)) {
        delete song;
        return nullptr;
    }
    return new AudioXM(song);
}

AudioXM* AudioXM::CreateFromStream(SeekableStream* stream)
{
    if (!stream) return nullptr;
    SmartPtr<SeekableStream> hold(stream);
    ModulePlayer::CModuleSong* song = new ModulePlayer::CModuleSong;
    if (!song->LoadFromStream(stream)) {
        delete song;
        return nullptr;
    }
    return new AudioXM(song);
}

AudioXM::AudioXM(ModulePlayer::CModuleSong* song) : m_player(new ModulePlayer::ModulePlayer), m_song(song)
{
    m_player->SetSong(song);
    m_player->Play(0, song ? song->m_songLength - 1 : -1);
    m_format.channels = 1;
    m_format.rate = ModulePlayer::ModulePlayer::OUTPUT_RATE;
}

AudioXM::~AudioXM()
{
    // The player goes first because it keeps pointers into the song.
    delete m_player;
    delete m_song;
}

uint32_t AudioXM::Read(void* buffer, uint32_t bytes)
{
    // An odd byte is left unwritten: 101 bytes give 50 samples and a result of 100.
    uint32_t samples = bytes / 2;
    if (samples == 0 || samples > INT32_MAX) return 0;
    if (!m_player->Render(static_cast<int16_t*>(buffer), static_cast<int32_t>(samples))) return 0;
    return samples * 2;
}

} // namespace Zelk
