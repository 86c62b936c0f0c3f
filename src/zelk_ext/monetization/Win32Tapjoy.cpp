#include "zelk_ext/monetization/Win32Tapjoy.h"

namespace ZelkExt {

int Win32Tapjoy::s_pendingPoints = 0;

bool Win32Tapjoy::Start()
{
    RequestPoints();
    return true;
}

bool Win32Tapjoy::ShowOffers()
{
    s_pendingPoints += POINTS_PER_SHOWING;
    return true;
}

bool Win32Tapjoy::RequestPoints()
{
    // The report goes through the service's current instance, which need
    // not be this object.
    int points = s_pendingPoints;
    s_pendingPoints = 0;
    Tapjoy::GetInstance()->NotifyPointsEarned(points);
    return true;
}

} // namespace ZelkExt
