#pragma once
// The engine's global services as the application base sees them: it
// suspends the sound while the application is inactive or the console is
// open, and releases every service when it goes.

namespace Zelk {

// The mixer's pause flags that the application base sets.
enum MixerPauseFlag {
    MIXER_PAUSE_INACTIVE = 1,
    MIXER_PAUSE_CONSOLE = 2,
};

// Sets or clears one pause flag of g_mixer; nothing without a mixer.
void SuspendSound(int flag, bool suspend);

// Releases and clears g_mixer (stopping the audio thread), then the asset
// dictionary, the registry and the text dictionary.
void ReleaseGlobalServices();

} // namespace Zelk
