/*
 * Creates the shared back-end on demand and deletes it on Release; a later GetInstance builds a
 * new one.
 */
#include "zelk_ext/monetization/Chartboost.h"

namespace ZelkExt {

Chartboost* Chartboost::s_instance = nullptr;

Chartboost* Chartboost::GetInstance()
{
    if (!s_instance) s_instance = new Win32Chartboost;
    return s_instance;
}

void Chartboost::Release()
{
    delete s_instance;
    s_instance = nullptr;
}

} // namespace ZelkExt
