#pragma once
// The game's only front to the mixer. It reads the sound library (sound ids
// sorted into groups, each id naming a file with an optional load mode),
// keeps the sounds of loaded groups in a source cache and plays them as
// effects, music or an exclusive voice-over. Each category has one shared
// volume-shift effect, so a volume change reaches every playing channel of
// the category from the next mixed buffer on.
//
// Not locked: the loader threads use it only while the main thread shows a
// loading screen.
#include <list>
#include <map>
#include <string>

#include "pellux/patterns/Singleton.h"
#include "zelk/base/RefCounter.h"
#include "zelk/base/WeakRefCounter.h"
#include "zelk/sound/AudioSource.h"
#include "zelk/sound/mixer/AudioChannel.h"
#include "zelk/sound/mixer/EffectVolumeShift.h"

namespace Zelk {
class RegistryKey;
}

namespace Skirmer {
namespace Sfx {

typedef Zelk::WeakPtr<Zelk::AudioChannel> SoundHandle;

class SoundManager : public Pellux::Patterns::Singleton<SoundManager> {
public:
    typedef std::map<std::string, std::string> SoundFiles; // id -> file string

    // Told of every play and every stop asked for, whether it sounds or
    // not (tests see through it what the game plays without a mixer).
    class Listener {
    public:
        // LOOP: an effect that plays until stopped.
        enum Kind { EFFECT, VOICE, MUSIC, LOOP };
        virtual ~Listener() {}
        virtual void OnPlay(const std::string& id, Kind kind) = 0;
        virtual void OnStop() {}
    };

    // Needs Zelk::g_mixer for the volume effects' format (mono 44100 Hz
    // without one).
    SoundManager();
    ~SoundManager() override;

    // Adds the library's groups; a group read again replaces the earlier
    // one as a whole. A missing or malformed file changes nothing.
    void LoadLibrary(const std::string& path);
    void LoadGroup(const std::string& group);
    // Loads one sound unless the id is cached (a failed load is cached too).
    void LoadSound(const std::string& id, const std::string& file);
    // The file of the first group, in name order, that lists the id.
    void LoadSound(const std::string& id);
    void UnloadGroup(const std::string& group);
    void UnloadSound(const std::string& id);

    // Every play returns an empty handle when the id has no loaded source or
    // the mixer refuses (force false at the channel limit).
    SoundHandle Play(const std::string& id, bool loop, bool force);
    // Drops the new line while the current voice-over still plays and
    // returns the current one's handle instead.
    SoundHandle PlayExclusive(const std::string& id, bool force);
    SoundHandle PlayMusic(const std::string& id, bool loop, bool force);
    // The stored level music, looping and forced.
    SoundHandle PlayMusic();
    void SetMusic(const std::string& id) { m_musicId = id; }
    const std::string& GetMusic() const { return m_musicId; }

    // Removes the channel from the mix at once; the handle object keeps its
    // value but yields nothing afterwards.
    void Stop(SoundHandle& handle);
    // True while the channel exists (paused and looping channels included).
    bool IsPlaying(const SoundHandle& handle);

    // Volume v becomes the shift int((1 - v) * 10) in single precision.
    void SetMusicVolume(float volume);
    void SetSfxVolume(float volume);
    float GetMusicVolume() const { return ShiftToVolume(m_musicShift); }
    float GetSfxVolume() const { return ShiftToVolume(m_sfxShift); }
    // Within 0 to 1; not a number is full volume, the settings' default.
    static float BoundVolume(float volume);
    static int VolumeToShift(float volume);
    // The volume a settings key holds, bounded: a float as it is, an int
    // as the number it holds, any other type as full volume. A key that
    // held anything else is set to what was read, so every later reader
    // (the pause screen's bars, the next save) finds that.
    static float ReadVolume(Zelk::RegistryKey* key);
    static float ShiftToVolume(int shift) { return 1.0f + static_cast<float>(shift) * -0.1f; }

    // Pauses or resumes every channel of the category; channels started
    // while it is off start paused.
    void SetMusicEnabled(bool on) { SetEnabled(m_musicEnabled, m_musicPlaying, on); }
    void SetSfxEnabled(bool on) { SetEnabled(m_sfxEnabled, m_sfxPlaying, on); }
    bool IsMusicEnabled() const { return m_musicEnabled; }
    bool IsSfxEnabled() const { return m_sfxEnabled; }

    // One listener at a time (null: none); the caller keeps it.
    void SetListener(Listener* listener) { m_listener = listener; }

    // Plays an effect, or with exclusive a voice-over, on the manager in
    // place; nothing for an empty id or without a manager.
    static SoundHandle PlayNow(const std::string& id, bool exclusive = false);
    // Starts a looping effect (forced) on the manager in place, and stops
    // one; an empty handle and nothing without a manager.
    static SoundHandle LoopNow(const std::string& id);
    static void StopNow(SoundHandle& handle);

    // Introspection for tests and the debug console.
    const std::map<std::string, SoundFiles>& GetGroups() const { return m_groups; }
    // Null when the id is not cached or its load failed.
    Zelk::AudioSource* GetSource(const std::string& id) const;
    bool IsCached(const std::string& id) const { return m_cache.count(id) != 0; }
    size_t GetPlayingCount() const { return m_sfxPlaying.size() + m_musicPlaying.size(); }

    // A new source for a file string "path[@mode]": "@cache" keeps an Ogg
    // file in memory, "@buffer" decodes it whole, anything else streams.
    static Zelk::AudioSource* LoadSource(const std::string& file);

private:
    typedef std::list<SoundHandle> HandleList;

    SoundHandle PlayOn(const std::string& id, bool loop, bool force, Zelk::EffectVolumeShift* volume,
                       HandleList& playing, bool enabled);
    static void SetEnabled(bool& flag, HandleList& playing, bool on);
    // Lets the mixer release the channels its audio thread has dropped, so
    // the handles of ended sounds yield nothing.
    static void ReleaseEnded();

    std::map<std::string, SoundFiles> m_groups;
    std::map<std::string, Zelk::SmartPtr<Zelk::AudioSource>> m_cache;
    std::string m_musicId;
    bool m_musicEnabled = true;
    bool m_sfxEnabled = true;
    HandleList m_musicPlaying;
    HandleList m_sfxPlaying;
    Zelk::SmartPtr<Zelk::EffectVolumeShift> m_musicVolume;
    Zelk::SmartPtr<Zelk::EffectVolumeShift> m_sfxVolume;
    int m_musicShift = 0;
    int m_sfxShift = 0;
    SoundHandle m_exclusive;
    Listener* m_listener = nullptr;
};

} // namespace Sfx
} // namespace Skirmer
