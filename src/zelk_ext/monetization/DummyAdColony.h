#pragma once
// The local video-ad service: plays no videos. It keeps the base's zone
// bookkeeping and answers the per-zone questions with fixed values derived
// from the slot number, so screens show a stable offer.
#include "zelk_ext/monetization/AdColony.h"

namespace ZelkExt {

class DummyAdColony : public AdColony {
public:
    void Start(const std::string&) override {}
    int GetZoneStatus(int) override { return 0; }
    bool IsRewardAvailable(int, int) override { return false; }
    // "DummyCurrency:" followed by the slot number.
    std::string GetCurrencyName(int zoneSlot) override;
    int GetRewardAmount(int zoneSlot) override { return zoneSlot; }
    int GetVideosPerReward(int zoneSlot) override { return zoneSlot; }
    int GetVideosWatched(int) override { return 0; }
    bool ConfigureZone(int, const std::string&) override { return true; }
};

} // namespace ZelkExt
