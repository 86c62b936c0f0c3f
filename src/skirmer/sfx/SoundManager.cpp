/*
 * Turns sound ids into playing mixer channels. The XML library fills a map of groups, loading a
 * group or an id puts its source in the cache, and a play finds nothing but what is cached, so
 * loading comes first. Effects, voice-overs and music share one routine that adds a channel,
 * attaches the category's volume effect and records a weak handle. Pausing a category and stopping
 * a sound work on those handle lists.
 */
#include "skirmer/sfx/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "zelk/base/AssetDict.h"
#include "zelk/base/RegistryKey.h"
#include "zelk/base/Xml.h"
#include "zelk/sound/AudioPosition.h"
#include "zelk/sound/mixer/Mixer.h"

namespace Skirmer {
namespace Sfx {

namespace {

// Read at construction for each volume effect; a mixer put in place later does not change the
// format the effects were built with.
Zelk::AudioFormat MixerFormat()
{
    if (Zelk::g_mixer) return Zelk::g_mixer->GetFormat();
    return Zelk::AudioFormat{1, 44100};
}

// Forgets handles whose channels have ended, so the lists hold only live
// channels however long the run.
void Prune(std::list<SoundHandle>& playing)
{
    playing.remove_if([](const SoundHandle& handle) { return handle.IsExpired(); });
}

// A handle whose channel has gone locks to null, so it cannot match the live channel that Stop
// passes in. The return follows the erase at once because the iterator is no longer valid.
bool RemoveFirst(std::list<SoundHandle>& playing, const Zelk::AudioChannel* channel)
{
    for (auto it = playing.begin(); it != playing.end(); ++it) {
        if (it->Lock().Get() == channel) {
            playing.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace

SoundManager::SoundManager()
    : m_musicVolume(new Zelk::EffectVolumeShift(MixerFormat(), 0)),
      m_sfxVolume(new Zelk::EffectVolumeShift(MixerFormat(), 0))
{
    s_pInstance = this;
}

SoundManager::~SoundManager() {}

void SoundManager::LoadLibrary(const std::string& path)
{
    Zelk::SmartPtr<Zelk::Xml> document = Zelk::Xml::LoadFile(path.c_str());
    if (!document) return;
    Zelk::XmlIterator root = Zelk::XmlIterator::Root(document.Get());
    for (Zelk::XmlIterator group = root.Child("group"); group.IsValid(); group.Next()) {
        const char* name = group.GetAttribute("name");
        if (!name) continue;
        SoundFiles files;
        for (Zelk::XmlIterator sound = group.Child("sound"); sound.IsValid(); sound.Next()) {
            const char* id = sound.GetAttribute("name");
            const char* file = sound.GetAttribute("file");
            // Both attributes are needed. An id repeated within the group keeps the last file
            // given.
            if (id && file) files[id] = file;
        }
        // The cache is not touched here, so an id whose file has changed keeps its old source
        // until it is unloaded and loaded again.
        m_groups[name] = std::move(files);
    }
}

void SoundManager::LoadGroup(const std::string& group)
{
    auto it = m_groups.find(group);
    if (it == m_groups.end()) return;
    for (const auto& entry : it->second) LoadSound(entry.first, entry.second);
}

Zelk::AudioSource* SoundManager::LoadSource(const std::string& file)
{
    const size_t at = file.rfind('@');
    if (at == std::string::npos) return Zelk::AudioSource::Load(file, false);
    const Zelk::NarrowString path(file.substr(0, at));
    const std::string mode = file.substr(at + 1);
    if (mode == "cache") return Zelk::AudioSource::LoadCachedOgg(path);
    return Zelk::AudioSource::Load(path, mode == "buffer");
}

void SoundManager::LoadSound(const std::string& id, const std::string& file)
{
    if (m_cache.count(id)) return;
    // Creates the entry as null before the load is tried. If the load fails it stays null, and the
    // check above then blocks another try until the id is unloaded.
    Zelk::SmartPtr<Zelk::AudioSource>& slot = m_cache[id];
    // Two ids with one file string share one source; the dictionary holds
    // it weakly, so it lives as long as a cache entry or a channel does.
    Zelk::SmartPtr<Zelk::AssetDict> dict = Zelk::g_assetDict;
    Zelk::SmartPtr<Zelk::AudioSource> source;
    if (dict) source = dict->Find<Zelk::AudioSource>(file, false);
    if (!source) {
        source = LoadSource(file);
        // The cache takes what Insert returns, not the object just loaded, so it holds the
        // dictionary's choice for this file string.
        if (source && dict) source = dict->Insert(file, source, false);
    }
    slot = source;
}

void SoundManager::LoadSound(const std::string& id)
{
    for (const auto& group : m_groups) {
        auto it = group.second.find(id);
        if (it != group.second.end()) {
            LoadSound(id, it->second);
            return;
        }
    }
}

void SoundManager::UnloadGroup(const std::string& group)
{
    auto it = m_groups.find(group);
    if (it == m_groups.end()) return;
    // The cache is keyed by id alone. An id listed in two groups has one entry, and unloading
    // either group drops it for both.
    for (const auto& entry : it->second) m_cache.erase(entry.first);
}

void SoundManager::UnloadSound(const std::string& id) { m_cache.erase(id); }

Zelk::AudioSource* SoundManager::GetSource(const std::string& id) const
{
    auto it = m_cache.find(id);
    return it == m_cache.end() ? nullptr : it->second.Get();
}

SoundHandle SoundManager::PlayOn(const std::string& id, bool loop, bool force, Zelk::EffectVolumeShift* volume,
                                 HandleList& playing, bool enabled)
{
    Zelk::SmartPtr<Zelk::Mixer> mixer = Zelk::g_mixer;
    auto it = m_cache.find(id);
    if (!mixer || it == m_cache.end() || !it->second) {
        // Release has to come before the prune: a handle expires only when the mixer has let go of
        // its channel. On the normal path below, AddChannel does that release.
        ReleaseEnded();
        Prune(playing);
        return SoundHandle();
    }
    // Each play wraps the shared source in a position object of its own, so two channels of one id
    // do not share it.
    Zelk::SmartPtr<Zelk::AudioSource> position = new Zelk::AudioPosition(it->second);
    // A paused channel is set up completely before it first reaches the mix.
    // Adding it also releases the channels that have ended.
    SoundHandle handle = mixer->AddChannel(position, force);
    Prune(playing);
    Zelk::SmartPtr<Zelk::AudioChannel> channel = handle.Lock();
    if (!channel) return SoundHandle();
    channel->AddEffect(volume);
    channel->m_loop = loop;
    playing.push_back(handle);
    // Comes last, when the loop flag and the volume effect are in place. With the category off the
    // channel stays paused until SetEnabled turns it on.
    channel->m_paused = !enabled;
    return handle;
}

SoundHandle SoundManager::Play(const std::string& id, bool loop, bool force)
{
    if (m_listener) m_listener->OnPlay(id, loop ? Listener::LOOP : Listener::EFFECT);
    return PlayOn(id, loop, force, m_sfxVolume.Get(), m_sfxPlaying, m_sfxEnabled);
}

SoundHandle SoundManager::PlayMusic(const std::string& id, bool loop, bool force)
{
    if (m_listener) m_listener->OnPlay(id, Listener::MUSIC);
    return PlayOn(id, loop, force, m_musicVolume.Get(), m_musicPlaying, m_musicEnabled);
}

SoundHandle SoundManager::PlayMusic() { return PlayMusic(m_musicId, true, true); }

SoundHandle SoundManager::PlayExclusive(const std::string& id, bool force)
{
    if (m_listener && !id.empty()) m_listener->OnPlay(id, Listener::VOICE);
    // An empty id gives back the last voice-over's handle, which may have expired. A voice-over
    // paused with the effects still exists and so still holds back a new line.
    if (id.empty() || IsPlaying(m_exclusive)) return m_exclusive;
    m_exclusive = PlayOn(id, false, force, m_sfxVolume.Get(), m_sfxPlaying, m_sfxEnabled);
    return m_exclusive;
}

SoundHandle SoundManager::PlayNow(const std::string& id, bool exclusive)
{
    SoundManager* sounds = Instance();
    if (!sounds || id.empty()) return SoundHandle();
    return exclusive ? sounds->PlayExclusive(id, true) : sounds->Play(id, false, true);
}

SoundHandle SoundManager::LoopNow(const std::string& id)
{
    SoundManager* sounds = Instance();
    return sounds ? sounds->Play(id, true, true) : SoundHandle();
}

void SoundManager::StopNow(SoundHandle& handle)
{
    if (SoundManager* sounds = Instance()) sounds->Stop(handle);
}

void SoundManager::Stop(SoundHandle& handle)
{
    if (m_listener) m_listener->OnStop();
    Zelk::SmartPtr<Zelk::AudioChannel> channel = handle.Lock();
    if (!channel) return;
    // The music list is searched only when the effects list does not hold the channel. The local
    // pointer keeps the channel alive until the mixer has removed it as well.
    if (!RemoveFirst(m_sfxPlaying, channel.Get())) RemoveFirst(m_musicPlaying, channel.Get());
    if (Zelk::g_mixer) Zelk::g_mixer->RemoveChannel(channel.Get());
}

bool SoundManager::IsPlaying(const SoundHandle& handle)
{
    ReleaseEnded();
    return !handle.IsExpired();
}

void SoundManager::ReleaseEnded()
{
    // Stopping no group is the mixer's way of releasing what has ended.
    if (Zelk::g_mixer) Zelk::g_mixer->StopGroup(0);
}

float SoundManager::BoundVolume(float volume)
{
    // Must be caught first: comparisons with NaN are false, so std::max and std::min below would
    // hand it through unchanged.
    if (std::isnan(volume)) return 1.0f;
    return std::min(std::max(volume, 0.0f), 1.0f);
}

int SoundManager::VolumeToShift(float volume)
{
    // Bounded first: far outside 0 to 1 the shift is no int.
    const float shift = (1.0f - BoundVolume(volume)) * 10.0f;
    // The cast cuts toward zero: volume 0.75 gives 2.5 and so shift 2, which ShiftToVolume reports
    // as 0.8.
    return static_cast<int>(shift);
}

float SoundManager::ReadVolume(Zelk::RegistryKey* key)
{
    if (!key) return 1.0f;
    float read = 1.0f;
    if (key->GetType() == Zelk::RegistryKey::TYPE_FLOAT) read = key->GetData().AsFloat();
    else if (key->GetType() == Zelk::RegistryKey::TYPE_INT) read = static_cast<float>(key->GetData().AsInt());
    // An int key holding 3 becomes the float 1.0, while a float key holding 0.5 is left alone. A
    // stored NaN differs from any bounded value, so it is replaced too.
    const float volume = BoundVolume(read);
    // Straight into the key object: no second round of callbacks.
    if (key->GetType() != Zelk::RegistryKey::TYPE_FLOAT || read != volume) key->SetFloat(volume);
    return volume;
}

void SoundManager::SetMusicVolume(float volume)
{
    m_musicShift = VolumeToShift(volume);
    m_musicVolume->m_shift = m_musicShift;
}

void SoundManager::SetSfxVolume(float volume)
{
    m_sfxShift = VolumeToShift(volume);
    m_sfxVolume->m_shift = m_sfxShift;
}

void SoundManager::SetEnabled(bool& flag, HandleList& playing, bool on)
{
    // Asking for the present state leaves the channels alone. A real change overwrites the pause
    // flag of every live channel in the list, even one paused singly.
    if (flag == on) return;
    flag = on;
    for (const SoundHandle& handle : playing) {
        if (Zelk::SmartPtr<Zelk::AudioChannel> channel = handle.Lock()) channel->m_paused = !on;
    }
}

} // namespace Sfx
} // namespace Skirmer
