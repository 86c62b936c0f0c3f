/*
 * Makes the manager reachable through the singleton and keeps the last mode set, without a range
 * check.
 */
#include "skirmer/common/DaylightManager.h"

namespace Skirmer {

DaylightManager::DaylightManager() { s_pInstance = this; }
DaylightManager::~DaylightManager() {}

void DaylightManager::SetMode(int mode, bool apply)
{
    (void)apply;
    m_mode = mode;
}

} // namespace Skirmer
