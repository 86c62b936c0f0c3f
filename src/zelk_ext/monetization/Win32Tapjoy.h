#pragma once
// The local offer wall: contacts nothing and pays 100 points for every
// showing, reported at the next points request. The points not yet reported
// are kept apart from the instance, so they survive Release.
#include "zelk_ext/monetization/Tapjoy.h"

namespace ZelkExt {

class Win32Tapjoy : public Tapjoy {
public:
    static const int POINTS_PER_SHOWING = 100;

    // Reports the points pending so far (0 on a fresh start).
    bool Start() override;
    bool ShowOffers() override;
    bool ShowFeaturedApp() override { return false; }
    bool ShowVideoAd() override { return false; }
    // Reports the pending points, even when there are none, and clears them.
    bool RequestPoints() override;
    // The local wall keeps no balance, so there is nothing to spend from.
    void SpendPoints(int) override {}
    bool ShowBanner() { return false; }

private:
    static int s_pendingPoints;
};

} // namespace ZelkExt
