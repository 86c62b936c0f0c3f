#include "skirmer/sfx/SoundManager.h"

namespace Skirmer {
namespace Sfx {

SoundManager::SoundManager() { s_pInstance = this; }
SoundManager::~SoundManager() {}

} // namespace Sfx
} // namespace Skirmer
