/*
 * Creates the shared banner back-end on first request; Release deletes it, invalidating pointers
 * handed out earlier.
 */
#include "zelk_ext/monetization/Mopub.h"

namespace ZelkExt {

Mopub* Mopub::s_instance = nullptr;

Mopub* Mopub::GetInstance()
{
    if (!s_instance) s_instance = new Win32Mopub;
    return s_instance;
}

void Mopub::Release()
{
    delete s_instance;
    s_instance = nullptr;
}

} // namespace ZelkExt
