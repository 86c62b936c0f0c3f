/*
 * Builds a placeholder currency name from the slot number, so slot 2 gives "DummyCurrency:2".
 */
#include "zelk_ext/monetization/DummyAdColony.h"

namespace ZelkExt {

std::string DummyAdColony::GetCurrencyName(int zoneSlot)
{
    return "DummyCurrency:" + std::to_string(zoneSlot);
}

} // namespace ZelkExt
