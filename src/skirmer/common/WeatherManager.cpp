/*
 * Stores the weather mode and makes the newest manager the singleton instance.
 */
#include "skirmer/common/WeatherManager.h"

namespace Skirmer {

WeatherManager::WeatherManager() { s_pInstance = this; }
WeatherManager::~WeatherManager() {}

void WeatherManager::SetMode(int mode, bool apply)
{
    (void)apply;
    m_mode = mode;
}

} // namespace Skirmer
