/*
 * Creates the shared instance on demand, and anew if GetInstance is called after Release.
 */
#include "zelk_ext/network/Analytics.h"

Analytics* Analytics::s_instance = nullptr;

Analytics* Analytics::GetInstance()
{
    if (!s_instance) s_instance = new DummyAnalytics;
    return s_instance;
}

void Analytics::Release()
{
    delete s_instance;
    s_instance = nullptr;
}
