/*
 * Passes pause flags on to the mixer while there is one, and drops the global services in a fixed
 * order, the mixer first.
 */
#include "zelk/application/GlobalServices.h"

#include "zelk/base/AssetDict.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"
#include "zelk/sound/mixer/Mixer.h"

namespace Zelk {

void SuspendSound(int flag, bool suspend)
{
    if (g_mixer) g_mixer->SetPauseFlags(static_cast<uint32_t>(flag), suspend);
}

void ReleaseGlobalServices()
{
    g_mixer = nullptr;
    g_assetDict = nullptr;
    g_registry = nullptr;
    g_textDict = nullptr;
}

} // namespace Zelk
