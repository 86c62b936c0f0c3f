/*
 * Holds the shared back-end between the first GetInstance and Release; releasing before any use
 * merely deletes null.
 */
#include "zelk_ext/monetization/PocketChange.h"

namespace ZelkExt {

PocketChange* PocketChange::s_instance = nullptr;

PocketChange* PocketChange::GetInstance()
{
    if (!s_instance) s_instance = new DummyPocketChange;
    return s_instance;
}

void PocketChange::Release()
{
    delete s_instance;
    s_instance = nullptr;
}

} // namespace ZelkExt
