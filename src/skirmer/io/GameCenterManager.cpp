#include "skirmer/io/GameCenterManager.h"

namespace Skirmer {
namespace Io {

GameCenterManager::GameCenterManager() { s_pInstance = this; }
GameCenterManager::~GameCenterManager() {}

} // namespace Io
} // namespace Skirmer
